// SPDX-License-Identifier: GPL-3.0-or-later
// Building the main window: its menus, the category toolbar, the centre (left panel, clock, calendar
// thumbnail, the MDI area and the message line), the bottom bar, and the tool windows it opens.

#include "SyncFrame.h"
#include "Settings.h"
#include <QCoreApplication>
#include <QTimer>
#include "MainWindow.h"

#include "AttachmentCleanUp.h"
#include "AboutDialog.h"
#include "BookletOptions.h"
#include "EmergencyPage.h"
#include "IceCards.h"
#include "FileCommands.h"
#include "HelpWindow.h"
#include "Fonts.h"
#include "Look.h"

#include "Globals.h"
#include "InfoWindow.h"
#include "MainWindowLogic.h"
#include "MainWindowPictures.h"
#include "MainWindowWidgets.h"
#include "Navigator.h"
#include "Prompt.h"
#include "RecordScreens.h"
#include "SetupDialog.h"
#include "PrintOptionsWindow.h"
#include "PrintProfilesDialog.h"
#include "CalculatorWindow.h"
#include "CalendarWindow.h"
#include "JotterWindow.h"
#include "Units.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace MainWindowLogic;

namespace {

// One entry of the category toolbar and the Go menu; buildToolbar turns each entry into one
// QAction shared by both.
struct Category {
    // The identifier that selectCategory receives, that is stored as the action's data, and that
    // is appended to the object names "TB2_" and "TB2_button_"; it also picks the icon through
    // MainWindowPictures::categoryIcon.
    const char* word;
    // Kept untranslated here: QT_TRANSLATE_NOOP only marks the text, and buildToolbar translates
    // it under the same "ScreenDefinitions" context, so the two context strings must stay equal.
    const char* caption;
    const char* key; // the keyboard's way to the button
};

// The category toolbar, left to right.
constexpr Category Categories[] = {
    { "DatesByMonth", QT_TRANSLATE_NOOP("ScreenDefinitions", "Dates by Month"), "Ctrl+Shift+D" },
    { "QuickReference", QT_TRANSLATE_NOOP("ScreenDefinitions", "Quick Reference"), "Ctrl+Shift+Q" },
    { "Addresses", QT_TRANSLATE_NOOP("ScreenDefinitions", "Addresses"), "Ctrl+Shift+A" },
    { "Restaurants", QT_TRANSLATE_NOOP("ScreenDefinitions", "Restaurants"), "Ctrl+Shift+R" },
    { "Bankcards", QT_TRANSLATE_NOOP("ScreenDefinitions", "Bankcards"), "Ctrl+Shift+B" },
    { "Emergency", QT_TRANSLATE_NOOP("ScreenDefinitions", "Emergency"), "Ctrl+Shift+E" },
    { "Family", QT_TRANSLATE_NOOP("ScreenDefinitions", "Family"), "Ctrl+Shift+F" },
    { "Insurance", QT_TRANSLATE_NOOP("ScreenDefinitions", "Insurance"), "Ctrl+Shift+I" },
    { "Auto", QT_TRANSLATE_NOOP("ScreenDefinitions", "Auto"), "Ctrl+Shift+U" },
    { "Warranty", QT_TRANSLATE_NOOP("ScreenDefinitions", "Warranty"), "Ctrl+Shift+W" },
    { "Other", QT_TRANSLATE_NOOP("ScreenDefinitions", "Other"), "Ctrl+Shift+O" },
    { "Info", QT_TRANSLATE_NOOP("ScreenDefinitions", "Info"), "Ctrl+Shift+N" },
};

// The object name also selects the icon through MainWindowPictures::buttonIcon, so the name must
// be one that module knows. The accessible name is the tooltip trimmed, since the tooltips carry
// padding spaces: " Calculator " becomes "Calculator".
QToolButton* smallButton(QWidget* parent, const char* name, const QString& tooltip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tooltip);
    b->setAccessibleName(tooltip.trimmed());
    b->setIcon(MainWindowPictures::buttonIcon(QString::fromLatin1(name)));
    b->setIconSize(QSize(16, 16));
    b->setAutoRaise(true);
    // Every small button gets the same fixed size; layoutBottomBar stacks them right to left by
    // their widths, so a button of another size would shift all those to its left.
    b->setFixedSize(twipsToPixelsX(375), twipsToPixelsY(325));
    // Qt::TabFocus lets the button take focus from the keyboard only, so clicking it leaves focus
    // in the record screen that had it.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

} // namespace

