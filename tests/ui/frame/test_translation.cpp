// SPDX-License-Identifier: GPL-3.0-or-later
// The program in German: with the German catalogue loaded, the main window (with each record screen) and
// every tool window and dialog show no text of their own that the catalogue translates but that is still
// shown in English, and dates follow the German locale.

#include "CalculatorWindow.h"
#include "CalendarWindow.h"
#include "ChangesWindow.h"
#include "ComingUpWindow.h"
#include "EmailWindow.h"
#include "FindWindow.h"
#include "HelpWindow.h"
#include "HintsWindow.h"
#include "InfoWindow.h"
#include "JotterWindow.h"
#include "MainWindow.h"
#include "MainWindowLogic.h"
#include "Navigator.h"
#include "PictureChooserWindow.h"
#include "PreviewWindow.h"
#include "PrintOptionsWindow.h"
#include "PrintProfilesDialog.h"
#include "PrintTestSupport.h"
#include "Player.h"
#include "Prompt.h"
#include "RecordScreens.h"
#include "SetupDialog.h"
#include "SplashWindow.h"
#include "Startup.h"
#include "TestSupport.h"
#include "Translations.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>
#include <set>

namespace {

// A text as compared: without its mnemonic marks and the blanks around it.
QString plain(QString text)
{
    // The doubled "&&" stands for a literal ampersand, so it is parked as \x01 while the single
    // "&" mnemonic marks are removed, then put back as one "&". For example, "Save && &Quit"
    // becomes "Save \x01 Quit" and then "Save & Quit".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&')).trimmed();
}

// The English texts of the catalogue that its German translation changes; `unfinished` collects the texts it
// has no finished translation of.
std::set<QString> translatedSources(const QString& catalogue, QString* error, QStringList* unfinished)
{
    // Holds the plain form of each English text whose German translation reads differently; on a
    // file that will not open it comes back empty with `error` set.
    std::set<QString> sources;
    QFile file(catalogue);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return sources;
    }
    QXmlStreamReader xml(&file);
    QString source;
    // `source` keeps the text of the last <source> element read, so each <translation> is paired
    // with the source that comes before it in the catalogue.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.name() == QLatin1String("translation")) {
            // A translation marked "unfinished" is recorded under its source but still goes on to
            // be compared like any other.
            const QStringView type = xml.attributes().value(QLatin1String("type"));
            if (type == QLatin1String("unfinished"))
                *unfinished << source;
            const QString translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            // A translation that reads the same as its source, such as a name kept as it is, is
            // skipped, because showing it in English is no fault; an empty source is skipped so
            // that blank texts never match.
            if (plain(translation) != plain(source) && !plain(source).isEmpty())
                sources.insert(plain(source));
        }
    }
    // On malformed XML the error is reported, and the sources read before it are still returned.
    if (xml.hasError())
        *error = xml.errorString();
    return sources;
}

// Every text a window shows of its own: labels, buttons, group titles, tabs, window titles, the items of its
// menus and the headers of its lists, and the tips and accessible names of its controls.
QStringList shownTexts(QWidget* window)
{
    // The window's own title is always among the texts, even when the window holds no widgets.
    QStringList texts { window->windowTitle() };
    // A generic lambda cannot name itself, so it is handed itself as `self` to recurse into
    // submenus; each action adds both its text and its tip.
    const auto addActions = [&texts](const QList<QAction*>& actions, auto& self) -> void {
        for (QAction* a : actions) {
            texts << a->text() << a->toolTip();
            if (QMenu* menu = a->menu())
                self(menu->actions(), self);
        }
    };
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* w : std::as_const(widgets)) {
        // Widgets hidden relative to the window, such as those on an unselected tab page, are
        // skipped. Menus are kept, because they stay hidden until they pop up, yet their items are
        // what the user reads.
        if (!w->isVisibleTo(window) && !qobject_cast<QMenu*>(w))
            continue;
        // Every visible widget gives its tip and accessible name, whatever its type; the branches
        // below add the one text each kind shows.
        texts << w->toolTip() << w->accessibleName();
        if (auto* label = qobject_cast<QLabel*>(w))
            texts << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            texts << button->text();
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            texts << box->title();
        else if (auto* tabs = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i) << tabs->tabToolTip(i);
        else if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            texts << sub->windowTitle();
        else if (auto* header = qobject_cast<QHeaderView*>(w); header && header->model())
            for (int i = 0; i < header->count(); ++i)
                texts << header->model()->headerData(i, header->orientation()).toString();
        else if (auto* bar = qobject_cast<QMenuBar*>(w))
            addActions(bar->actions(), addActions);
        // The menu bar's actions were already walked in its branch above, so only other widgets
        // add their own actions here.
        if (!qobject_cast<QMenuBar*>(w))
            addActions(w->actions(), addActions);
    }
    // Actions attached to the window itself rather than to a child, such as shortcuts, are read
    // last.
    addActions(window->actions(), addActions);
    return texts;
}

} // namespace

