// SPDX-License-Identifier: GPL-3.0-or-later
// The main window driven on the offscreen platform: record screens opened and closed from the
// toolbar, the background cycle and colour, the month thumbnail, the clock, the hints and notes.

#include "Backup.h"
#include "Database.h"
#include "FileCommands.h"
#include "Globals.h"
#include "HintsWindow.h"
#include "InfoWindow.h"
#include "HelpWindow.h"
#include "MainWindow.h"
#include "Recorder.h"
#include "MainWindowLogic.h"
#include "MainWindowWidgets.h"
#include "ProgramFolder.h"
#include "Settings.h"
#include "TestSupport.h"
#include "TextFormatMenu.h"
#include "Units.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTextEdit>
#include <QToolBar>
#include <QMenu>
#include <QDialog>
#include <QtTest>

#include <memory>

#include "Prompt.h"
#include "RecordScreens.h"
#include "Schema.h"
#include "PrintOptionsWindow.h"
#include "CalculatorWindow.h"
#include "CalendarWindow.h"
#include "JotterWindow.h"
#include <QPointer>
#include <QToolButton>

using namespace MainWindowLogic;

namespace {

// A stand-in record screen with the close rule of the Dates by Month and Quick Reference screens:
// closing while the selection names it clears the selection.
QStringList g_closed; // what closed, in order
bool g_refuseClose = false; // screens refuse to close, as one does whose edits cannot be saved and are kept

// Each screen keeps the selection word it was made for. Its title reads "Dates by Month" for
// DatesByMonth and is the word itself otherwise, which is what the caption checks see.
class DummyScreen : public QWidget {
public:
    explicit DummyScreen(const QString& word)
        : m_word(word)
    {
        setWindowTitle(word == QLatin1String("DatesByMonth") ? QStringLiteral("Dates by Month") : word);
    }

protected:
    // With g_refuseClose set, the event is ignored, so close() reports false and the screen stays.
    // Otherwise the word is appended to g_closed before the base handler runs, which records the
    // order in which things closed.
    void closeEvent(QCloseEvent* event) override
    {
        if (g_refuseClose) {
            event->ignore();
            return;
        }
        // Only these two words clear Ostrel::CurrentSelection, and only while it still names this
        // screen. Closing one after the selection has moved on leaves the new selection alone.
        if ((m_word == QLatin1String("DatesByMonth") || m_word == QLatin1String("QuickReference"))
            && Ostrel::CurrentSelection == m_word)
            Ostrel::CurrentSelection.clear();
        g_closed << m_word;
        QWidget::closeEvent(event);
    }

private:
    QString m_word;
};

// With OSTREL_TEST_SNAPSHOTS set to a folder, the windows are saved there as PNG files to look at.
void snapshot(QWidget* widget, const QString& name)
{
    // An unset or empty variable makes this do nothing, so ordinary runs write no files.
    const QString folder = qEnvironmentVariable("OSTREL_TEST_SNAPSHOTS");
    if (!folder.isEmpty())
        widget->grab().save(QDir(folder).filePath(name));
}

// The number of different colours on a grid of points over the picture.
int distinctColours(const QImage& image)
{
    // Sampling every seventh pixel in both directions keeps the count cheap: a 1100 by 720 image
    // gives 158 by 103 points, while a blank window gives a single colour.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// On failure QVERIFY records it and returns from this helper without writing; the caller carries
// on. The file is flushed and closed when f goes out of scope.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

// Every test starts from init(): a fresh MainWindow at 1024 by 700, shown and exposed, whose
// screen factory makes DummyScreen objects and whose Navigator close action is counted. cleanup()
// destroys it. Tests that need the program's real record screens reset m_window and build their
// own MainWindow.
class TestMainWindow : public QObject {
    Q_OBJECT

private:
    // Made once in initTestCase and kept for the whole run, so every test works in the same
    // program folder.
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<MainWindow> m_window;
    // m_screensMade counts calls of the screen factory; m_navigatorCloses counts calls of the
    // Navigator tool's close action.
    int m_screensMade = 0;
    int m_navigatorCloses = 0;

    MainWindow& window() { return *m_window; }
    // Gives the selection word stored as a property on the first record sub-window, or an empty
    // string when none is open. The tests keep at most one screen open, so the first one is the
    // open one.
    QString openWord() const
    {
        const QList<QMdiSubWindow*> screens = m_window->recordScreens();
        return screens.isEmpty() ? QString() : screens.first()->property("selectionWord").toString();
    }

private slots:
    void initTestCase()
    {
        m_home = std::make_unique<TestHome>(); // one program folder: the pictures are drawn once
    }

    void init()
    {
        // Removing the settings file first means no value written by an earlier test, such as the
        // background or colour, carries over into the new window.
        QFile::remove(Ostrel::IniFile);
        m_window = std::make_unique<MainWindow>();
        m_screensMade = 0;
        m_navigatorCloses = 0;
        // Each call is counted and returns a DummyScreen, so selecting a category needs no records
        // database.
        m_window->setScreenFactory([this](const QString& word) -> QWidget* {
            ++m_screensMade;
            return new DummyScreen(word);
        });
        // Only the middle callable is filled. It runs when the window closes the Navigator tool,
        // which minimisingStopsTheClock checks through the count.
        m_window->setTool(MainWindow::Tool::Navigator, { {}, [this] { ++m_navigatorCloses; }, {} });
        m_window->resize(1024, 700);
        m_window->show();
        // Waiting for exposure gives the MDI area its real viewport size before any test compares
        // a background texture with it.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup() { m_window.reset(); }

    // All ten default pictures, defaultscreen1.jpg to defaultscreen10.jpg, must load as images at
    // least 640 pixels wide; a failure prints the number that broke.
    void picturesAreWrittenOnce()
    {
        for (int n = 1; n <= 10; ++n) {
            QImage image(programFile(QStringLiteral("defaultscreen%1.jpg").arg(n)));
            QVERIFY2(!image.isNull(), qPrintable(QString::number(n)));
            QVERIFY(image.width() >= 640);
        }
    }

    // TB2 holds exactly these twelve actions in this order, each carrying its selection word as
    // data. The Go menu contains the very same QAction objects, so the menu entry, the key and the
    // button run one command.
    void toolbarButtonsInOrder()
    {
        const QStringList words
            = { "DatesByMonth", "QuickReference", "Addresses", "Restaurants", "Bankcards", "Emergency",
                "Family",       "Insurance",      "Auto",      "Warranty",    "Other",     "Info" };
        auto* toolbar = window().findChild<QToolBar*>(QStringLiteral("TB2"));
        QVERIFY(toolbar);
        const QList<QAction*> actions = toolbar->actions();
        QCOMPARE(actions.size(), words.size());
        auto* goMenu = window().findChild<QMenu*>(QStringLiteral("mnuGo"));
        QVERIFY(goMenu);
        QCOMPARE(goMenu->title(), QStringLiteral("&Go"));
        for (int i = 0; i < words.size(); ++i) {
            QCOMPARE(actions[i]->data().toString(), words[i]);
            // The tooltip names the button and its key; the Go menu holds the same command.
            QCOMPARE(actions[i]->toolTip(), QLatin1Char(' ') + actions[i]->text() + QStringLiteral(" (")
                                               + actions[i]->shortcut().toString(QKeySequence::NativeText)
                                               + QStringLiteral(") "));
            // Every button key is a Ctrl+Shift combination. It is checked here in portable text,
            // while the tooltip above uses the native form.
            QVERIFY(actions[i]->shortcut().toString().startsWith(QLatin1String("Ctrl+Shift+")));
            QVERIFY(goMenu->actions().contains(actions[i]));
            // The button widget's accessible name equals the action text, so a screen reader hears
            // "Dates by Month" and not the data word.
            QCOMPARE(toolbar->widgetForAction(actions[i])->accessibleName(), actions[i]->text());
        }
        QCOMPARE(actions[0]->text(), QStringLiteral("Dates by Month"));
        QCOMPARE(actions[1]->text(), QStringLiteral("Quick Reference"));
    }

    // Menu actions are found by object name. The book and the tools use F4 to F9, while Exit,
    // Print This Screen and Help use standard key sequences that resolve to the platform's own
    // keys.
    void menuShortcuts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("key");
        QTest::newRow("book") << "mnuPrintBook"
                              << "Ostrel Book" << QKeySequence(Qt::Key_F4);
        QTest::newRow("calculator") << "mnuCalculator"
                                    << "Calculator" << QKeySequence(Qt::Key_F6);
        QTest::newRow("calendar") << "mnuCalendar"
                                  << "Calendar" << QKeySequence(Qt::Key_F7);
        QTest::newRow("metric") << "mnuMetric"
                                << "Metric Converter" << QKeySequence(Qt::Key_F8);
        QTest::newRow("wordpad") << "mnuWordpad"
                                 << "Wordpad" << QKeySequence(Qt::Key_F9);
        QTest::newRow("exit") << "mnuExit" << "E&xit" << QKeySequence(QKeySequence::Quit);
        QTest::newRow("print screen") << "mnuPrintScreen" << "Print This &Screen" << QKeySequence(QKeySequence::Print);
        QTest::newRow("help") << "mnuHelpContents" << "Ostrel &Help" << QKeySequence(QKeySequence::HelpContents);
    }

    void menuShortcuts()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, key);
        auto* action = window().findChild<QAction*>(name);
        QVERIFY(action);
        QCOMPARE(action->text(), caption);
        QCOMPARE(action->shortcut(), key);
    }