// ---- Construction -------------------------------------------------------------------------

void MainWindow::buildMenus()
{
    // Exit is added first so that the Sync now action can later be inserted just above it.
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    // Exit goes through QWidget::close, so the same close handling runs as for the window's own
    // close button.
    QAction* exit = file->addAction(tr("E&xit"), this, &QWidget::close);
    exit->setObjectName(QStringLiteral("mnuExit"));
    exit->setShortcut(QKeySequence::Quit);
    // The Frame hands FileCommands the window and callbacks for closing, saving and opening record
    // screens, so that class drives the screens without reaching into MainWindow.
    FileCommands::Frame frame;
    frame.window = this;
    frame.closeRecordScreens = [this] { return closeRecordScreens(); };
    frame.saveRecordScreens = [this] { return saveRecordScreens(); };
    frame.openRecordScreen = [this](const QString& word) { return openRecordScreen(word); };
    frame.showReminder = [this](const QString& text) {
        // The reminder is shown on the message line under the key "backup", and clicking it starts
        // a backup. m_fileCommands is assigned only after this lambda is built, which works
        // because the lambda reads it only when the message is clicked.
        setMessage(QStringLiteral("backup"), text, [this] { m_fileCommands->backUp(); });
    };
    m_fileCommands = new FileCommands(frame, this);
    m_fileCommands->addTo(file);
    QAction* syncNow = new QAction(tr("S&ync now"), file);
    syncNow->setObjectName(QStringLiteral("mnuSyncNow"));
    connect(syncNow, &QAction::triggered, this, [this] { runSyncNow(this); });
    // insertAction puts Sync now directly above Exit, whatever FileCommands::addTo added to the
    // menu.
    file->insertAction(exit, syncNow);
    // A sync by itself: at start-up and every N minutes, as Setup says.
    new SyncTimer(this);

    QMenu* print = menuBar()->addMenu(tr("&Print"));
    print->setObjectName(QStringLiteral("mnuPrint"));
    // The booklet entry (F4) opens the booklet options tool; printing starts from that window, not
    // from here.
    QAction* book = print->addAction(tr("Ostrel Book"), this, [this] { showTool(Tool::BookletOptions); });
    book->setObjectName(QStringLiteral("mnuPrintBook"));
    book->setShortcut(Qt::Key_F4);
    QAction* screen = print->addAction(tr("Print This &Screen"), this, [this] { printShownScreen(); });
    screen->setObjectName(QStringLiteral("mnuPrintScreen"));
    screen->setShortcut(QKeySequence::Print);
    print->addSeparator();
    QAction* emergency = print->addAction(tr("&Emergency Page"), this, [this] {
        // The emergency page is printed only when saveRecordScreens returns true, so edits pending
        // on open screens reach the page; a failed save prints nothing.
        if (saveRecordScreens())
            Print::PrintEmergencyPage();
    });
    emergency->setObjectName(QStringLiteral("mnuPrintEmergency"));
    QAction* ice = print->addAction(tr("&Wallet ICE Cards"), this, [this] {
        // Same rule as the emergency page: save first, and print only if the save succeeded.
        if (saveRecordScreens())
            Print::PrintIceCards();
    });
    ice->setObjectName(QStringLiteral("mnuPrintIceCards"));
    QAction* profiles = print->addAction(tr("&Profiles and Emergency Page..."), this, [this] {
        // The dialog lives on the stack and exec blocks until it closes, so it is destroyed as
        // soon as the lambda returns.
        Print::PrintProfilesDialog dialog(this);
        dialog.exec();
    });
    profiles->setObjectName(QStringLiteral("mnuPrintProfiles"));
    print->addSeparator();
    QAction* changes = print->addAction(tr("Changes Since the Last Booklet"), this,
                                        [this] { showChangesSinceBooklet(); });
    changes->setObjectName(QStringLiteral("mnuChanges"));

    // The Setup menu is a single command on the menu bar.
    QAction* setup = menuBar()->addAction(tr("&Setup"));
    setup->setObjectName(QStringLiteral("mnuSetup"));
    // DisplayCaption and ScrollMessages run after showTool(Tool::Setup) returns, so the caption
    // and message line are redrawn from whatever state Setup leaves behind.
    connect(setup, &QAction::triggered, this, [this] {
        showTool(Tool::Setup);
        DisplayCaption();
        ScrollMessages();
    });

    QMenu* tools = menuBar()->addMenu(tr("&Tools"));
    tools->setObjectName(QStringLiteral("mnuTools"));
    // One row of the Tools menu: the object name, a caption marked with QT_TR_NOOP and translated
    // by tr when the action is made, the function key, and the command to run.
    struct Item {
        const char* name;
        const char* caption;
        Qt::Key key;
        std::function<void()> action;
    };
    const Item items[] = {
        { "mnuCalculator", QT_TR_NOOP("Calculator"), Qt::Key_F6, [this] { showTool(Tool::Calculator); } },
        { "mnuCalendar", QT_TR_NOOP("Calendar"), Qt::Key_F7, [this] { showTool(Tool::Calendar); } },
        // The unit conversion is part of the calculator.
        { "mnuMetric", QT_TR_NOOP("Metric Converter"), Qt::Key_F8, [this] { showTool(Tool::Calculator); } },
        { "mnuWordpad", QT_TR_NOOP("Wordpad"), Qt::Key_F9, [this] { startWordProcessor(); } },
        { "mnuComingUp", QT_TR_NOOP("Coming Up"), Qt::Key_F11, [this] { showComingUp(); } },
    };
    for (const Item& item : items) {
        // tr(item.caption) finds the translation because QT_TR_NOOP inside a MainWindow member
        // marks the text in that same class context.
        QAction* a = tools->addAction(tr(item.caption), this, item.action);
        a->setObjectName(QString::fromLatin1(item.name));
        a->setShortcut(item.key);
    }
    tools->addSeparator();
    // The clean-up dialog is modal and stack-owned, like the profiles dialog.
    QAction* cleanUp = tools->addAction(tr("Clean Up &Attachments..."), this, [this] {
        AttachmentCleanUp dialog(this);
        dialog.exec();
    });
    cleanUp->setObjectName(QStringLiteral("mnuCleanUpAttachments"));

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    // The help lambda captures nothing: showContextHelp picks its topic on its own.
    QAction* contents = help->addAction(tr("Ostrel &Help"), this, [] { showContextHelp(); });
    contents->setObjectName(QStringLiteral("mnuHelpContents"));
    contents->setShortcut(QKeySequence::HelpContents);
    // F1 helps in every window of the program, the tool windows included.
    contents->setShortcutContext(Qt::ApplicationShortcut);
    help->addSeparator();
    QAction* about = help->addAction(tr("&About Ostrel"), this, [this] { showAboutDialog(this); });
    about->setObjectName(QStringLiteral("mnuAbout"));
    // AboutRole lets Qt move this entry into the application menu on macOS.
    about->setMenuRole(QAction::AboutRole);
}

