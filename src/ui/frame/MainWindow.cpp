// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindow.h"

#include "CalculatorWindow.h"
#include "CalendarWindow.h"
#include "Expiry.h"
#include "FileCommands.h"
#include "Look.h"

#include "Globals.h"
#include "HintsWindow.h"
#include "InfoWindow.h"
#include "MainWindowLogic.h"
#include "MainWindowPictures.h"
#include "Navigator.h"
#include "ProgramFolder.h"
#include "Prompt.h"
#include "RecordScreens.h"
#include "Settings.h"
#include "Units.h"
#include "WindowFit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <QWindowStateChangeEvent>

using namespace MainWindowLogic;

namespace {

MainWindow* g_instance = nullptr;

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

    m_screenFactory = [](const QString& word) { return createRecordScreen(word); };
    setShowInfoWindowHandler([] { ::ShowInfoWindow(); });
    chooseColour = [](const QColor& initial, QWidget* parent) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(initial, parent, QString());
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    };

    buildMenus();
    buildToolbar();
    buildCentre();
    buildBottomBar();
    registerTools();
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &MainWindow::rememberActiveWindow);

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

void MainWindow::prepareAtStart()
{
    if (m_preparedAtStart)
        return;
    m_preparedAtStart = true;
    const QString screen = readSetting(QStringLiteral("Screen"), QStringLiteral("2")).trimmed();
    bool ok = false;
    const double value = screen.toDouble(&ok);
    if (ok && value == 2)
        setWindowState(windowState() | Qt::WindowMaximized);
    // One reading of what runs out serves the messages line and the desktop notice.
    checkComingUp(QDate::currentDate(), &m_comingUpAtStart);
}

void MainWindow::showAtStart()
{
    prepareAtStart();
    if (m_splash) {
        m_splash->close();
        m_splash = nullptr;
    }
    show();
    QCoreApplication::processEvents();
    DisplayCaption();
    m_fileCommands->checkReminder();
    noticeComingUp(QDate::currentDate(), &m_comingUpAtStart);
    m_comingUpAtStart.clear();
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

namespace {

// Starts the first program found for a tool; says so when there is none or it would not start.
void startToolProgram(const QStringList& command, const QString& what, const QString& suggestion)
{
    if (command.isEmpty()) {
        tell(QCoreApplication::translate("MainWindow", "No %1 was found on this computer.\n\n%2").arg(what, suggestion), PromptIcon::Information);
        return;
    }
    if (!QProcess::startDetached(command.first(), command.mid(1)))
        tell(QCoreApplication::translate("MainWindow", "The %1 \"%2\" could not be started.").arg(what, command.first()), PromptIcon::Exclamation);
}

} // namespace

void MainWindow::EditDateTime()
{
    startToolProgram(dateTimeSettingsCommand(), tr("date and time settings program"),
                     tr("The date and time are set in your desktop's own settings."));
}

void MainWindow::startWordProcessor()
{
    startToolProgram(wordProcessorCommand(), tr("word processor"),
                     tr("Install one (for example LibreOffice Writer or AbiWord) to use it from here."));
}

QWidget* MainWindow::leftPanel() const
{
    return m_panLeft;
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

void MainWindow::rememberActiveWindow()
{
    QWidget* active = QApplication::activeWindow();
    if (m_inToolDialog && active != m_toolDialog)
        m_toolDialogLeft.start();
    m_inToolDialog = false;
    if (!active || active == this)
        return;
    // A dialog, message or chooser of the calculator or the calendar: the tool it belongs to.
    QWidget* tool = nullptr;
    for (QWidget* w = active; w && !tool; w = w->parentWidget())
        if (w == CalculatorWindow::current() || w == CalendarWindow::current())
            tool = w;
    if (tool && tool != active) {
        m_inToolDialog = true;
        m_toolDialog = active;
        m_toolOfLastDialog = tool;
    }
}

void MainWindow::activated()
{
    // The window manager may hand the focus to the main window when a tool's own dialog closes, also after
    // the tool has taken it back: the focus goes back to that tool. Only the user's own activation of the
    // main window closes the tools.
    constexpr qint64 handBackMs = 1500;
    QWidget* tool = m_toolOfLastDialog.data();
    const bool handBack = tool && tool->isVisible()
        && (m_inToolDialog || (m_toolDialogLeft.isValid() && m_toolDialogLeft.elapsed() < handBackMs));
    m_inToolDialog = false;
    m_toolDialogLeft.invalidate();
    if (handBack) {
        QTimer::singleShot(0, tool, [tool] {
            tool->raise();
            tool->activateWindow();
        });
        return;
    }
    m_toolOfLastDialog = nullptr;
    closeTool(Tool::Calendar);
    closeTool(Tool::Calculator);
}

bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        activated();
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