// Reads the catalogue once, installs German and opens one main window that every test function
// shares; each test then looks for catalogue sources still on screen.
class TestTranslation : public QObject {
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    std::unique_ptr<MainWindow> m_main;
    // A shown line that matches any of these is one the catalogue translates but the window left
    // in English.
    std::set<QString> m_english;

    // The texts of a window left in English although the catalogue has them in German.
    QStringList untranslated(QWidget* window)
    {
        // Texts are split at line breaks so that a multi-line label is matched line by line; each
        // untranslated line is listed once.
        QStringList found;
        for (const QString& text : shownTexts(window))
            for (const QString& line : text.split(QLatin1Char('\n')))
                if (m_english.count(plain(line)) && !found.contains(plain(line)))
                    found << plain(line);
        return found;
    }

    void verifyTranslated(QWidget* window)
    {
        // A null window fails here. Waiting for exposure lets layout and visibility settle before
        // `isVisibleTo` is consulted.
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QStringList left = untranslated(window);
        QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("left in English: ") + left.join(QStringLiteral(" | "))));
    }

private slots:
    void initTestCase()
    {
        QString error;
        QStringList unfinished;
        m_english = translatedSources(testSourceDir() + QStringLiteral("/translations/ostrel_de.ts"), &error,
                                      &unfinished);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Any unfinished entry fails the whole test case, not just one screen.
        QVERIFY2(unfinished.isEmpty(), qPrintable(QStringLiteral("not translated: ") + unfinished.join(QStringLiteral(" | "))));
        // This floor stops a catalogue that was read but is nearly empty from letting every window
        // pass unchecked.
        QVERIFY(m_english.size() > 500);
        // The default locale and the catalogue are both set before any window is built, so every
        // window is created in German from the start.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QVERIFY(Translations::install(QLocale(QLocale::German, QLocale::Germany)));
        m_home = std::make_unique<TestHome>();
        m_prompt = std::make_unique<ScriptedPrompt>();
        QVERIFY(CheckDatabases());
        m_main = std::make_unique<MainWindow>();
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    }

    void cleanupTestCase()
    {
        // The shared main window is destroyed while the catalogue is still installed; only then
        // are the catalogue and the locale reset.
        m_main.reset();
        Translations::remove();
        QLocale::setDefault(QLocale::c());
    }

    // The catalogue is in use: the menus read German, the toolkit's own buttons too, and a text the catalogue
    // lacks (a record's own data, a file name) is shown as it is.
    void catalogueLoaded()
    {
        QCOMPARE(QCoreApplication::translate("MainWindow", "&File"), QStringLiteral("&Datei"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
        // A text the catalogue lacks is returned unchanged rather than blanked.
        QCOMPARE(QCoreApplication::translate("MainWindow", "no such text"), QStringLiteral("no such text"));
        const QStringList menus = [this] {
            QStringList m;
            for (QAction* a : m_main->menuBar()->actions())
                m << a->text();
            return m;
        }();
        QVERIFY2(menus.contains(QStringLiteral("&Datei")) && menus.contains(QStringLiteral("&Hilfe")),
                 qPrintable(menus.join(QLatin1Char(' '))));
        // A window in English would be found: the check itself is not blind.
        Translations::remove();
        QStringList left;
        {
            // The scope destroys the English window before German is reinstalled.
            FindWindow english(m_main.get());
            english.show();
            QVERIFY(QTest::qWaitForWindowExposed(&english));
            left = untranslated(&english);
        }
        // German is reinstalled before `left` is checked, so a failure here still leaves the later
        // tests running in German.
        QVERIFY(Translations::install(QLocale(QLocale::German, QLocale::Germany)));
        QVERIFY2(left.contains(QStringLiteral("Found in")), qPrintable(left.join(QStringLiteral(" | "))));
    }

    void recordScreens_data()
    {
        QTest::addColumn<QString>("word");
        // One row is added for each record screen word, so each screen passes or fails on its own.
        for (const QString& word : recordScreenWords())
            QTest::newRow(qPrintable(word)) << word;
    }

    void recordScreens()
    {
        QFETCH(QString, word);
        m_main->selectCategory(word);
        // The short wait lets the selected screen open before it is looked up.
        QTest::qWait(20);
        QVERIFY(m_main->recordScreen(word));
        verifyTranslated(m_main.get());
        // Screens are closed after each row, so the next row checks only its own screen.
        m_main->closeRecordScreens();
    }

    void mainWindow()
    {
        m_main->closeRecordScreens();
        verifyTranslated(m_main.get());
    }

    void toolWindows_data()
    {
        QTest::addColumn<QString>("name");
        // These names must match the branches in `toolWindows` exactly; a name without a branch
        // leaves `window` null and fails.
        for (const char* name : { "Splash", "PictureChooser", "Setup", "BookletOptions", "Profiles", "Preview",
                                  "Calculator", "Calendar", "Jotter", "Email", "Find", "Navigator", "Hints", "Info",
                                  "Changes", "ComingUp", "Help" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void toolWindows()
    {
        QFETCH(QString, name);
        MainWindow* main = m_main.get();
        // `owned` holds the windows this test builds itself, which are destroyed when it returns.
        // Windows the main window opens through its own calls are reached through `window` only,
        // and four of them are closed after the check.
        std::unique_ptr<QWidget> owned;
        QWidget* window = nullptr;
        if (name == QLatin1String("Splash")) {
            owned = std::make_unique<SplashWindow>();
        } else if (name == QLatin1String("PictureChooser")) {
            owned = std::make_unique<PictureChooserWindow>(main);
        } else if (name == QLatin1String("Setup")) {
            owned = std::make_unique<SetupDialog>(main);
        } else if (name == QLatin1String("BookletOptions")) {
            owned = std::make_unique<Print::PrintOptionsWindow>(main);
        } else if (name == QLatin1String("Profiles")) {
            owned = std::make_unique<Print::PrintProfilesDialog>(main);
        } else if (name == QLatin1String("Preview")) {
            // The preview needs a played page: a three-line script is written, opened and played
            // to the screen, page 0, before the window is built.
            ScriptFolder folder;
            writeScript(QStringLiteral("PRINT.TMP"),
                        { QStringLiteral("SCALEMODE = 6"), QStringLiteral("CPRINT 100,15, \"Page\""),
                          QStringLiteral("ENDDOC") });
            Print::previewPlayer().PlayVariables = QStringList { QString() };
            Print::PreviewReset();
            QVERIFY(Print::PreviewOpenScript(QStringLiteral("PRINT.TMP"), nullptr));
            Print::previewPlayer().CurrentPage = 0;
            QVERIFY(Print::PreviewPlay(Print::TargetScreen));
            owned = std::make_unique<Print::PreviewWindow>(main);
        } else if (name == QLatin1String("Calculator")) {
            main->showTool(MainWindow::Tool::Calculator);
            window = CalculatorWindow::current();
        } else if (name == QLatin1String("Calendar")) {
            main->showTool(MainWindow::Tool::Calendar);
            window = CalendarWindow::current();
        } else if (name == QLatin1String("Jotter")) {
            main->showTool(MainWindow::Tool::Jotter);
            window = JotterWindow::current();
        } else if (name == QLatin1String("Email")) {
            // The Email window is given a callback that returns a blank 200 by 280 image.
            owned = std::make_unique<EmailWindow>([] { return QImage(200, 280, QImage::Format_RGB32); }, main);
        } else if (name == QLatin1String("Find")) {
            owned = std::make_unique<FindWindow>(main);
        } else if (name == QLatin1String("Navigator")) {
            window = showNavigator(main);
        } else if (name == QLatin1String("Hints")) {
            owned = std::make_unique<HintsWindow>(main);
        } else if (name == QLatin1String("Info")) {
            main->ShowInfoWindow();
            window = main->findChild<InfoWindow*>();
        } else if (name == QLatin1String("Changes")) {
            owned = std::make_unique<ChangesWindow>(main);
        } else if (name == QLatin1String("ComingUp")) {
            owned = std::make_unique<ComingUpWindow>(main);
        } else if (name == QLatin1String("Help")) {
            owned = std::make_unique<HelpWindow>(main);
        }
        // Only windows built here are shown here; the others were already shown by the main
        // window's calls.
        if (owned) {
            window = owned.get();
            window->show();
        }
        // A lookup that found no window reaches here as null and fails inside `verifyTranslated`.
        verifyTranslated(window);
        if (name == QLatin1String("Calculator"))
            CalculatorWindow::closeCalculator();
        else if (name == QLatin1String("Calendar"))
            CalendarWindow::closeCalendar();
        else if (name == QLatin1String("Jotter"))
            JotterWindow::closeJotter();
        else if (name == QLatin1String("Navigator"))
            closeNavigator();
    }

    // The calendar names the weekdays in the language of its month's name, and the clock reads as German
    // writes the time.
    void localeFollowed()
    {
        // German writes the time on a 24-hour clock, so 15:07 is shown as "15:07" and not as an
        // afternoon hour.
        QCOMPARE(MainWindowLogic::timeLabelText(QTime(15, 7)), QStringLiteral("15:07"));
        m_main->showTool(MainWindow::Tool::Calendar);
        CalendarWindow* calendar = CalendarWindow::current();
        QVERIFY(calendar);
        QStringList shown;
        for (QLabel* l : calendar->findChildren<QLabel*>())
            shown << l->text();
        const QLocale german(QLocale::German, QLocale::Germany);
        // QLocale supplies each of the seven German short day names, and each one must appear
        // among the calendar's labels.
        for (int day = 1; day <= 7; ++day)
            QVERIFY2(shown.contains(german.dayName(day, QLocale::ShortFormat)), qPrintable(shown.join(QLatin1Char(' '))));
        // An English short day name must be absent, which catches a calendar that shows both
        // languages.
        QVERIFY(!shown.contains(QStringLiteral("Wed")));
        CalendarWindow::closeCalendar();
    }
};

QTEST_MAIN(TestTranslation)
#include "test_translation.moc"