void MainWindow::printShownScreen()
{
    // The screen to print is the active MDI subwindow if it is a record screen, otherwise the
    // first record screen, otherwise none. If a tool window is active, the first record screen in
    // the list is printed instead.
    const QList<QMdiSubWindow*> screens = recordScreens();
    const QMdiSubWindow* shown = m_mdi->activeSubWindow();
    if (!screens.contains(shown))
        shown = screens.isEmpty() ? nullptr : screens.constFirst();
    // The screen's "selectionWord" property is looked up for booklet options; nullopt means either
    // no screen or a screen the booklet has no section for.
    const std::optional<Print::BookOptions> options =
        shown ? Print::screenBookOptions(shown->property("selectionWord").toString()) : std::nullopt;
    if (!options) {
        // No screen shown that the booklet has a section of: the booklet's own options.
        showTool(Tool::BookletOptions);
        return;
    }
    // Open screens are saved before printing so that the printed pages hold their edits; if saving
    // fails, nothing is printed.
    if (!saveRecordScreens())
        return;
    Print::PrintBook(*options);
}

void MainWindow::buildToolbar()
{
    // The toolbar cannot be moved or floated, and its toggle action is hidden; together with
    // NoContextMenu on the window, the user has no way to hide it.
    m_TB2 = new QToolBar(tr("Categories"), this);
    m_TB2->setObjectName(QStringLiteral("TB2"));
    m_TB2->setMovable(false);
    m_TB2->setFloatable(false);
    m_TB2->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_TB2->setIconSize(QSize(26, 26));
    m_TB2->setMinimumHeight(twipsToPixelsY(600));
    m_TB2->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    // The same commands in a menu of their own, where their keys can be read, before Setup.
    auto* go = new QMenu(tr("&Go"), this);
    go->setObjectName(QStringLiteral("mnuGo"));
    // Looking up mnuSetup relies on buildMenus having run first; findChild searches recursively,
    // so it finds the action that the menu bar owns. If the action is not found, the null "before"
    // makes insertMenu append Go at the end.
    QAction* setup = findChild<QAction*>(QStringLiteral("mnuSetup"));
    menuBar()->insertMenu(setup, go);
    for (const Category& c : Categories) {
        const QString word = QString::fromLatin1(c.word);
        const QString caption = QCoreApplication::translate("ScreenDefinitions", c.caption);
        // The same QAction is put on the toolbar and in the Go menu, so the text, tooltip,
        // shortcut and trigger exist once and the key fires a single command.
        QAction* a = m_TB2->addAction(MainWindowPictures::categoryIcon(word), caption);
        a->setObjectName(QStringLiteral("TB2_") + word);
        const QKeySequence key(QString::fromLatin1(c.key));
        // The tooltip names the key: " Addresses (Ctrl+Shift+A) ".
        a->setToolTip(QStringLiteral(" %1 (%2) ").arg(caption, key.toString(QKeySequence::NativeText)));
        a->setData(word);
        a->setShortcut(key);
        go->addAction(a);
        connect(a, &QAction::triggered, this, [this, word] { selectCategory(word); });
        // widgetForAction returns the QToolButton the toolbar made for the action; the null check
        // covers an action that has no button.
        if (QWidget* button = m_TB2->widgetForAction(a)) {
            button->setObjectName(QStringLiteral("TB2_button_") + word);
            button->setAccessibleName(caption);
            button->setMinimumWidth(78);
        }
    }
    addToolBar(Qt::TopToolBarArea, m_TB2);
}

