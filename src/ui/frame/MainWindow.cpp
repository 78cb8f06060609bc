#include "MainWindow.h"

#include "FileCommands.h"
#include "Look.h"

#include "Globals.h"
#include "HintsWindow.h"
#include "InfoWindow.h"
#include "MainWindowLogic.h"
#include "MainWindowPictures.h"
#include "MainWindowWidgets.h"
#include "Navigator.h"
#include "ProgramFolder.h"
#include "Settings.h"
#include "SetupDialog.h"
#include "Units.h"
#include "WindowFit.h"

#if __has_include("RecordScreens.h")
#include "Prompt.h"
#include "RecordScreens.h"
#define OSTREL_HAVE_RECORD_SCREENS 1
#endif

#if __has_include("PrintOptionsWindow.h")
#include "PrintOptionsWindow.h"
#define OSTREL_HAVE_BOOKLET_OPTIONS 1
#endif

#if __has_include("CalculatorWindow.h")
#include "CalculatorWindow.h"
#include "CalendarWindow.h"
#include "JotterWindow.h"
#define OSTREL_HAVE_TOOL_WINDOWS 1
#endif

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

using namespace MainWindowLogic;

namespace {

MainWindow* g_instance = nullptr;

struct Category {
    const char* word;
    const char* caption;
    const char* tooltip;
    const char* key; // the keyboard's way to the button
};

// The category toolbar, left to right.
constexpr Category Categories[] = {
    { "DatesByMonth", "Dates by Month", " Dates by Month ", "Ctrl+Shift+D" },
    { "QuickReference", "Quick Reference", " Quick Reference ", "Ctrl+Shift+Q" },
    { "Addresses", "Addresses", " Addresses ", "Ctrl+Shift+A" },
    { "Restaurants", "Restaurants", " Restaurants ", "Ctrl+Shift+R" },
    { "Bankcards", "Bankcards", " Bankcards ", "Ctrl+Shift+B" },
    { "Emergency", "Emergency", " Emergency ", "Ctrl+Shift+E" },
    { "Family", "Family", " Family ", "Ctrl+Shift+F" },
    { "Insurance", "Insurance", " Insurance ", "Ctrl+Shift+I" },
    { "Auto", "Auto", " Auto ", "Ctrl+Shift+U" },
    { "Warranty", "Warranty", " Warranty ", "Ctrl+Shift+W" },
    { "Other", "Other", " Other ", "Ctrl+Shift+O" },
    { "Info", "Info", " Info ", "Ctrl+Shift+N" },
};

// The record screens, in the order OpenSelection closes them.
constexpr const char* ScreenCloseOrder[]
    = { "DatesByMonth", "Auto",   "QuickReference", "Addresses", "Bankcards", "Restaurants",
        "Emergency",    "Family", "Insurance",      "Warranty",  "Other" };

bool isScreenWord(const QString& word)
{
    for (const char* w : ScreenCloseOrder)
        if (word == QLatin1String(w))
            return true;
    return false;
}

const char* const SelectionProperty = "selectionWord";

QFont arialFont(double points, bool bold)
{
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QToolButton* smallButton(QWidget* parent, const char* name, const char* tooltip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromLatin1(tooltip));
    b->setAccessibleName(QString::fromLatin1(tooltip).trimmed());
    b->setIcon(MainWindowPictures::buttonIcon(QString::fromLatin1(name)));
    b->setIconSize(QSize(16, 16));
    b->setAutoRaise(true);
    b->setFixedSize(twipsToPixelsX(375), twipsToPixelsY(325));
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    g_instance = this;
    setObjectName(QStringLiteral("frmOstrel"));
    setWindowIcon(MainWindowPictures::categoryIcon(QStringLiteral("QuickReference")));

    // The default background pictures live in the program folder beside the user's own, and so does the
    // hints file; each is put there when it is missing.
    MainWindowPictures::createMissingDefaultScreens(programFolder());
    installShippedHints(HintsWindow::hintsFile());

#ifdef OSTREL_HAVE_RECORD_SCREENS
    m_screenFactory = [](const QString& word) { return createRecordScreen(word); };
    setShowInfoWindowHandler([] { ::ShowInfoWindow(); });
#endif
    chooseColour = [](const QColor& initial, QWidget* parent) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(initial, parent, QString());
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    };

