// SPDX-License-Identifier: GPL-3.0-or-later
// The picture chooser on the offscreen platform: the calling protocol through SelectedPicture,
// search, apply, remove, the tooltip of default pictures, the colour, and the automatic search over
// two file-system roots with Escape.

#include "FileSearch.h"
#include "Globals.h"
#include "PictureChooser.h"
#include "PictureChooserWindow.h"
#include "ProgramFolder.h"
#include "Prompt.h"
#include "Settings.h"
#include "TestSupport.h"
#include "Units.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

QString writePicture(const QString& path, const QSize& size = QSize(300, 200))
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.save(path);
    return path;
}

// Runs `step` on the chooser once it is on screen (modal).
void whenShown(std::function<void(PictureChooserWindow*)> step)
{
    // A zero-delay single shot runs on the next pass of the event loop. Because choosePicture
    // opens the chooser modally, that pass comes from inside the chooser's own loop, so this must
    // be scheduled before choosePicture is called.
    QTimer::singleShot(0, [step] {
        // The chooser is found as the active modal widget. If nothing modal is up yet, the cast
        // yields null and QVERIFY ends this lambda before step runs.
        auto* w = qobject_cast<PictureChooserWindow*>(QApplication::activeModalWidget());
        QVERIFY(w);
        step(w);
    });
}

} // namespace

