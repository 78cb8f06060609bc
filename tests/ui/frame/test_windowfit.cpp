// SPDX-License-Identifier: GPL-3.0-or-later
// Windows and the screen's available area, on two screens of known sizes (a desktop of 1600 by 1000 and a
// small one of 1024 by 600 beside it): every window is fitted inside the area of its screen, the Info notes
// open inside it with a heading and a hint, and the main window's normal size shows the whole category
// toolbar and the widest record screen.

#include "Globals.h"
#include "HintsWindow.h"
#include "InfoWindow.h"
#include "MainWindow.h"
#include "Prompt.h"
#include "RecordScreens.h"
#include "Schema.h"
#include "TestSupport.h"
#include "WindowFit.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolBar>
#include <QtTest>

namespace {

QScreen* screenNamed(const QString& name)
{
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == name)
            return s;
    return nullptr;
}

// Shows a window at a place on a screen (its top-left corner 40 pixels in), as the program would.
void showOn(QWidget* w, const QString& screen)
{
    w->move(screenNamed(screen)->geometry().topLeft() + QPoint(40, 40));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

QString describe(const QWidget* w)
{
    const QRect f = w->frameGeometry();
    const QRect a = WindowFit::availableArea(w);
    return QStringLiteral("%1: frame %2,%3 %4x%5 in area %6,%7 %8x%9")
        .arg(w->objectName())
        .arg(f.x())
        .arg(f.y())
        .arg(f.width())
        .arg(f.height())
        .arg(a.x())
        .arg(a.y())
        .arg(a.width())
        .arg(a.height());
}

} // namespace