    buildMenus();
    buildToolbar();
    buildCentre();
    buildBottomBar();
    registerTools();

    // Load.
    Ostrel::CurrentSelection.clear();
    m_timer4 = new QTimer(this);
    m_timer4->setObjectName(QStringLiteral("Timer4"));
    m_timer4->setInterval(250);
    connect(m_timer4, &QTimer::timeout, this, &MainWindow::tick);
    m_timer4->start();
    Ostrel::CalendarDate = QDate::currentDate();
    m_lblDate->setText(formatOldStyleDate(QDate::currentDate(), Ostrel::DateDisplayFormat));
    m_backColour = colourFromLong(readSetting(QStringLiteral("BackColour"), QStringLiteral("16777215")).toLongLong());
    resize(normalSize());
    DisplayCaption();
    tick();
}

QSize MainWindow::normalSize() const
{
    // The whole category toolbar, and the widest record screen beside the left panel.
    const int toolbar = m_TB2->sizeHint().width() + twipsToPixelsX(120);
    const int screens = m_panLeft->width() + twipsToPixelsX(RecordScreenWidth);
    const QSize wanted(std::max({ twipsToPixelsX(14400), toolbar, screens }), twipsToPixelsY(11400));
    return wanted.boundedTo(WindowFit::roomFor(this));
}

MainWindow::~MainWindow()
{
    if (g_instance == this)
        g_instance = nullptr;
}

MainWindow* MainWindow::instance()
{
    return g_instance;
}

// ---- Construction -------------------------------------------------------------------------

void MainWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction* exit = file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
    exit->setObjectName(QStringLiteral("mnuExit"));
    FileCommands::Frame frame;
    frame.window = this;
    frame.closeRecordScreens = [this] { return closeRecordScreens(); };
    frame.saveRecordScreens = [this] { return saveRecordScreens(); };
    frame.openRecordScreen = [this](const QString& word) { return openRecordScreen(word); };
    frame.showReminder = [this](const QString& text) {
        m_panInfo->setText(text.isEmpty() ? QStringLiteral("  Click to View Messages") : text);
    };
    m_fileCommands = new FileCommands(frame, this);
    m_fileCommands->addTo(file);

    QMenu* print = menuBar()->addMenu(QStringLiteral("&Print"));
    print->setObjectName(QStringLiteral("mnuPrint"));
    QAction* book = print->addAction(QStringLiteral("Ostrel Book"), this, [this] { showTool(Tool::BookletOptions); });
    book->setObjectName(QStringLiteral("mnuPrintBook"));
    book->setShortcut(Qt::Key_F4);

    // The Setup menu is a single command on the menu bar.
    QAction* setup = menuBar()->addAction(QStringLiteral("&Setup"));
    setup->setObjectName(QStringLiteral("mnuSetup"));
    connect(setup, &QAction::triggered, this, [this] {
        showTool(Tool::Setup);
        DisplayCaption();
        ScrollMessages();
    });

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("mnuTools"));
    struct Item {
        const char* name;
        const char* caption;
        Qt::Key key;
        std::function<void()> action;
    };
    const Item items[] = {
        { "mnuCalculator", "Calculator", Qt::Key_F6, [this] { showTool(Tool::Calculator); } },
        { "mnuCalendar", "Calendar", Qt::Key_F7, [this] { showTool(Tool::Calendar); } },
        // The unit conversion is part of the calculator.
        { "mnuMetric", "Metric Converter", Qt::Key_F8, [this] { showTool(Tool::Calculator); } },
        { "mnuWordpad", "Wordpad", Qt::Key_F9, [this] { startWordProcessor(); } },
    };
    for (const Item& item : items) {
        QAction* a = tools->addAction(QString::fromLatin1(item.caption), this, item.action);
        a->setObjectName(QString::fromLatin1(item.name));
        a->setShortcut(item.key);
    }
}