    // Each row gives a run of clicks, the one screen open at the end and the number of screens
    // made in all. A second click on a record button closes and reopens its screen, so two are
    // made. Dates by Month and Quick Reference toggle off instead. Info leaves the open screen
    // alone, and a word with no button closes whatever is open.
    void openSelection_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("open"); // the screen open at the end ("" = none)
        QTest::addColumn<int>("made"); // screens created in all
        QTest::newRow("one screen") << QStringList { "Bankcards" } << "Bankcards" << 1;
        QTest::newRow("same button reopens") << QStringList { "Bankcards", "Bankcards" } << "Bankcards" << 2;
        QTest::newRow("other button replaces") << QStringList { "Bankcards", "Addresses" } << "Addresses" << 2;
        QTest::newRow("dates toggles off") << QStringList { "DatesByMonth", "DatesByMonth" } << "" << 1;
        QTest::newRow("dates toggles on again")
            << QStringList { "DatesByMonth", "DatesByMonth", "DatesByMonth" } << "DatesByMonth" << 2;
        QTest::newRow("quick reference toggles off") << QStringList { "QuickReference", "QuickReference" } << "" << 1;
        QTest::newRow("dates then other") << QStringList { "DatesByMonth", "Auto" } << "Auto" << 2;
        QTest::newRow("info keeps the screen") << QStringList { "Warranty", "Info" } << "Warranty" << 1;
        QTest::newRow("unknown word closes") << QStringList { "Family", "Nothing" } << "" << 1;
    }

    // Words with a TB2_ action are clicked on the toolbar; any other, such as "Nothing", goes
    // through selectCategory.
    void openSelection()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, open);
        QFETCH(int, made);
        auto* toolbar = window().findChild<QToolBar*>(QStringLiteral("TB2"));
        for (const QString& word : clicks) {
            QAction* action = window().findChild<QAction*>(QStringLiteral("TB2_") + word);
            if (action)
                QTest::mouseClick(toolbar->widgetForAction(action), Qt::LeftButton);
            else
                window().selectCategory(word);
        }
        // made counts screens created, not screens open: "same button reopens" ends with one open
        // screen but two made.
        QCOMPARE(m_screensMade, made);
        QCOMPARE(window().recordScreens().size(), open.isEmpty() ? 0 : 1);
        QCOMPARE(openWord(), open);
        if (!open.isEmpty()) {
            // An open screen is maximised and is named in the caption after "Ostrel 2006 - [".
            QVERIFY(window().recordScreens().first()->isMaximized());
            QVERIFY2(window().categoryCaption().startsWith(QStringLiteral("Ostrel 2006 - [")),
                     qPrintable(window().categoryCaption()));
        } else {
            QCOMPARE(window().categoryCaption(), QStringLiteral("Ostrel 2006"));
        }
        // Info opens a separate InfoWindow whose title ends in a space; it is closed again here.
        if (clicks.last() == QLatin1String("Info")) {
            auto* info = window().findChild<InfoWindow*>();
            QVERIFY(info && info->isVisible());
            QCOMPARE(info->windowTitle(), QStringLiteral("Ostrel "));
            info->close();
        }
    }

    // Closing the sub-window itself resets the caption to plain "Ostrel", unlike a selection that
    // opens nothing, which gives "Ostrel 2006". QTRY_COMPARE allows the reset to arrive after the
    // close event.
    void closingAScreenResetsTheBanner()
    {
        window().selectCategory(QStringLiteral("Restaurants"));
        QVERIFY(window().categoryCaption().contains(QStringLiteral("Restaurants")));
        window().recordScreens().first()->close();
        QTRY_COMPARE(window().categoryCaption(), QStringLiteral("Ostrel"));
        QVERIFY(window().recordScreens().isEmpty());
    }

    // Eleven calls go 1, 2 … 10 and wrap to 0, since 11 % 11 is 0. Step 0 stores an empty
    // BackgroundPicture and shows the colour. Picture 4 is deleted first, so step 4 also falls
    // back to the colour although its path is stored.
    void backgroundCycle()
    {
        // BackColour keeps red in the low byte: 0x00C0E0FF gives red 0xFF, green 0xE0 and blue
        // 0xC0, which is the peach compared below.
        writeSetting(QStringLiteral("BackColour"), QString::number(0x00C0E0FF)); // a pale peach
        const QColor peach(0xFF, 0xE0, 0xC0);
        QVERIFY(QFile::remove(programFile(QStringLiteral("defaultscreen4.jpg"))));
        for (int click = 1; click <= 11; ++click) {
            window().nextBackground();
            const int number = click % 11;
            QCOMPARE(window().backgroundNumber(), number);
            const QString expected
                = number == 0 ? QString() : programFile(QStringLiteral("defaultscreen%1.jpg").arg(number));
            // The "?" default tells an empty stored value, at step 0, apart from a missing key.
            QCOMPARE(readSetting(QStringLiteral("BackgroundPicture"), QStringLiteral("?")), expected);
            const bool picture = number != 0 && number != 4;
            QCOMPARE(window().hasBackgroundPicture(), picture);
            const QBrush brush = window().mdiArea()->background();
            if (picture) {
                // A picture is scaled to fill the viewport, so the texture has the viewport's
                // size.
                QCOMPARE(brush.texture().size(), window().mdiArea()->viewport()->size());
            } else {
                QCOMPARE(brush.color(), peach);
                QCOMPARE(window().backColour(), peach);
            }
        }
        // The missing picture is made again the next time the window starts.
        m_window.reset();
        // A new MainWindow writes any missing default picture again, which the exists check
        // confirms.
        m_window = std::make_unique<MainWindow>();
        QVERIFY(QFile::exists(programFile(QStringLiteral("defaultscreen4.jpg"))));
    }

    // The background is taken from the settings again when the window resizes, so writing
    // BackgroundPicture and then resizing applies it. QTRY allows the update to come after the
    // resize event.
    void backgroundReappliedOnResize()
    {
        const QString picture = programFile(QStringLiteral("defaultscreen2.jpg"));
        writeSetting(QStringLiteral("BackgroundPicture"), picture);
        window().resize(900, 650);
        QTRY_VERIFY(window().hasBackgroundPicture());
        QTRY_COMPARE(window().mdiArea()->background().texture().size(), window().mdiArea()->viewport()->size());

        // A stored picture whose file has gone shows the stored colour.
        writeSetting(QStringLiteral("BackgroundPicture"), programFile(QStringLiteral("gone.jpg")));
        // The low byte 0xFF is red, the next 0xFF green and blue is 0, which gives yellow.
        writeSetting(QStringLiteral("BackColour"), QString::number(0x0000FFFF)); // yellow
        window().resize(950, 660);
        QTRY_VERIFY(!window().hasBackgroundPicture());
        QCOMPARE(window().mdiArea()->background().color(), QColor(Qt::yellow));
    }

    // chooseColour is a replaceable function that the colour button calls. Returning a colour
    // stores it; an empty optional acts as a cancelled dialog.
    void backgroundColourDialog()
    {
        window().chooseColour = [](const QColor&, QWidget*) { return std::optional<QColor>(QColor(0x10, 0x20, 0x30)); };
        QTest::mouseClick(window().findChild<QWidget*>(QStringLiteral("cmdListColour")), Qt::LeftButton);
        // The stored number is red + green × 256 + blue × 65536, here 16 + 8192 + 3145728 =
        // 3153936.
        QCOMPARE(readSetting(QStringLiteral("BackColour")), QString::number(0x10 + 0x20 * 256 + 0x30 * 65536));
        QCOMPARE(window().backColour(), QColor(0x10, 0x20, 0x30));

        // After a cancel, BackColour keeps the value from the first choice.
        window().chooseColour = [](const QColor&, QWidget*) { return std::optional<QColor>(); };
        window().chooseBackgroundColour();
        QCOMPARE(readSetting(QStringLiteral("BackColour")), QString::number(0x10 + 0x20 * 256 + 0x30 * 65536));
    }

    // Positions are in twips, with x measured leftwards from the thumbnail's right edge.
    // monthsMoved 99 marks the right button, which returns to today wherever it lands.
    void thumbnailArrows_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<double>("xFromRight"); // twips left of the right edge
        QTest::addColumn<double>("y"); // twips from the top
        QTest::addColumn<int>("monthsMoved"); // from the shown month; 99 = back to today
        QTest::newRow("back arrow") << int(Qt::LeftButton) << 450.0 << 1700.0 << -1;
        QTest::newRow("forward arrow") << int(Qt::LeftButton) << 150.0 << 1700.0 << 1;
        QTest::newRow("above the arrows") << int(Qt::LeftButton) << 150.0 << 1000.0 << 0;
        QTest::newRow("left of the arrows") << int(Qt::LeftButton) << 900.0 << 1700.0 << 0;
        QTest::newRow("right button") << int(Qt::RightButton) << 900.0 << 500.0 << 99;
    }

    void thumbnailArrows()
    {
        QFETCH(int, button);
        QFETCH(double, xFromRight);
        QFETCH(double, y);
        QFETCH(int, monthsMoved);
        auto* thumbnail = window().findChild<MonthThumbnail*>(QStringLiteral("picCalendar"));
        QVERIFY(thumbnail);
        // The shown month is set five months ahead, so "back to today" differs from the shown
        // month and from both of its neighbours.
        const QDate shown = QDate::currentDate().addMonths(5);
        Ostrel::CalendarDate = shown;
        // scaleWidth is in twips; subtracting xFromRight and converting gives the pixel point. For
        // example, 450 twips from the right at height 1700 lands on the back arrow.
        const QPoint at(twipsToPixelsX(thumbnail->scaleWidth() - xFromRight), twipsToPixelsY(y));
        QTest::mouseClick(thumbnail, Qt::MouseButton(button), {}, at);
        const QDate expected = monthsMoved == 99 ? QDate::currentDate() : shown.addMonths(monthsMoved);
        QCOMPARE(Ostrel::CalendarDate, expected);
    }

    // thumbnailClick is called directly with a width of 2300 twips. x from w-600 to w-300 (1700 to
    // 2000) with y from 1450 to 1900 moves back, x from w-299 (2001) to w moves forward, and one
    // twip outside either range moves nothing.
    void thumbnailClickRules_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("moved");
        const double w = 2300;
        QTest::newRow("back, left edge") << w - 600 << 1450.0 << -1;
        QTest::newRow("back, right edge") << w - 300 << 1900.0 << -1;
        QTest::newRow("forward, left edge") << w - 299 << 1450.0 << 1;
        QTest::newRow("forward, right edge") << w << 1900.0 << 1;
        QTest::newRow("too far left") << w - 601 << 1600.0 << 0;
        QTest::newRow("too low") << w - 100 << 1901.0 << 0;
        QTest::newRow("too high") << w - 100 << 1449.0 << 0;
    }

    void thumbnailClickRules()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(int, moved);
        // A 31 January date shows the day clamping of QDate::addMonths: forward gives 28 February
        // 2006 and back gives 31 December 2005, and the expected value uses the same call.
        const QDate shown(2006, 1, 31);
        QCOMPARE(thumbnailClick(shown, QDate(2010, 5, 5), false, x, y, 2300), shown.addMonths(moved));
    }

    // Minimising stops the clock and closes the Navigator tool at least once; restoring starts the
    // clock again. QTRY waits for the window state change to be handled.
    void minimisingStopsTheClock()
    {
        QVERIFY(window().clockRunning());
        window().setWindowState(Qt::WindowMinimized);
        QTRY_VERIFY(!window().clockRunning());
        QVERIFY(m_navigatorCloses >= 1);
        window().setWindowState(Qt::WindowNoState);
        QTRY_VERIFY(window().clockRunning());
    }

    // Angles are in degrees. The rows fit an hour hand at 0.5 per elapsed minute, a minute hand at
    // 6 per elapsed minute and a second hand at 6 per second, counting fractions. For 0:30:30 that
    // gives 0.5 × 30.5 = 15.25, 6 × 30.5 = 183 and 6 × 30 = 180.
    void clockHands_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<double>("hour");
        QTest::addColumn<double>("minute");
        QTest::addColumn<double>("second");
        QTest::newRow("3 o'clock") << QTime(3, 0) << 90.0 << 0.0 << 0.0;
        QTest::newRow("6 o'clock") << QTime(6, 0) << 180.0 << 0.0 << 0.0;
        QTest::newRow("15:00") << QTime(15, 0) << 90.0 << 0.0 << 0.0;
        QTest::newRow("half past, 30 s") << QTime(0, 30, 30) << 15.25 << 183.0 << 180.0;
    }

    void clockHands()
    {
        QFETCH(QTime, time);
        QFETCH(double, hour);
        QFETCH(double, minute);
        QFETCH(double, second);
        const HandAngles a = clockHandAngles(time);
        // fmod folds a turn or more back into 0 to 360, so the 15:00 row matches whether it yields
        // 90 or 450.
        auto norm = [](double d) { return std::fmod(d, 360.0); };
        QVERIFY2(qAbs(norm(a.hour) - hour) < 1e-6, qPrintable(QString::number(a.hour)));
        QVERIFY2(qAbs(norm(a.minute) - minute) < 1e-6, qPrintable(QString::number(a.minute)));
        QVERIFY2(qAbs(norm(a.second) - second) < 1e-6, qPrintable(QString::number(a.second)));
    }

    void clockHandDirections()
    {
        // For a 133 by 133 box the centre is (65, 65).
        const QPointF centre = clockCentre(133, 133);
        QCOMPARE(centre, QPointF(65, 65));
        // 90 degrees points right along the same row and 180 points straight down, so the angles
        // turn clockwise in screen coordinates, where y grows downwards.
        const QPointF three = handEnd(65, 65, 0.5, clockHandAngles(QTime(3, 0)).hour);
        QVERIFY(three.x() > 65 + 30); // right
        QVERIFY(qAbs(three.y() - 65) < 1e-9);
        const QPointF six = handEnd(65, 65, 0.5, clockHandAngles(QTime(6, 0)).hour);
        QVERIFY(qAbs(six.x() - 65) < 1e-9);
        QVERIFY(six.y() > 65 + 30); // down
    }

    // There are sixty ticks, and every fifth is thick (width 3) and carries a numeral, 1 to 12 in
    // tick order. Tick 0 carries 1, so tick 5n carries n+1: tick 10 is 3 at the right (x above
    // 199), and tick 55 is 12 at the top (y below 1).
    void dialNumeralsRunClockwise()
    {
        const QList<DialTick> ticks = dialTicks(100, 100);
        QCOMPARE(ticks.size(), 60);
        QList<int> numerals;
        int thick = 0;
        for (const DialTick& t : ticks) {
            if (t.numeral)
                numerals.append(t.numeral);
            if (t.width == 3)
                ++thick;
            QCOMPARE(t.width == 3, t.numeral != 0);
        }
        QCOMPARE(numerals, (QList<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }));
        QCOMPARE(thick, 12);
        const DialTick three = ticks[10]; // numeral 3
        QCOMPARE(three.numeral, 3);
        QVERIFY(qAbs(three.outer.y() - 100) < 0.5 && three.outer.x() > 199);
        const DialTick twelve = ticks[55];
        QCOMPARE(twelve.numeral, 12);
        QVERIFY(qAbs(twelve.outer.x() - 100) < 0.5 && twelve.outer.y() < 1);
    }

    // forgetHands clears the remembered hands, so the first setHands reports a change. After that
    // it reports one only when the second moves: 600 ms later within the same second gives false.
    void clockDrawsHandsOnlyWhenTheSecondMoves()
    {
        auto* clock = window().findChild<ClockFace*>(QStringLiteral("picClock"));
        QVERIFY(clock);
        clock->forgetHands();
        QVERIFY(clock->setHands(clockHandAngles(QTime(10, 10, 10)), QStringLiteral("AM ")));
        QVERIFY(!clock->setHands(clockHandAngles(QTime(10, 10, 10, 600)), QStringLiteral("AM ")));
        QVERIFY(clock->setHands(clockHandAngles(QTime(10, 10, 11)), QStringLiteral("AM ")));
        // The time text has 12 hours with a leading zero; the AM/PM text keeps a trailing space.
        QCOMPARE(timeLabelText(QTime(15, 7)), QStringLiteral("03:07 PM"));
        QCOMPARE(amPmText(QTime(9, 0)), QStringLiteral("AM "));
    }

    // Each row gives the file bytes and the hints expected first. Every loaded hint has "
    // .........." appended.
    void hintsFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("hints"); // the first hints expected, without the dots
        QTest::newRow("one per line") << QByteArray("First hint\nSecond hint\n")
                                      << QStringList { "First hint", "Second hint" };
        QTest::newRow("comma splits") << QByteArray("Save often, back up weekly\n")
                                      << QStringList { "Save often", "back up weekly" };
        // Lines split on commas outside double quotes; quotes keep the comma and are themselves
        // dropped.
        QTest::newRow("quotes keep commas") << QByteArray("\"Save often, back up weekly\"\nNext\n")
                                            << QStringList { "Save often, back up weekly", "Next" };
        QTest::newRow("CR LF and no final break") << QByteArray("A\r\nB") << QStringList { "A", "B" };
        QTest::newRow("blanks trimmed") << QByteArray("  padded  ,\tx\n") << QStringList { "padded", "x" };
        // An empty line still takes a place and loads as " ..........". Places past the end of the
        // file stay fully empty, with no dots.
        QTest::newRow("empty line is an empty hint") << QByteArray("A\n\nC\n") << QStringList { "A", "", "C" };
    }

    // LoadHints returns HintCount entries: the file's hints first, then empty strings.
    void hintsFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, hints);
        const QString path = m_home->file(QStringLiteral("hints.txt"));
        writeFile(path, content);
        const QStringList loaded = LoadHints(path);
        QCOMPARE(loaded.size(), HintCount);
        for (int i = 0; i < hints.size(); ++i)
            QCOMPARE(loaded[i], hints[i] + QStringLiteral(" .........."));
        for (int i = hints.size(); i < HintCount; ++i)
            QVERIFY(loaded[i].isEmpty());
        QFile::remove(path);
    }

    // Sixty lines of one hint each, with no commas, so place i holds "hint i". The last entry
    // being hint 50 means the list keeps 51 and drops the rest.
    void hintsBeyondTheListAreIgnored()
    {
        QByteArray many;
        for (int i = 0; i < 60; ++i)
            many += "hint " + QByteArray::number(i) + "\n";
        const QString path = m_home->file(QStringLiteral("hints.txt"));
        writeFile(path, many);
        const QStringList loaded = LoadHints(path);
        QCOMPARE(loaded.size(), HintCount);
        QCOMPARE(loaded.last(), QStringLiteral("hint 50 .........."));
        QFile::remove(path);
    }

    // With no hints file the window shows 28 numbered empty lines of the form "n - ", then an end
    // line, 29 lines in all.
    void hintsWindowText()
    {
        const QString path = HintsWindow::hintsFile();
        QFile::remove(path);
        {
            HintsWindow hints;
            const QStringList lines = hints.textBox()->toPlainText().split(QLatin1Char('\n'));
            QCOMPARE(lines.size(), 29);
            for (int i = 0; i < 28; ++i)
                QCOMPARE(lines[i], QString::number(i + 1) + QStringLiteral(" - "));
            QCOMPARE(lines[28], QStringLiteral(" ..........END"));
            QCOMPARE(hints.windowTitle(), QStringLiteral("HINTS"));
            QVERIFY(hints.textBox()->isReadOnly());
            QVERIFY(HintsWindow::titleLine().startsWith(QStringLiteral("Ostrel 2006 Build #")));
        }
        // The second hint is quoted, so its comma stays; the third line is empty because the file
        // has only two hints.
        writeFile(path, "Use F4 to print the book\n\"Dates, birthdays and more\"\n");
        HintsWindow hints;
        const QStringList lines = hints.textBox()->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines[0], QStringLiteral("1 - Use F4 to print the book .........."));
        QCOMPARE(lines[1], QStringLiteral("2 - Dates, birthdays and more .........."));
        QCOMPARE(lines[2], QStringLiteral("3 - "));
        QFile::remove(path);
    }

    // A first start puts the hints that come with the program into the program folder: 28 hints, one a line,
    // each filling its line of the hints window. A hints file the user has is never replaced.
    void shippedHintsInstalledWhenMissing()
    {
        // With the file missing, a new MainWindow writes the hints file into the program folder,
        // and it matches the :/ostrel/hints.txt resource.
        const QString path = HintsWindow::hintsFile();
        QFile::remove(path);
        m_window = std::make_unique<MainWindow>();
        QVERIFY(QFile::exists(path));
        const QStringList hints = LoadHints(path);
        for (int i = 0; i < HintsShown; ++i) {
            // Each of the first HintsShown hints is over 40 characters and keeps no quote mark.
            // The entry just after them must be empty, which fails if a comma has split one hint
            // over two places.
            QVERIFY2(hints[i].size() > 40, qPrintable(QStringLiteral("hint %1: %2").arg(i + 1).arg(hints[i])));
            QVERIFY2(!hints[i].contains(QLatin1Char('"')), qPrintable(hints[i]));
        }
        QVERIFY2(hints[HintsShown].isEmpty(), qPrintable(hints[HintsShown])); // no hint is split in two
        QCOMPARE(hints, LoadHints(QStringLiteral(":/ostrel/hints.txt")));

        // An existing hints file is left as it is by the next start.
        writeFile(path, "My own hint\n");
        m_window = std::make_unique<MainWindow>();
        QCOMPARE(LoadHints(path).first(), QStringLiteral("My own hint .........."));
        QFile::remove(path);
    }

    // Selecting Info opens the InfoWindow and creates the notes file empty. Closing the window
    // saves the editor as HTML, so the bold text comes back with its font-weight.
    void infoNotesKeptInTheFile()
    {
        const QString path = InfoWindow::notesFile();
        QFile::remove(path);
        window().selectCategory(QStringLiteral("Info"));
        auto* info = window().findChild<InfoWindow*>();
        QVERIFY(info && info->isVisible());
        QVERIFY(QFile::exists(path)); // created empty
        QVERIFY(info->editor()->toPlainText().isEmpty());
        info->editor()->setHtml(QStringLiteral("<b>Spare key</b> with the neighbour"));

        // A right click in the text pops up the shared format menu for it.
        emit info->editor()->customContextMenuRequested(QPoint(5, 5));
        QVERIFY(TextFormatMenu::shared().isVisible());
        QCOMPARE(TextFormatMenu::shared().target(), static_cast<QWidget*>(info->editor()));
        TextFormatMenu::shared().hide();
        // Closing the window is what writes the notes file.
        info->close();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString saved = QString::fromUtf8(f.readAll());
        QVERIFY(saved.contains(QStringLiteral("Spare key")));
        QVERIFY(saved.contains(QStringLiteral("font-weight"))); // kept as rich text

        // A separate InfoWindow reads the same file and restores both the plain text and the bold.
        InfoWindow again;
        again.resize(500, 300);
        again.show();
        snapshot(&again, QStringLiteral("info.png"));
        QCOMPARE(again.editor()->toPlainText(), QStringLiteral("Spare key with the neighbour"));
        QVERIFY(again.editor()->document()->toHtml().contains(QStringLiteral("font-weight")));
        QFile::remove(path);
    }

    // A directory at the notes path cannot be read as a file. The window opens empty, and closing
    // it must leave the directory in place instead of replacing it with a file.
    void unreadableNotesAreNotOverwritten()
    {
        const QString path = InfoWindow::notesFile();
        QFile::remove(path);
        QVERIFY(QDir().mkpath(path)); // something that cannot be read as a file
        {
            InfoWindow info;
            QVERIFY(info.editor()->toPlainText().isEmpty());
            info.show();
            info.close();
        }
        QVERIFY(QFileInfo(path).isDir());
        QVERIFY(QDir().rmdir(path));
    }

    // Writing fails because the path is a directory, so a close asks one question. No keeps the
    // window open with the text; Yes closes it without the notes.
    void notesThatCannotBeWrittenAreNotLostSilently()
    {
        const QString path = InfoWindow::notesFile();
        QFile::remove(path);
        QVERIFY(QDir().mkpath(path)); // the notes file cannot be written
        ScriptedPrompt prompt;
        {
            InfoWindow info;
            info.show();
            QTest::keyClicks(info.editor(), QStringLiteral("Stopcock behind the boiler"));
            // Answers are taken in order: the first close gets No, the second gets Yes.
            prompt.setNextAnswers({ PromptAnswer::No, PromptAnswer::Yes });
            QVERIFY(!info.close()); // No: the notes stay on view
            QCOMPARE(prompt.questions().size(), 1);
            QVERIFY(prompt.questions().first().text.startsWith(QStringLiteral("The notes could not be saved to ")));
            QVERIFY(info.isVisible());
            QVERIFY(info.close()); // Yes: closed without them
        }
        QVERIFY(QDir().rmdir(path));
    }

    // The program's real record screens are used here: the shared window is reset, a new records
    // database is created and a MainWindow with no screen factory set is built.
    void realScreensFollowTheToolbar()
    {
        m_window.reset();
        QFile::remove(Ostrel::DataPath);
        QString error;
        QVERIFY2(createRecordsDatabase(Ostrel::DataPath, &error), qPrintable(error));
        ScriptedPrompt prompt;
        MainWindow main;
        main.resize(1100, 720);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        main.selectCategory(QStringLiteral("Bankcards"));
        // QPointer turns null once the sub-window is deleted, so its being null shows that
        // selecting Bankcards again destroyed the first screen instead of reusing it.
        QPointer<QMdiSubWindow> first = main.recordScreen(QStringLiteral("Bankcards"));
        QVERIFY(first);
        QVERIFY(first->isMaximized());
        QVERIFY(main.categoryCaption().startsWith(QStringLiteral("Ostrel 2006 - [")));
        main.selectCategory(QStringLiteral("Bankcards"));
        QVERIFY(!first); // closed and opened anew
        QVERIFY(main.recordScreen(QStringLiteral("Bankcards")));

        // Quick Reference is checked only if it is among recordScreenWords().
        if (recordScreenWords().contains(QStringLiteral("QuickReference"))) {
            main.selectCategory(QStringLiteral("QuickReference"));
            QVERIFY(main.recordScreen(QStringLiteral("QuickReference")));
            QVERIFY(!main.recordScreen(QStringLiteral("Bankcards")));
            QTest::qWait(20);
            snapshot(&main, QStringLiteral("mainwindow-quickreference.png"));
            main.selectCategory(QStringLiteral("QuickReference"));
            QVERIFY(main.recordScreens().isEmpty()); // the screen cleared the selection as it closed
            QVERIFY(Ostrel::CurrentSelection.isEmpty());
        }
        // No question may have been asked; if one was, the text of the first is printed.
        QVERIFY2(prompt.questions().isEmpty(), qPrintable(prompt.questions().value(0).text));
    }

    // Print This Screen prints the section of the screen shown and nothing else; F1 opens the help at the page
    // of the window that has the keyboard.
    void printThisScreenAndContextHelp()
    {
        // The address added below proves that printing the Bankcards screen leaves other sections
        // out.
        m_window.reset();
        QFile::remove(Ostrel::DataPath);
        QString error;
        QVERIFY2(createRecordsDatabase(Ostrel::DataPath, &error), qPrintable(error));
        {
            DbConnection c(Ostrel::DataPath);
            QSqlQuery q(c.db());
            QVERIFY(q.exec("INSERT INTO Address (NAME, PRINT) VALUES ('Zed Addressee', 1)"));
        }
        ScriptedPrompt prompt;
        MainWindow main;
        main.resize(1100, 720);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        // No screen shown: the booklet's options.
        main.findChild<QAction*>(QStringLiteral("mnuPrintScreen"))->trigger();
        // With no record screen open, the command opens the booklet's PrintOptionsWindow.
        QVERIFY(main.findChild<Print::PrintOptionsWindow*>());

        QString script;
        // The preview handler receives the file it would show, and reading it here captures what
        // would be printed. resetShowHandler restores the default afterwards.
        Print::previewRecorder().showHandler = [&](const QString& name, const QStringList&, const QString&) {
            QFile f(name);
            if (f.open(QIODevice::ReadOnly))
                script = QString::fromUtf8(f.readAll());
        };
        main.selectCategory(QStringLiteral("Bankcards"));
        QWidget* screen = main.recordScreen(QStringLiteral("Bankcards"))->widget();
        QLineEdit* editor = screen->findChild<QLineEdit*>();
        QVERIFY(editor);
        // The text is typed without a save, so the print has to save what is on the screen first.
        editor->setFocus();
        editor->setText(QStringLiteral("Harbour Bank Typed"));
        main.findChild<QAction*>(QStringLiteral("mnuPrintScreen"))->trigger();
        Print::previewRecorder().resetShowHandler();
        QVERIFY(!script.isEmpty());
        QVERIFY2(script.contains(QLatin1String("Harbour Bank Typed")), "what was typed is saved and printed");
        QVERIFY(!script.contains(QLatin1String("Zed Addressee")));

        // F1 needs the main window active and the focus in the Bankcards editor; help then opens
        // at that category's page.
        QApplication::setActiveWindow(&main);
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_F1);
        HelpWindow* help = HelpWindow::instance();
        QTRY_VERIFY(help->isVisible());
        QCOMPARE(help->currentPage(), QStringLiteral("categories.html#bankcards"));
        // The desktop's keys in the help window: find puts the typing into the search, back and forward follow
        // the pages read, close closes.
        QApplication::setActiveWindow(help);
        auto* search = help->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
        QVERIFY(search);
        auto* page = help->findChild<QWidget*>(QStringLiteral("txtPage"));
        page->setFocus();
        // Find moves the focus from the page to the search box.
        QTest::keySequence(page, QKeySequence::Find);
        QVERIFY(search->hasFocus());
        // A second page gives Back and Forward a history to walk: Back returns to the categories
        // page, Forward to keys.html.
        help->showPage(QStringLiteral("keys.html"));
        QCOMPARE(help->currentPage(), QStringLiteral("keys.html"));
        QTest::keySequence(search, QKeySequence::Back);
        QVERIFY2(help->currentPage().startsWith(QStringLiteral("categories.html")), qPrintable(help->currentPage()));
        QTest::keySequence(search, QKeySequence::Forward);
        QCOMPARE(help->currentPage(), QStringLiteral("keys.html"));
        QTest::keySequence(search, QKeySequence::Close);
        QTRY_VERIFY(!help->isVisible());
        QVERIFY2(prompt.questions().isEmpty(), qPrintable(prompt.questions().value(0).text));
    }

    // Back Up while a screen holds a change typed but not yet saved: the change is saved first, so the
    // archive holds it, and the screen stays open with it.
    void backupSavesWhatIsTypedOnTheScreens()
    {
        // The database holds one restaurant named "Old Name", and the single Ok answers the report
        // that the backup was made.
        m_window.reset();
        QFile::remove(Ostrel::DataPath);
        QString error;
        QVERIFY2(createRecordsDatabase(Ostrel::DataPath, &error), qPrintable(error));
        {
            DbConnection conn(Ostrel::DataPath);
            QSqlQuery q(conn.db());
            QVERIFY(q.exec(QStringLiteral("INSERT INTO [RESTAURANT] ([NAME]) VALUES ('Old Name')")));
        }
        ScriptedPrompt prompt;
        prompt.setNextAnswers({ PromptAnswer::Ok });
        MainWindow main;
        main.resize(1100, 720);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.selectCategory(QStringLiteral("Restaurants"));
        QMdiSubWindow* sub = main.recordScreen(QStringLiteral("Restaurants"));
        QVERIFY(sub);
        auto* name = sub->widget()->findChild<QLineEdit*>(QStringLiteral("txtName"));
        QVERIFY(name);
        QCOMPARE(name->text(), QStringLiteral("Old Name"));
        name->selectAll();
        // selectAll followed by typing replaces the name, leaving the change unsaved on the
        // screen.
        QTest::keyClicks(name, "Typed Not Saved");

        auto* commands = main.findChild<FileCommands*>();
        QVERIFY(commands);
        const QString archive = m_home->file(QStringLiteral("while-typing.tar.gz"));
        // After the backup the screen is still open and still shows the typed text.
        QVERIFY(commands->backUpTo(archive));
        QVERIFY(main.recordScreen(QStringLiteral("Restaurants")));
        QCOMPARE(name->text(), QStringLiteral("Typed Not Saved"));

        // The archive is unpacked to a staging folder and its records member is opened there, so
        // the check reads the copy in the archive and not the live database. discardStaging
        // removes the folder.
        Backup::Staged staged;
        QVERIFY2(Backup::stageArchive(archive, &staged, &error), qPrintable(error));
        {
            DbConnection copy(QDir(staged.folder).filePath(Backup::RecordsMember));
            QSqlQuery q(copy.db());
            QVERIFY(q.exec(QStringLiteral("SELECT [NAME] FROM [RESTAURANT]")));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("Typed Not Saved"));
        }
        Backup::discardStaging(staged);
        QCOMPARE(prompt.questions().size(), 1); // only the report that the backup was made
    }

    // Clicking Label1 and triggering the Ostrel Book action both open PrintOptionsWindow. After
    // closing it is no longer among the window's children, so the second findChild sees a new one.
    void printBookOpensTheBookletOptions()
    {
        QTest::mouseClick(window().findChild<QWidget*>(QStringLiteral("Label1")), Qt::LeftButton);
        auto* options = window().findChild<Print::PrintOptionsWindow*>();
        QVERIFY(options && options->isVisible());
        options->close();
        QTRY_VERIFY(!window().findChild<Print::PrintOptionsWindow*>());
        window().findChild<QAction*>(QStringLiteral("mnuPrintBook"))->trigger();
        QVERIFY(window().findChild<Print::PrintOptionsWindow*>());
    }

    void calculatorOpensAndClosesWithTheMainWindow()
    {
        // There are three openers: two menu actions, and a tool button that is clicked when no
        // action has that name.
        for (const char* opener : { "mnuCalculator", "mnuMetric", "cmdCalculator" }) {
            if (auto* action = window().findChild<QAction*>(QLatin1String(opener)))
                action->trigger();
            else
                QTest::mouseClick(window().findChild<QToolButton*>(QLatin1String(opener)), Qt::LeftButton);
            // The QPointer turns null once the calculator is deleted, which QTRY_VERIFY waits for.
            QPointer<CalculatorWindow> calc = CalculatorWindow::current();
            QVERIFY2(calc && calc->isVisible(), opener);
            QVERIFY(window().toolVisible(MainWindow::Tool::Calculator));
            // The main window becoming active again closes it.
            QEvent activate(QEvent::WindowActivate);
            // Sending WindowActivate to the main window makes it active again, and that closes the
            // calculator.
            QApplication::sendEvent(&window(), &activate);
            QTRY_VERIFY(!calc);
        }
    }

    // A dialog of the calculator (its picture chooser, its "Division by zero" message) that closes hands the
    // focus back: the window manager may give it to the main window, which then returns it to the calculator
    // instead of closing it. The user's own activation of the main window still closes it.
    void toolDialogReturnsToTheTool()
    {
        // The calculator is opened and activated, then a child dialog is opened and closed. The
        // first activation of the main window after that returns the focus to the calculator; only
        // the next one closes it.
        window().findChild<QAction*>(QStringLiteral("mnuCalculator"))->trigger();
        QPointer<CalculatorWindow> calc = CalculatorWindow::current();
        QVERIFY(calc && calc->isVisible());
        calc->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), calc.data());
        {
            QDialog dialog(calc);
            dialog.show();
            dialog.activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), &dialog);
        }
        QEvent back(QEvent::WindowActivate);
        QApplication::sendEvent(&window(), &back);
        // The short wait gives a wrong close time to happen before the checks.
        QTest::qWait(50);
        QVERIFY(calc && calc->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), calc.data());

        QEvent own(QEvent::WindowActivate);
        QApplication::sendEvent(&window(), &own);
        QTRY_VERIFY(!calc);
    }

    void calendarAndJotterFromTheFrame()
    {
        // The calendar: F7 and the thumbnail's button; closed when the main window becomes active.
        for (const char* opener : { "mnuCalendar", "cmdCalendar" }) {
            // The calendar is opened by the F7 action, or by the thumbnail's tool button when no
            // action has the name, and activating the main window closes it.
            if (auto* action = window().findChild<QAction*>(QLatin1String(opener)))
                action->trigger();
            else
                QTest::mouseClick(window().findChild<QToolButton*>(QLatin1String(opener)), Qt::LeftButton);
            QPointer<CalendarWindow> calendar = CalendarWindow::current();
            QVERIFY2(calendar && calendar->isVisible(), opener);
            QEvent activate(QEvent::WindowActivate);
            QApplication::sendEvent(&window(), &activate);
            QTRY_VERIFY(!calendar);
        }
        // " Display Jotter " shows the jotter, and hides it when it is on view; the main window
        // becoming active leaves it open.
        auto* cmdJotter = window().findChild<QToolButton*>(QStringLiteral("cmdJotter"));
        // The jotter's button toggles it. After it closes, Jotter.txt exists in the program
        // folder.
        QTest::mouseClick(cmdJotter, Qt::LeftButton);
        QPointer<JotterWindow> jotter = JotterWindow::current();
        QVERIFY(jotter && jotter->isVisible());
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&window(), &activate);
        QVERIFY(jotter && jotter->isVisible());
        QTest::mouseClick(cmdJotter, Qt::LeftButton);
        QTRY_VERIFY(!jotter);
        QVERIFY(QFile::exists(programFile(QStringLiteral("Jotter.txt"))));
    }

    // Each tool's close action records its number and the record screen records its word. The
    // window must close them in this order: Navigator, the record screen, Calculator, Calendar,
    // then Jotter. Info is not recorded, but its notes must reach the file.
    void closingTheWindowClosesEverything()
    {
        g_closed.clear();
        for (auto tool : { MainWindow::Tool::Navigator, MainWindow::Tool::Calculator, MainWindow::Tool::Calendar,
                           MainWindow::Tool::Jotter })
            window().setTool(tool, { {}, [tool] { g_closed << QString::number(int(tool)); }, {} });
        window().selectCategory(QStringLiteral("QuickReference"));
        window().selectCategory(QStringLiteral("Info"));
        auto* info = window().findChild<InfoWindow*>();
        QVERIFY(info);
        info->editor()->setPlainText(QStringLiteral("Gas meter under the stairs"));
        // Cleared again, so only what closes during window().close() is compared.
        g_closed.clear();
        QVERIFY(window().close());
        const QStringList expected
            = { QString::number(int(MainWindow::Tool::Navigator)), QStringLiteral("QuickReference"),
                QString::number(int(MainWindow::Tool::Calculator)), QString::number(int(MainWindow::Tool::Calendar)),
                QString::number(int(MainWindow::Tool::Jotter)) };
        QCOMPARE(g_closed, expected);
        QFile notes(InfoWindow::notesFile());
        QVERIFY(notes.open(QIODevice::ReadOnly));
        QVERIFY(notes.readAll().contains("Gas meter under the stairs"));
    }

    // A screen that refuses to close blocks both a new selection and the whole window. The
    // selection stays Bankcards, no second screen opens, and close() returns false with the window
    // still visible.
    void aScreenThatStaysOpenKeepsTheProgramRunning()
    {
        window().selectCategory(QStringLiteral("Bankcards"));
        QCOMPARE(openWord(), QStringLiteral("Bankcards"));
        g_refuseClose = true;
        window().selectCategory(QStringLiteral("Restaurants"));
        QCOMPARE(openWord(), QStringLiteral("Bankcards")); // no second screen beside the one kept open
        QCOMPARE(window().recordScreens().size(), 1);
        QCOMPARE(Ostrel::CurrentSelection, QStringLiteral("Bankcards"));
        QVERIFY(!window().close());
        QVERIFY(window().isVisible());
        QCOMPARE(openWord(), QStringLiteral("Bankcards"));
        // Once the screen lets itself close, the window closes and takes the screen with it.
        g_refuseClose = false;
        QVERIFY(window().close());
        QVERIFY(window().recordScreens().isEmpty());
    }

    // Today's month is set, a screen is opened and the background is advanced, so the grab has
    // toolbar, clock, month and screen content in it.
    void renderedWindow()
    {
        Ostrel::CalendarDate = QDate::currentDate();
        window().selectCategory(QStringLiteral("Bankcards"));
        window().resize(1100, 720);
        window().nextBackground();
        QTest::qWait(50);
        const QImage image = window().grab().toImage();
        // grab() works in device pixels, so the image is the window size times the device pixel
        // ratio.
        QCOMPARE(image.size(), window().size() * window().devicePixelRatio());
        QVERIFY2(distinctColours(image) > 16, "toolbar, clock, month and screen are drawn, not a blank window");
        snapshot(m_window.get(), QStringLiteral("mainwindow.png"));
        window().recordScreens().first()->close();
        QTest::qWait(20);
        const QImage empty = window().grab().toImage();
        // Closing the screen must change the picture.
        QVERIFY2(empty != image, "the background shows where the closed screen was");
        snapshot(m_window.get(), QStringLiteral("mainwindow-empty.png"));

        // Two hints for the hints window snapshot, the second quoted to keep its comma; the file
        // is removed afterwards.
        writeFile(
            HintsWindow::hintsFile(),
            "Press F4 to print the whole book\n\"Right-click the month to return to today, or use the arrows\"\n");
        HintsWindow hints;
        hints.show();
        snapshot(&hints, QStringLiteral("hints.png"));
        QFile::remove(HintsWindow::hintsFile());
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