class TestWindowFit : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestHome> m_home;

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::screens().size(), 2);
        WindowFit::installForAllWindows();
        m_home = std::make_unique<TestHome>();
        QString error;
        QVERIFY2(createRecordsDatabase(Ostrel::DataPath, &error), qPrintable(error));
    }

    // The calendar shown over the navigator at start-up moves to the side with room, or both stand side by
    // side when neither side has it.
    void windowsKeptApart_data()
    {
        QTest::addColumn<QRect>("still");
        QTest::addColumn<QRect>("mover");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<bool>("oneSideHasRoom");
        QTest::newRow("room on the right") << QRect(0, 0, 300, 400) << QRect(100, 50, 400, 300) << QRect(0, 0, 1366, 740)
                                           << true;
        QTest::newRow("room on the left") << QRect(900, 0, 300, 400) << QRect(800, 50, 400, 300)
                                          << QRect(0, 0, 1366, 740) << true;
        QTest::newRow("room below only") << QRect(0, 0, 1300, 300) << QRect(100, 100, 1200, 300)
                                         << QRect(0, 0, 1366, 740) << true;
        QTest::newRow("no single side at 1366 x 768")
            << QRect(300, 150, 700, 550) << QRect(330, 120, 650, 560) << QRect(0, 0, 1366, 740) << false;
    }
    void windowsKeptApart()
    {
        QFETCH(QRect, still);
        QFETCH(QRect, mover);
        QFETCH(QRect, area);
        QFETCH(bool, oneSideHasRoom);
        const std::optional<QRect> moved = WindowFit::clearOf(still, mover, area);
        QCOMPARE(moved.has_value(), oneSideHasRoom);
        if (moved) {
            QVERIFY(!moved->intersects(still));
            QVERIFY(area.contains(*moved));
            QCOMPARE(moved->size(), mover.size());
        } else {
            const auto [first, second] = WindowFit::sideBySide(still, mover, area);
            QVERIFY(!first.intersects(second));
            QVERIFY(area.contains(first) && area.contains(second));
            QCOMPARE(first.size(), still.size());
            QCOMPARE(second.size(), mover.size());
        }
        // Windows that do not overlap stay where they are.
        QVERIFY(!WindowFit::clearOf(still, still.translated(still.width() + 1, 0), area));
    }

    void windowsInsideTheAvailableArea_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("desktop") << "Desk";
        QTest::newRow("small screen") << "Small";
    }

    // A window larger than the screen, the main window at its normal size, the Info notes over a maximised
    // main window, and the hints: each one's frame lies inside the available area of its screen.
    void windowsInsideTheAvailableArea()
    {
        QFETCH(QString, screen);
        ScriptedPrompt prompt;

        QDialog big;
        big.setObjectName(QStringLiteral("big"));
        big.setFixedSize(2200, 1400);
        showOn(&big, screen);
        QVERIFY2(WindowFit::fitsInside(&big), qPrintable(describe(&big)));

        MainWindow main;
        showOn(&main, screen);
        QVERIFY2(WindowFit::fitsInside(&main), qPrintable(describe(&main)));

        main.showMaximized();
        QTest::qWait(20);
        main.ShowInfoWindow();
        auto* info = main.findChild<InfoWindow*>();
        QVERIFY(info && info->isVisible());
        QVERIFY2(WindowFit::fitsInside(info), qPrintable(describe(info)));
        info->close();

        HintsWindow hints(&main);
        hints.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hints));
        QVERIFY2(WindowFit::fitsInside(&hints), qPrintable(describe(&hints)));
    }

    // A maximised window given back its normal size comes back inside the screen, even when that size
    // was set larger than the screen while it was maximised.
    void restoredFromMaximisedFitsInside()
    {
        QDialog window;
        window.resize(400, 300);
        showOn(&window, QStringLiteral("Small"));
        window.showMaximized();
        QTest::qWait(20);
        window.setGeometry(QRect(window.geometry().topLeft(), QSize(2200, 1400)));
        window.setWindowState(Qt::WindowMaximized);
        window.showNormal();
        QTRY_VERIFY2(WindowFit::fitsInside(&window), qPrintable(describe(&window)));
    }

    void infoNotesHaveAHeadingAndAHint()
    {
        InfoWindow info;
        showOn(&info, QStringLiteral("Desk"));
        QCOMPARE(info.heading()->text().remove(QLatin1Char('&')), QStringLiteral("Info notes"));
        QVERIFY(info.heading()->isVisible());
        QVERIFY(info.hint()->isVisible());
        QVERIFY(!info.hint()->text().isEmpty());
        QCOMPARE(info.heading()->buddy(), static_cast<QWidget*>(info.editor()));
        // Heading, hint, then the text below them.
        QVERIFY(info.hint()->geometry().top() >= info.heading()->geometry().bottom());
        QVERIFY(info.editor()->geometry().top() >= info.hint()->geometry().bottom());
        info.close();
        QFile::remove(InfoWindow::notesFile());
    }

    // At its normal size on the desktop the whole toolbar shows ("Info" included, no "››" overflow button)
    // and the Family screen's Medications and Immunizations boxes lie wholly inside the screen.
    void normalSizeShowsTheToolbarAndTheWidestScreen()
    {
        ScriptedPrompt prompt;
        MainWindow main;
        showOn(&main, QStringLiteral("Desk"));
        QCOMPARE(main.size(), main.normalSize());
        auto* toolbar = main.findChild<QToolBar*>(QStringLiteral("TB2"));
        QVERIFY(toolbar);
        QWidget* info = toolbar->findChild<QWidget*>(QStringLiteral("TB2_button_Info"));
        QVERIFY(info);
        QVERIFY(info->isVisible());
        QVERIFY2(toolbar->rect().contains(info->geometry()), "the Info button lies outside the toolbar");
        for (QWidget* w : toolbar->findChildren<QWidget*>(QStringLiteral("qt_toolbar_ext_button")))
            QVERIFY2(!w->isVisible(), "the toolbar shows its overflow button");

        main.selectCategory(QStringLiteral("Family"));
        QMdiSubWindow* family = main.recordScreen(QStringLiteral("Family"));
        QVERIFY(family);
        QTest::qWait(20);
        QWidget* screen = family->widget();
        for (const char* box : { "txtMedication", "txtImmunizations" }) {
            QWidget* editor = screen->findChild<QWidget*>(QString::fromLatin1(box));
            QVERIFY2(editor, box);
            const QRect inScreen(editor->mapTo(screen, QPoint(0, 0)), editor->size());
            QVERIFY2(screen->rect().contains(inScreen),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in a screen of %6x%7")
                                    .arg(QLatin1String(box))
                                    .arg(inScreen.x())
                                    .arg(inScreen.y())
                                    .arg(inScreen.width())
                                    .arg(inScreen.height())
                                    .arg(screen->width())
                                    .arg(screen->height())));
            QVERIFY2(editor->width() >= 200, box); // room to read a line of it
        }
        QVERIFY2(prompt.questions().isEmpty(), qPrintable(prompt.questions().value(0).text));
    }
};

int main(int argc, char** argv)
{
    // Two screens of known sizes, side by side.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(R"({ "windowFrameMargins": true, "screens": [
        { "name": "Desk", "x": 0, "y": 0, "width": 1600, "height": 1000, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 },
        { "name": "Small", "x": 1600, "y": 0, "width": 1024, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })");
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    QApplication app(argc, argv);
    TestWindowFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_windowfit.moc"