void MainWindow::buildCentre()
{
    auto* centre = new QWidget(this);
    centre->setObjectName(QStringLiteral("centre"));
    // The grid holds the banner in row 0 across both columns, the left panel and the MDI area in
    // row 1, and, once buildBottomBar runs, the bottom bar in row 2. The stretch on row 1 and
    // column 1 gives all spare space to the MDI area.
    auto* grid = new QGridLayout(centre);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);

    // Banner strip with the category label.
    m_picture1 = new QLabel(centre);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setFixedHeight(twipsToPixelsY(315));
    // The banner picture is drawn at the strip's width: it must not hold the window at the widest it has been.
    m_picture1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Scaled contents stretch whatever pixmap is set to the label's current size.
    static_cast<QLabel*>(m_picture1)->setScaledContents(true);
    m_picture1->installEventFilter(this);
    // The category label is a child of the banner, not a layout item; layoutWindow sizes it to the
    // banner's rectangle on each layout.
    m_lblCategory = new QLabel(QStringLiteral("Ostrel"), m_picture1);
    m_lblCategory->setObjectName(QStringLiteral("lblCategory"));
    m_lblCategory->setFont(arialFont(9.75, true));
    m_lblCategory->setAlignment(Qt::AlignCenter);
    QPalette blue = m_lblCategory->palette();
    blue.setColor(QPalette::WindowText, colourFromLong(0x00FF0000));
    m_lblCategory->setPalette(blue);
    grid->addWidget(m_picture1, 0, 0, 1, 2);

    // Left panel: clock, month thumbnail, "Print Book".
    m_panLeft = new QFrame(centre);
    m_panLeft->setObjectName(QStringLiteral("panLeft"));
    m_panLeft->setFrameShape(QFrame::StyledPanel);
    m_panLeft->setFrameShadow(QFrame::Raised);
    // The fixed panel width is what PositionClock, DrawCalendarThumbnail and layoutLeftPanel
    // centre their widgets in.
    m_panLeft->setFixedWidth(twipsToPixelsX(2475));
    Look::setBackground(m_panLeft, QColor(0xe9, 0xee, 0xf5));
    m_panLeft->installEventFilter(this);

    // The clock and the thumbnail are placed by hand in PositionClock and DrawCalendarThumbnail,
    // not by a layout.
    m_picClock = new ClockFace(m_panLeft);
    m_picCalendar = new MonthThumbnail(m_panLeft);
    connect(m_picCalendar, &MonthThumbnail::released, this, &MainWindow::thumbnailReleased);
    // The Calendar button is a child of the thumbnail; DrawCalendarThumbnail moves it to the
    // thumbnail's bottom-left corner.
    m_cmdCalendar = new QToolButton(m_picCalendar);
    m_cmdCalendar->setObjectName(QStringLiteral("cmdCalendar"));
    m_cmdCalendar->setToolTip(tr(" Calendar "));
    m_cmdCalendar->setAccessibleName(tr("Calendar"));
    m_cmdCalendar->setIcon(MainWindowPictures::buttonIcon(QStringLiteral("cmdCalendar")));
    m_cmdCalendar->setIconSize(QSize(14, 14));
    m_cmdCalendar->setAutoRaise(true);
    m_cmdCalendar->setFixedSize(20, 20);
    connect(m_cmdCalendar, &QToolButton::clicked, this, [this] { showTool(Tool::Calendar); });

    m_picPrint = new ClickLabel(m_panLeft);
    m_picPrint->setObjectName(QStringLiteral("picPrint"));
    m_picPrint->setToolTip(tr(" Print Book "));
    m_picPrint->setAccessibleName(tr("Print Book"));
    m_picPrint->setCursor(Qt::PointingHandCursor);
    const QSize printSize(twipsToPixelsX(2250), twipsToPixelsY(1750));
    m_picPrint->setFixedSize(printSize);
    m_picPrint->setPixmap(MainWindowPictures::printBookPixmap(printSize));
    m_label1 = new ClickLabel(tr("Print Book"), m_picPrint);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setFont(arialFont(15.75, true));
    m_label1->setAlignment(Qt::AlignCenter);
    QPalette ink = m_label1->palette();
    ink.setColor(QPalette::WindowText, QColor(0x1d, 0x3c, 0x70));
    m_label1->setPalette(ink);
    // The caption sits inside the picture: its top is 520 twips above the picture's bottom and it
    // is 440 twips tall, which leaves an 80-twip margin below it.
    m_label1->setGeometry(0, printSize.height() - twipsToPixelsY(520), printSize.width(), twipsToPixelsY(440));
    m_label1->setCursor(Qt::PointingHandCursor);
    connect(m_picPrint, &ClickLabel::clicked, this, [this] { showTool(Tool::BookletOptions); });
    // A click on the caption reaches the caption label before the picture beneath it, so the label
    // needs its own connection to open the same tool.
    connect(m_label1, &ClickLabel::clicked, this, [this] { showTool(Tool::BookletOptions); });
    grid->addWidget(m_panLeft, 1, 0);

    // Client area: the record screens over the background picture or colour.
    m_mdi = new QMdiArea(centre);
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    m_mdi->setFrameShape(QFrame::NoFrame);
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Events of the viewport, the surface that showBackgroundPicture sizes the picture to, pass
    // through MainWindow's event filter.
    m_mdi->viewport()->installEventFilter(this);
    grid->addWidget(m_mdi, 1, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    setCentralWidget(centre);
}