void MainWindow::buildToolbar()
{
    m_TB2 = new QToolBar(QStringLiteral("Categories"), this);
    m_TB2->setObjectName(QStringLiteral("TB2"));
    m_TB2->setMovable(false);
    m_TB2->setFloatable(false);
    m_TB2->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_TB2->setIconSize(QSize(26, 26));
    m_TB2->setMinimumHeight(twipsToPixelsY(600));
    m_TB2->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    for (const Category& c : Categories) {
        const QString word = QString::fromLatin1(c.word);
        QAction* a = m_TB2->addAction(MainWindowPictures::categoryIcon(word), QString::fromLatin1(c.caption));
        a->setObjectName(QStringLiteral("TB2_") + word);
        a->setToolTip(QString::fromLatin1(c.tooltip));
        a->setData(word);
        a->setShortcut(QKeySequence(QString::fromLatin1(c.key)));
        connect(a, &QAction::triggered, this, [this, word] { selectCategory(word); });
        if (QWidget* button = m_TB2->widgetForAction(a)) {
            button->setObjectName(QStringLiteral("TB2_button_") + word);
            button->setAccessibleName(QString::fromLatin1(c.caption));
            button->setMinimumWidth(78);
        }
    }
    addToolBar(Qt::TopToolBarArea, m_TB2);
}