class TestPictureChooser : public QObject {
    Q_OBJECT

private slots:
    // Each test row gets a fresh TestHome and cleared globals, so a path left in SelectedPicture
    // or FoundFilePath by an earlier row cannot leak into the next comparison.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        Ostrel::SelectedPicture.clear();
        Ostrel::FoundFilePath.clear();
    }

    // The protocol: what the window hands back after each way of leaving it.
    void protocol_data()
    {
        // Each row names a way of leaving the window, whether the current picture file exists
        // beforehand, and which of four expected results the window must hand back.
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("currentExists");
        QTest::addColumn<QString>("result"); // "current", "default", "" or "chosen"
        QTest::newRow("apply keeps the picture") << "apply" << true << "current";
        QTest::newRow("apply of a missing picture gives DefaultS.jpg") << "apply" << false << "default";
        QTest::newRow("remove gives an empty path") << "remove" << true << "";
        // Here the current file does not exist, yet closing by the frame still returns the current
        // path, so a close never swaps in the default picture.
        QTest::newRow("closed by its frame: unchanged") << "close" << false << "current";
        QTest::newRow("search then apply") << "search" << true << "chosen";
    }
    void protocol()
    {
        QFETCH(QString, how);
        QFETCH(bool, currentExists);
        QFETCH(QString, result);
        // The current path always points into the temporary home, but the file is written only
        // when the row asks for it.
        const QString current = m_home->file(QStringLiteral("Pictures/march.jpg"));
        if (currentExists)
            writePicture(current);
        // The chosen file is always written, so the search row has a real picture to show.
        const QString chosen = writePicture(m_home->file(QStringLiteral("new/april.png")));
        QString caption;
        // All checks run inside the modal loop. The caption is captured by reference and compared
        // only after choosePicture returns.
        whenShown([&](PictureChooserWindow* w) {
            caption = w->windowTitle();
            QCOMPARE(w->currentPath(), current);
            QCOMPARE(w->selectedPath(), current);
            if (how == QLatin1String("apply"))
                w->findChild<QPushButton*>(QStringLiteral("cmdApply"))->click();
            else if (how == QLatin1String("remove"))
                w->findChild<QPushButton*>(QStringLiteral("cmdRemove"))->click();
            else if (how == QLatin1String("close"))
                w->close();
            else {
                // chooseFile is given a lambda, so search() receives the chosen path without a
                // real dialog. The lambda also checks the start folder and filter it is handed.
                w->chooseFile = [&](QWidget*, const QString& start, const QString& filter) {
                    // A missing current picture starts the dialog in the program folder.
                    if (!QFileInfo::exists(current))
                        [&] { QCOMPARE(start, programFolder()); }();
                    [&] {
                        QVERIFY(filter.contains(QLatin1String("*.png")) && filter.contains(QLatin1String("*.jpeg")));
                    }();
                    return chosen;
                };
                w->search();
                // search() updates the global selection and shows the picture at once, before any
                // apply.
                QCOMPARE(Ostrel::SelectedPicture, chosen);
                QVERIFY(w->picture()->isVisible());
                w->apply();
            }
        });
        // Blocks until the window is left; the step scheduled above runs inside this call.
        const QString back = choosePicture(QStringLiteral("Calendar Picture Selection"), current);
        QCOMPARE(caption, QStringLiteral("Calendar Picture Selection"));
        // Maps the row's result word to a path: "default" means DefaultS.jpg in the program
        // folder, and any other unmatched word, here the empty one for remove, expects an empty
        // string.
        const QString expected = result == QLatin1String("current") ? current
            : result == QLatin1String("default")                    ? programFile(QStringLiteral("DefaultS.jpg"))
            : result == QLatin1String("chosen")                     ? chosen
                                                                    : QString();
        QCOMPARE(back, expected);
        // In every row the global selection must agree with the returned path.
        QCOMPARE(Ostrel::SelectedPicture, expected);
    }

    void searchCancelled()
    {
        const QString current = writePicture(m_home->file(QStringLiteral("a.jpg")));
        Ostrel::SelectedPicture = current;
        PictureChooserWindow w;
        w.setCurrentPath(current);
        // An empty string from the file hook means the dialog was cancelled, so the selected path
        // and the global must keep the current picture.
        w.chooseFile = [](QWidget*, const QString&, const QString&) { return QString(); };
        w.search();
        QCOMPARE(w.selectedPath(), current);
        QCOMPARE(Ostrel::SelectedPicture, current);
    }

    // A default picture has no "CLICK TO EDIT" tooltip and cannot be clicked; the user's own picture can.
    void tooltips()
    {
        PictureChooserWindow w;
        w.resize(600, 450);
        // The program's own default picture is current, so the window must treat it as not
        // editable.
        Ostrel::SelectedPicture = programFile(QStringLiteral("DefaultL.jpg"));
        w.setCurrentPath(Ostrel::SelectedPicture);
        w.show();
        QVERIFY(QFileInfo::exists(Ostrel::SelectedPicture)); // drawn by the chooser when missing
        QCOMPARE(w.picture()->toolTip(), QString());
        QVERIFY(!w.picture()->isEnabled());
        // Apply stays disabled while only a default picture is shown.
        QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("cmdApply"))->isEnabled());

        // At 2000 by 1000 the picture is wider than the 600-pixel window and exactly 2:1. Once
        // shrunk, its width must be less than the window's and about twice its height, allowing up
        // to 2 pixels of rounding.
        const QString mine = writePicture(m_home->file(QStringLiteral("mine.jpg")), QSize(2000, 1000));
        w.chooseFile = [&](QWidget*, const QString&, const QString&) { return mine; };
        w.search();
        // The tooltip pads the path with a space before it and puts " CLICK TO EDIT " after it.
        QCOMPARE(w.picture()->toolTip(), QStringLiteral(" ") + mine + QStringLiteral(" CLICK TO EDIT "));
        QVERIFY(w.picture()->isEnabled());
        // Shrunk into the window with its proportions kept.
        QVERIFY(w.picture()->width() < w.width());
        QVERIFY(qAbs(w.picture()->width() - 2 * w.picture()->height()) <= 2);
    }

    void colour()
    {
        PictureChooserWindow w;
        // The colour hook returns a fixed colour, so no dialog appears.
        w.chooseColour = [](const QColor&, QWidget*) -> std::optional<QColor> { return QColor(255, 224, 192); };
        w.chooseBackColour();
        // The chosen colour is saved as text under FileBackColour, so it outlives this window.
        QCOMPARE(readSetting(QStringLiteral("FileBackColour")), QStringLiteral("12640511"));
        QCOMPARE(w.palette().color(QPalette::Window), QColor(255, 224, 192));
        // A second window opens in that colour; a cancelled dialog changes nothing.
        PictureChooserWindow again;
        // A new window reads the saved colour when it is constructed.
        QCOMPARE(again.palette().color(QPalette::Window), QColor(255, 224, 192));
        // std::nullopt means the dialog was cancelled; the saved setting must keep its earlier
        // value.
        again.chooseColour = [](const QColor&, QWidget*) -> std::optional<QColor> { return std::nullopt; };
        again.chooseBackColour();
        QCOMPARE(readSetting(QStringLiteral("FileBackColour")), QStringLiteral("12640511"));
    }

    // The March picture moved from one file system to another: the automatic search, started on the
    // second, finds it; Apply hands the new path back.
    void autoSearch_data()
    {
        // present writes the moved file, escape presses Escape during the search, answer is the
        // scripted reply to the question Escape raises, message is the expected message text, and
        // found is whether the search ends with the file.
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("found");
        QTest::newRow("found") << true << false << int(PromptAnswer::No) << "" << true;
        QTest::newRow("Escape, No: goes on") << true << true << int(PromptAnswer::No) << "" << true;
        QTest::newRow("Escape, Yes: stops quietly") << true << true << int(PromptAnswer::Yes) << "" << false;
        QTest::newRow("not found") << false << false << int(PromptAnswer::No) << " Sorry Picture Not Found " << false;
    }
    void autoSearch()
    {
        QFETCH(bool, present);
        QFETCH(bool, escape);
        QFETCH(int, answer);
        QFETCH(QString, message);
        QFETCH(bool, found);
        QTemporaryDir c, d;
        // The old path is never written; only other.jpg sits under c. The moved copy differs in
        // letter case and lies three folders deep under d, so rows that expect it found need a
        // case-blind, recursive search.
        const QString old = c.filePath(QStringLiteral("photos/March.jpg"));
        const QString moved = d.filePath(QStringLiteral("x/y/z/march.JPG"));
        writePicture(c.filePath(QStringLiteral("photos/other.jpg")));
        if (present)
            writePicture(moved);

        // Only one answer is queued; it is used only when Escape raises a question.
        ScriptedPrompt prompt;
        prompt.setNextAnswers({ PromptAnswer(answer) });
        bool stillOpen = false;
        whenShown([&](PictureChooserWindow* w) {
            // The file-system hook offers the two temporary roots in the order c, then d.
            w->fileSystems = [&] { return QStringList { c.path(), d.path() }; };
            w->autoSearch(); // first press: the start list, the current path's root chosen
            QVERIFY(w->startListShown());
            auto* drives = w->findChild<QComboBox*>(QStringLiteral("drvDrive"));
            // c is preselected because the current path lies under it.
            QCOMPARE(drives->currentText(), c.path());
            // Picks the second root, where the moved file lives.
            drives->setCurrentIndex(1);
            if (escape) // the user presses Escape while the search runs
                QTimer::singleShot(0, w, [w] { QTest::keyClick(w, Qt::Key_Escape); });
            w->autoSearch();
            stillOpen = w->isVisible(); // Escape does not close the window
            QCOMPARE(w->messageText(), message);
            if (!message.isEmpty()) {
                // The yellow box holds its whole text.
                auto* box = w->findChild<QLabel*>(QStringLiteral("lblMessage"));
                QVERIFY(box->wordWrap()
                        || box->contentsRect().width() >= box->fontMetrics().horizontalAdvance(box->text()));
            }
            // The start list stays up when nothing was found and is hidden once the picture is
            // found.
            QCOMPARE(w->startListShown(), !found);
            if (found)
                w->apply();
            else
                w->close();
        });
        const QString back = choosePicture(QStringLiteral("Calendar Picture Selection"), old);
        QVERIFY(stillOpen);
        // Exactly one question is asked when Escape was pressed, and none otherwise.
        QCOMPARE(prompt.questions().size(), escape ? 1 : 0);
        // On success the moved path comes back; otherwise the old path is returned unchanged, even
        // though that file never existed.
        QCOMPARE(back, found ? moved : old);
    }

private:
    std::unique_ptr<TestHome> m_home;
};

QTEST_MAIN(TestPictureChooser)
#include "test_picturechooser.moc"