void MainWindow::buildBottomBar()
{
    m_statusBar1 = new QFrame(this);
    m_statusBar1->setObjectName(QStringLiteral("StatusBar1"));
    // The two extra pixels leave room for the labels, which layoutBottomBar places at y = 1 with a
    // height of barH - 2, so each has one pixel above and below.
    m_statusBar1->setFixedHeight(twipsToPixelsY(345) + 2);
    m_statusBar1->installEventFilter(this);

    auto sunken = [](QLabel* l) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setAlignment(Qt::AlignCenter);
    };
    m_lblDate = new QLabel(m_statusBar1);
    m_lblDate->setObjectName(QStringLiteral("lblDate"));
    m_lblDate->setAccessibleName(tr("Date"));
    sunken(m_lblDate);
    m_lblTime = new ClickLabel(m_statusBar1);
    m_lblTime->setObjectName(QStringLiteral("lblTime"));
    m_lblTime->setAccessibleName(tr("Time"));
    m_lblTime->setCursor(Qt::PointingHandCursor);
    sunken(m_lblTime);
    // Clicking the time opens EditDateTime.
    connect(m_lblTime, &ClickLabel::clicked, this, &MainWindow::EditDateTime);

    m_panInfo = new ClickLabel(tr("  Click to View Messages"), m_statusBar1);
    m_panInfo->setObjectName(QStringLiteral("panInfo"));
    m_panInfo->setToolTip(tr("Click to View Messages"));
    m_panInfo->setAccessibleName(tr("Click to View Messages"));
    m_panInfo->setFrameShape(QFrame::Panel);
    m_panInfo->setFrameShadow(QFrame::Sunken);
    m_panInfo->setCursor(Qt::PointingHandCursor);
    Look::setTextColour(m_panInfo, QColor(0x55, 0x5f, 0x70));
    // While a backup is due the messages line reminds of it, and a click starts the backup; so with what runs
    // out soon.
    connect(m_panInfo, &ClickLabel::clicked, this, &MainWindow::clickMessages);

    // The small buttons are only created here; layoutBottomBar gives them their positions.
    m_cmdJotter = smallButton(m_statusBar1, "cmdJotter", tr(" Display Jotter "));
    m_cmdCalculator = smallButton(m_statusBar1, "cmdCalculator", tr(" Calculator "));
    m_cmdListColour = smallButton(m_statusBar1, "cmdListColour", tr(" List Background Picture "));
    m_cmdBackground = smallButton(m_statusBar1, "cmdBackground", tr(" Background Picture "));
    m_cmdFileBackup = smallButton(m_statusBar1, "cmdFileBackup", tr(" File Backup Reminders "));
    m_cmdMenu = smallButton(m_statusBar1, "cmdMenu", tr(" Prompt Menu "));
    connect(m_cmdJotter, &QToolButton::clicked, this, [this] {
        // The Jotter button toggles: it closes the Jotter when that window is visible and opens it
        // otherwise.
        if (toolVisible(Tool::Jotter))
            closeTool(Tool::Jotter);
        else
            showTool(Tool::Jotter);
    });
    connect(m_cmdCalculator, &QToolButton::clicked, this, [this] { showTool(Tool::Calculator); });
    connect(m_cmdListColour, &QToolButton::clicked, this, &MainWindow::chooseBackgroundColour);
    connect(m_cmdBackground, &QToolButton::clicked, this, &MainWindow::nextBackground);
    connect(m_cmdFileBackup, &QToolButton::clicked, this, [this] { m_fileCommands->editReminders(); });
    connect(m_cmdMenu, &QToolButton::clicked, this, [this] { showTool(Tool::Navigator); });

    // Below the central area, across the whole width.
    auto* holder = centralWidget();
    // The bar goes into row 2 of the grid that buildCentre made, across both columns, so
    // buildCentre must run first. If the central widget's layout is not a QGridLayout, the bar is
    // left unplaced.
    if (auto* grid = qobject_cast<QGridLayout*>(holder->layout()))
        grid->addWidget(m_statusBar1, 2, 0, 1, 2);
}