void MainWindow::buildCentre()
{
    auto* centre = new QWidget(this);
    centre->setObjectName(QStringLiteral("centre"));
    auto* grid = new QGridLayout(centre);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);

    // Banner strip with the category label.
    m_picture1 = new QLabel(centre);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setFixedHeight(twipsToPixelsY(315));
    // The banner picture is drawn at the strip's width: it must not hold the window at the widest it has been.
    m_picture1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    static_cast<QLabel*>(m_picture1)->setScaledContents(true);
    m_picture1->installEventFilter(this);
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
    m_panLeft->setFixedWidth(twipsToPixelsX(2475));
    Look::setBackground(m_panLeft, QColor(0xe9, 0xee, 0xf5));
    m_panLeft->installEventFilter(this);

    m_picClock = new ClockFace(m_panLeft);
    m_picCalendar = new MonthThumbnail(m_panLeft);
    connect(m_picCalendar, &MonthThumbnail::released, this, &MainWindow::thumbnailReleased);
    m_cmdCalendar = new QToolButton(m_picCalendar);
    m_cmdCalendar->setObjectName(QStringLiteral("cmdCalendar"));
    m_cmdCalendar->setToolTip(QStringLiteral(" Calendar "));
    m_cmdCalendar->setAccessibleName(QStringLiteral("Calendar"));
    m_cmdCalendar->setIcon(MainWindowPictures::buttonIcon(QStringLiteral("cmdCalendar")));
    m_cmdCalendar->setIconSize(QSize(14, 14));
    m_cmdCalendar->setAutoRaise(true);
    m_cmdCalendar->setFixedSize(20, 20);
    connect(m_cmdCalendar, &QToolButton::clicked, this, [this] { showTool(Tool::Calendar); });

    m_picPrint = new ClickLabel(m_panLeft);
    m_picPrint->setObjectName(QStringLiteral("picPrint"));
    m_picPrint->setToolTip(QStringLiteral(" Print Book "));
    m_picPrint->setAccessibleName(QStringLiteral("Print Book"));
    m_picPrint->setCursor(Qt::PointingHandCursor);
    const QSize printSize(twipsToPixelsX(2250), twipsToPixelsY(1750));
    m_picPrint->setFixedSize(printSize);
    m_picPrint->setPixmap(MainWindowPictures::printBookPixmap(printSize));
    m_label1 = new ClickLabel(QStringLiteral("Print Book"), m_picPrint);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setFont(arialFont(15.75, true));
    m_label1->setAlignment(Qt::AlignCenter);
    QPalette ink = m_label1->palette();
    ink.setColor(QPalette::WindowText, QColor(0x1d, 0x3c, 0x70));
    m_label1->setPalette(ink);
    m_label1->setGeometry(0, printSize.height() - twipsToPixelsY(520), printSize.width(), twipsToPixelsY(440));
    m_label1->setCursor(Qt::PointingHandCursor);
    connect(m_picPrint, &ClickLabel::clicked, this, [this] { showTool(Tool::BookletOptions); });
    connect(m_label1, &ClickLabel::clicked, this, [this] { showTool(Tool::BookletOptions); });
    grid->addWidget(m_panLeft, 1, 0);

    // Client area: the record screens over the background picture or colour.
    m_mdi = new QMdiArea(centre);
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    m_mdi->setFrameShape(QFrame::NoFrame);
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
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
    m_statusBar1->setFixedHeight(twipsToPixelsY(345) + 2);
    m_statusBar1->installEventFilter(this);

    auto sunken = [](QLabel* l) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setAlignment(Qt::AlignCenter);
    };
    m_lblDate = new QLabel(m_statusBar1);
    m_lblDate->setObjectName(QStringLiteral("lblDate"));
    m_lblDate->setAccessibleName(QStringLiteral("Date"));
    sunken(m_lblDate);
    m_lblTime = new ClickLabel(m_statusBar1);
    m_lblTime->setObjectName(QStringLiteral("lblTime"));
    m_lblTime->setAccessibleName(QStringLiteral("Time"));
    m_lblTime->setCursor(Qt::PointingHandCursor);
    sunken(m_lblTime);
    connect(m_lblTime, &ClickLabel::clicked, this, &MainWindow::EditDateTime);

    m_panInfo = new ClickLabel(QStringLiteral("  Click to View Messages"), m_statusBar1);
    m_panInfo->setObjectName(QStringLiteral("panInfo"));
    m_panInfo->setToolTip(QStringLiteral("Click to View Messages"));
    m_panInfo->setAccessibleName(QStringLiteral("Click to View Messages"));
    m_panInfo->setFrameShape(QFrame::Panel);
    m_panInfo->setFrameShadow(QFrame::Sunken);
    m_panInfo->setCursor(Qt::PointingHandCursor);
    Look::setTextColour(m_panInfo, QColor(0x55, 0x5f, 0x70));
    // While a backup is due the messages line reminds of it, and a click starts the backup.
    connect(m_panInfo, &ClickLabel::clicked, this, [this] {
        if (m_fileCommands && m_fileCommands->reminderShown())
            m_fileCommands->backUp();
        else
            showHints();
    });

    m_cmdJotter = smallButton(m_statusBar1, "cmdJotter", " Display Jotter ");
    m_cmdCalculator = smallButton(m_statusBar1, "cmdCalculator", " Calculator ");
    m_cmdListColour = smallButton(m_statusBar1, "cmdListColour", " List Background Picture ");
    m_cmdBackground = smallButton(m_statusBar1, "cmdBackground", " Background Picture ");
    m_cmdFileBackup = smallButton(m_statusBar1, "cmdFileBackup", " File Backup Reminders ");
    m_cmdMenu = smallButton(m_statusBar1, "cmdMenu", " Prompt Menu ");
    connect(m_cmdJotter, &QToolButton::clicked, this, [this] {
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
    if (auto* grid = qobject_cast<QGridLayout*>(holder->layout()))
        grid->addWidget(m_statusBar1, 2, 0, 1, 2);
}

void MainWindow::registerTools()
{
    // Every tool window of the frame, wired in this one place. A tool whose window is not there
    // yet keeps empty entries: its menu item, button or picture is shown and does nothing.
    for (Tool t :
         { Tool::BookletOptions, Tool::Calculator, Tool::Calendar, Tool::Jotter, Tool::Setup, Tool::Navigator })
        m_tools[t] = ToolEntry {};
#ifdef OSTREL_HAVE_TOOL_WINDOWS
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
#endif
#ifdef OSTREL_HAVE_BOOKLET_OPTIONS
    Print::BookletInfoWindow = [] { ::ShowInfoWindow(); };
    m_tools[Tool::BookletOptions] = ToolEntry { [this] { Print::showBookletOptions(this); },
                                                [this] {
                                                    for (auto* w : findChildren<Print::PrintOptionsWindow*>())
                                                        w->close();
                                                },
                                                [this] {
                                                    for (auto* w : findChildren<Print::PrintOptionsWindow*>())
                                                        if (w->isVisible())
                                                            return true;
                                                    return false;
                                                } };
#endif
    m_tools[Tool::Setup] = ToolEntry { [this] { showSetup(this); }, {}, {} };
    m_tools[Tool::Navigator]
        = ToolEntry { [this] { showNavigator(this); }, [] { closeNavigator(); }, [] { return navigatorVisible(); } };
}

// ---- Tools ----------------------------------------------------------------------------------

void MainWindow::setTool(Tool tool, ToolEntry entry)
{
    m_tools[tool] = std::move(entry);
}

void MainWindow::showTool(Tool tool)
{
    const auto it = m_tools.find(tool);
    if (it != m_tools.end() && it->second.show)
        it->second.show();
}

void MainWindow::closeTool(Tool tool)
{
    const auto it = m_tools.find(tool);
    if (it != m_tools.end() && it->second.close)
        it->second.close();
}

bool MainWindow::toolVisible(Tool tool) const
{
    const auto it = m_tools.find(tool);
    return it != m_tools.end() && it->second.isVisible && it->second.isVisible();
}

// ---- Start-up ----------------------------------------------------------------------------------

void MainWindow::setSplash(QWidget* splash)
{
    m_splash = splash;
}

void MainWindow::showAtStart()
{
    const QString screen = readSetting(QStringLiteral("Screen"), QStringLiteral("2")).trimmed();
    bool ok = false;
    const double value = screen.toDouble(&ok);
    if (ok && value == 2)
        setWindowState(windowState() | Qt::WindowMaximized);
    if (m_splash) {
        m_splash->close();
        m_splash = nullptr;
    }
    show();
    QCoreApplication::processEvents();
    DisplayCaption();
    m_fileCommands->checkReminder();
}

// ---- Record screens --------------------------------------------------------------------------

void MainWindow::setScreenFactory(ScreenFactory factory)
{
    m_screenFactory = std::move(factory);
}

void MainWindow::selectCategory(const QString& selectionWord)
{
    Ostrel::CurrentSelection = selectionWord;
    OpenSelection();
}

QMdiSubWindow* MainWindow::recordScreen(const QString& selectionWord) const
{
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        if (sub->property(SelectionProperty).toString() == selectionWord)
            return sub;
    return nullptr;
}

QList<QMdiSubWindow*> MainWindow::recordScreens() const
{
    QList<QMdiSubWindow*> list;
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        if (!sub->property(SelectionProperty).toString().isEmpty())
            list.append(sub);
    return list;
}

bool MainWindow::closeRecordScreen(QMdiSubWindow* sub)
{
    QPointer<QMdiSubWindow> guard(sub);
    // Closing runs the screen's own close handling (saving its edits); a screen that refuses to
    // close (its edits could not be saved and the user keeps them) stays open.
    if (!sub->close())
        return false;
    if (guard)
        delete guard.data();
    return true;
}

void MainWindow::OpenSelection()
{
    DisplayCaption();
    if (Ostrel::CurrentSelection == QLatin1String("Info")) {
        ShowInfoWindow();
        return;
    }
    for (const char* word : ScreenCloseOrder)
        if (QMdiSubWindow* sub = recordScreen(QString::fromLatin1(word)))
            if (!closeRecordScreen(sub)) {
                // The open screen keeps its unsaved edits on view, and stays the selection.
                Ostrel::CurrentSelection = QString::fromLatin1(word);
                DisplayCaption();
                return;
            }
    QCoreApplication::processEvents();

    // A closing screen may have cleared the selection.
    const QString word = Ostrel::CurrentSelection;
    if (isScreenWord(word) && m_screenFactory) {
        if (QWidget* screen = m_screenFactory(word)) {
            QMdiSubWindow* sub = m_mdi->addSubWindow(screen);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->setProperty(SelectionProperty, word);
            sub->setWindowIcon(MainWindowPictures::categoryIcon(word));
            QLabel* label = m_lblCategory;
            connect(sub, &QObject::destroyed, label, [label] { label->setText(QStringLiteral("Ostrel")); });
            sub->showMaximized();
            sub->setFocus();
        }
    }
    m_lblCategory->setText(frameCaption());
}

bool MainWindow::closeRecordScreens()
{
    for (const char* word : ScreenCloseOrder)
        if (QMdiSubWindow* sub = recordScreen(QString::fromLatin1(word)))
            if (!closeRecordScreen(sub))
                return false;
    return true;
}

bool MainWindow::saveRecordScreens()
{
    for (const char* word : ScreenCloseOrder)
        if (QMdiSubWindow* sub = recordScreen(QString::fromLatin1(word))) {
            QString failure;
            if (!saveRecordScreen(sub->widget(), &failure)) {
                m_mdi->setActiveSubWindow(sub);
                tell(QStringLiteral("The changes on the %1 screen could not be saved; they are still in its fields.\n\n%2")
                         .arg(sub->windowTitle(), failure),
                     PromptIcon::Exclamation);
                return false;
            }
        }
    return true;
}

QWidget* MainWindow::openRecordScreen(const QString& selectionWord)
{
    if (QMdiSubWindow* sub = recordScreen(selectionWord)) {
        m_mdi->setActiveSubWindow(sub);
        return sub->widget();
    }
    selectCategory(selectionWord);
    QMdiSubWindow* sub = recordScreen(selectionWord);
    return sub ? sub->widget() : nullptr;
}

QString MainWindow::frameCaption() const
{
    const QString caption = productCaption();
    if (QMdiSubWindow* sub = m_mdi->activeSubWindow(); sub && sub->isMaximized() && !sub->windowTitle().isEmpty())
        return caption + QStringLiteral(" - [") + sub->windowTitle() + QLatin1Char(']');
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        if (sub->isMaximized() && !sub->windowTitle().isEmpty())
            return caption + QStringLiteral(" - [") + sub->windowTitle() + QLatin1Char(']');
    return caption;
}

QString MainWindow::categoryCaption() const
{
    return m_lblCategory->text();
}

// ---- Frame ----------------------------------------------------------------------------------

void MainWindow::DisplayCaption()
{
    setWindowTitle(productCaption());
}

void MainWindow::ScrollMessages()
{
    // The messages panel keeps a still caption.
}

void MainWindow::ShowInfoWindow()
{
    ::ShowInfoWindow();
}

void MainWindow::showHints()
{
    HintsWindow hints(this);
    hints.exec();
}

void MainWindow::EditDateTime()
{
    const QStringList command = dateTimeSettingsCommand();
    if (!command.isEmpty())
        QProcess::startDetached(command.first(), command.mid(1));
}

void MainWindow::startWordProcessor()
{
    const QStringList command = wordProcessorCommand();
    if (!command.isEmpty())
        QProcess::startDetached(command.first(), command.mid(1));
}

QWidget* MainWindow::leftPanel() const
{
    return m_panLeft;
}

// ---- Clock and thumbnail ------------------------------------------------------------------------

void MainWindow::PositionClock()
{
    const int size = twipsToPixelsX(2000);
    m_picClock->setGeometry((m_panLeft->width() - size) / 2, twipsToPixelsY(100), size, twipsToPixelsY(2000));
    QPalette pal = m_picClock->palette();
    pal.setColor(QPalette::Window, m_panLeft->palette().color(QPalette::Window));
    m_picClock->setPalette(pal);
    m_picClock->setVisible(true);
    DrawClockFace();
}

void MainWindow::DrawClockFace()
{
    m_picClock->drawClockFace();
    tick();
    repaintToolbar();
}

void MainWindow::DrawCalendarThumbnail()
{
    const int w = twipsToPixelsX(2300);
    const int h = twipsToPixelsY(2000);
    m_picCalendar->setGeometry((m_panLeft->width() - w) / 2, m_picClock->geometry().bottom() + 1 + twipsToPixelsY(100),
                               w, h);
    QPalette pal = m_picCalendar->palette();
    pal.setColor(QPalette::Window, m_panLeft->palette().color(QPalette::Window));
    m_picCalendar->setPalette(pal);
    m_cmdCalendar->move(twipsToPixelsX(20), h - m_cmdCalendar->height() - twipsToPixelsY(20));
    m_picCalendar->update();
}

void MainWindow::thumbnailReleased(Qt::MouseButton button, const QPointF& twips)
{
    Ostrel::CalendarDate = thumbnailClick(Ostrel::CalendarDate, QDate::currentDate(), button == Qt::RightButton,
                                          twips.x(), twips.y(), m_picCalendar->scaleWidth());
    DrawCalendarThumbnail();
}

void MainWindow::tick()
{
    const QTime now = QTime::currentTime();
    m_picClock->setHands(clockHandAngles(now), amPmText(now));
    m_lblTime->setText(timeLabelText(now));
}

bool MainWindow::clockRunning() const
{
    return m_timer4->isActive();
}

// ---- Background ----------------------------------------------------------------------------

void MainWindow::setBackColour(const QColor& colour)
{
    m_backColour = colour;
    m_mdi->setBackground(colour);
    repaintToolbar();
}

bool MainWindow::showBackgroundPicture(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    const QPixmap original(path);
    if (original.isNull())
        return false;
    const QSize area = m_mdi->viewport()->size().expandedTo(QSize(1, 1));
    m_mdi->setBackground(QBrush(original.scaled(area, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    m_mdi->viewport()->update();
    m_hasPicture = true;
    return true;
}

void MainWindow::applyBackground()
{
    const QString path = readSetting(QStringLiteral("BackgroundPicture"), QString());
    if (showBackgroundPicture(path))
        return;
    m_hasPicture = false;
    setBackColour(colourFromLong(readSetting(QStringLiteral("BackColour"), QStringLiteral("16777215")).toLongLong()));
}

void MainWindow::nextBackground()
{
    m_backgroundNumber = nextBackgroundNumber(m_backgroundNumber);
    const QString path = defaultBackgroundPath(m_backgroundNumber);
    if (!showBackgroundPicture(path)) {
        // No number, or a missing file: the stored colour and no picture.
        m_hasPicture = false;
        setBackColour(
            colourFromLong(readSetting(QStringLiteral("BackColour"), QStringLiteral("16777215")).toLongLong()));
    }
    writeSetting(QStringLiteral("BackgroundPicture"), path);
    DrawCalendarThumbnail();
    repaintToolbar();
    DrawClockFace();
}

void MainWindow::chooseBackgroundColour()
{
    const std::optional<QColor> chosen = chooseColour ? chooseColour(m_backColour, this) : std::nullopt;
    if (!chosen || !chosen->isValid())
        return;
    m_backColour = *chosen;
    if (!m_hasPicture)
        m_mdi->setBackground(*chosen);
    repaintToolbar();
    writeSetting(QStringLiteral("BackColour"), QString::number(colourToLong(*chosen)));
}

void MainWindow::repaintToolbar()
{
    // The window's background colour shows behind the category buttons.
    const QColor c = m_backColour;
    const QColor edge = c.lightness() > 128 ? c.darker(115) : c.lighter(130);
    const QColor text = c.lightness() > 128 ? QColor(0x1a, 0x1f, 0x2b) : QColor(0xf4, 0xf6, 0xfa);
    m_TB2->setStyleSheet(QStringLiteral("QToolBar#TB2 { background: %1; border: none; border-bottom: 1px solid %2;"
                                        " spacing: 2px; padding: 2px 4px; }"
                                        " QToolBar#TB2 QToolButton { color: %3; padding: 2px 6px; }")
                             .arg(c.name(), edge.name(), text.name()));
    m_TB2->update();
}

// ---- Layout ----------------------------------------------------------------------------------

void MainWindow::layoutWindow()
{
    if (isMinimized()) {
        m_timer4->stop();
        closeTool(Tool::Navigator);
        return;
    }
    if (!m_timer4->isActive())
        m_timer4->start();
    applyBackground();
    m_lblCategory->setGeometry(m_picture1->rect());
    DrawCalendarThumbnail();
    repaintToolbar();
    PositionClock();
    layoutBottomBar();
    layoutLeftPanel();
}

void MainWindow::layoutLeftPanel()
{
    m_picPrint->move((m_panLeft->width() - m_picPrint->width()) / 2,
                     m_picCalendar->geometry().bottom() + 1 + twipsToPixelsY(200));
}

void MainWindow::layoutBottomBar()
{
    const int barH = m_statusBar1->height();
    const int gap = twipsToPixelsX(40);
    // At least the classic widths, wider when the date pattern or the font needs it.
    auto fit = [](QLabel* label, int twips) {
        return std::max(twipsToPixelsX(twips), label->fontMetrics().horizontalAdvance(label->text()) + 12);
    };
    m_lblDate->setGeometry(gap, 1, fit(m_lblDate, 1035), barH - 2);
    m_lblTime->setGeometry(
        m_lblDate->geometry().right() + 1 + gap, 1,
        std::max(fit(m_lblTime, 795), m_lblTime->fontMetrics().horizontalAdvance(QStringLiteral("00:00 PM")) + 12),
        barH - 2);
    const int buttonTop = (barH - m_cmdMenu->height()) / 2;
    int left = m_statusBar1->width() - m_cmdMenu->width() - twipsToPixelsX(200);
    m_cmdMenu->move(left, buttonTop);
    for (QToolButton* b : { m_cmdFileBackup, m_cmdBackground, m_cmdListColour, m_cmdCalculator, m_cmdJotter }) {
        left -= b->width();
        b->move(left, buttonTop);
    }
    const int panelLeft = m_lblTime->geometry().right() + 1 + gap;
    m_panInfo->setGeometry(panelLeft, 1, std::max(0, m_cmdJotter->x() - twipsToPixelsX(200) - panelLeft), barH - 2);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == m_picture1) {
            static_cast<QLabel*>(m_picture1)->setPixmap(MainWindowPictures::bannerPixmap(m_picture1->size()));
            m_lblCategory->setGeometry(m_picture1->rect());
        } else if (watched == m_statusBar1) {
            layoutBottomBar();
        } else if (watched == m_panLeft) {
            PositionClock();
            DrawCalendarThumbnail();
            layoutLeftPanel();
        } else if (watched == m_mdi->viewport() && m_hasPicture) {
            applyBackground();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        closeTool(Tool::Calendar);
        closeTool(Tool::Calculator);
        layoutWindow();
    }
    return QMainWindow::event(event);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    layoutWindow();
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        layoutWindow();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    closeTool(Tool::Navigator);
    bool closed = true;
    if (QMdiSubWindow* sub = recordScreen(QStringLiteral("QuickReference")))
        closed = closeRecordScreen(sub) && closed;
    if (QMdiSubWindow* sub = recordScreen(QStringLiteral("DatesByMonth")))
        closed = closeRecordScreen(sub) && closed;
    closeTool(Tool::Calculator);
    closeTool(Tool::Calendar);
    // Every other open window closes too, so each record screen saves its edits and the notes
    // are written back.
    for (QMdiSubWindow* sub : recordScreens())
        closed = closeRecordScreen(sub) && closed;
    if (!closed) {
        // A screen whose edits could not be saved, kept open by the user: the program stays running.
        event->ignore();
        return;
    }
    closeTool(Tool::Jotter);
    if (toolVisible(Tool::Jotter)) {
        event->ignore(); // a note that could not be saved, kept on view by the user
        return;
    }
    closeTool(Tool::BookletOptions);
    for (QWidget* child : findChildren<InfoWindow*>())
        if (!child->close()) {
            event->ignore(); // notes that could not be saved, kept on view by the user
            return;
        }
    event->accept();
}