// Fills m_tools, where each ToolEntry holds callables to show the tool, close it and ask whether
// it is visible. showTool, closeTool and toolVisible dispatch through these entries.
void MainWindow::registerTools()
{
    // Every tool window of the frame, wired in this one place. A tool whose window is not there
    // yet keeps empty entries: its menu item, button or picture is shown and does nothing.
    for (Tool t :
         { Tool::BookletOptions, Tool::Calculator, Tool::Calendar, Tool::Jotter, Tool::Setup, Tool::Navigator })
        m_tools[t] = ToolEntry {};
    // Both the Calculator and the Calendar receive leftPanel() along with the window.
    m_tools[Tool::Calculator] = ToolEntry { [this] { CalculatorWindow::showCalculator(this, leftPanel()); },
                                            [] { CalculatorWindow::closeCalculator(); },
                                            [] {
                                                const CalculatorWindow* w = CalculatorWindow::current();
                                                return w && w->isVisible();
                                            } };
    m_tools[Tool::Calendar] = ToolEntry { [this] { CalendarWindow::showCalendar(this, leftPanel()); },
                                          [] { CalendarWindow::closeCalendar(); },
                                          [] {
                                              const CalendarWindow* w = CalendarWindow::current();
                                              return w && w->isVisible();
                                          } };
    m_tools[Tool::Jotter] = ToolEntry { [this] { JotterWindow::showJotter(this); }, [] { JotterWindow::closeJotter(); },
                                        [] { return JotterWindow::jotterVisible(); } };
    // This sets the Print module's hook for its info window to the global ShowInfoWindow.
    Print::BookletInfoWindow = [] { ::ShowInfoWindow(); };
    m_tools[Tool::BookletOptions] = ToolEntry { [this] { Print::showBookletOptions(this); },
                                                [this] {
                                                    // Any number of booklet option windows may be open
                                                    // as children of the frame; close acts on each of
                                                    // them, and the visible test is true if any one is
                                                    // visible.
                                                    for (auto* w : findChildren<Print::PrintOptionsWindow*>())
                                                        w->close();
                                                },
                                                [this] {
                                                    for (auto* w : findChildren<Print::PrintOptionsWindow*>())
                                                        if (w->isVisible())
                                                            return true;
                                                    return false;
                                                } };
    // Setup has only a show callable; its close and visible entries stay empty.
    m_tools[Tool::Setup] = ToolEntry { [this] { showSetup(this); }, {}, {} };
    m_tools[Tool::Navigator]
        = ToolEntry { [this] { showNavigator(this); }, [] { closeNavigator(); }, [] { return navigatorVisible(); } };
}

