// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frmOstrel: the program's frame window. A category toolbar opens one record screen at a time as
// a maximised child; the left panel holds the clock, the month thumbnail and "Print Book"; the
// bottom bar the date, time, messages panel and small tool buttons.

#include <QElapsedTimer>
#include <QDate>
#include <QDateTime>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>

#include <functional>
#include <map>
#include <optional>

class ClickLabel;
class ClockFace;
class MonthThumbnail;
class QFrame;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QTimer;
class QToolBar;
class QToolButton;

class ComingUpWindow;
class FileCommands;
namespace Expiry {
struct Item;
}
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The main window of the run (the last one constructed and not yet destroyed).
    static MainWindow* instance();

    // ---- Start-up hand-over ----
    // The splash window to close once the main window shows.
    void setSplash(QWidget* splash);
    // Made ready to show while the splash is up: maximised when the setting "Screen" is 2 (normal
    // otherwise), laid out, with what runs out read for the messages line.
    void prepareAtStart();
    // Prepares the window unless that is done, closes the splash, shows the window, lets pending events
    // run and sets the caption.
    void showAtStart();
    // The size of the window when it is not maximised: the whole category toolbar and the widest record
    // screen, within the screen's available area.
    QSize normalSize() const;
    // The width (twips) the widest record screen (Family, with its medications and immunizations) needs.
    static constexpr int RecordScreenWidth = 15000;

    // ---- Tool windows reached from the toolbar, menus and buttons ----
    enum class Tool { BookletOptions, Calculator, Calendar, Jotter, Setup, Navigator };
    struct ToolEntry {
        std::function<void()> show; // show the window (Setup: modally)
        std::function<void()> close; // close it when it is open
        std::function<bool()> isVisible; // whether it is on screen
    };
    // Wires a tool window; until a tool is wired its entries are there and do nothing.
    void setTool(Tool tool, ToolEntry entry);
    void showTool(Tool tool);
    void closeTool(Tool tool);
    bool toolVisible(Tool tool) const;

    // ---- Record screens ----
    // Makes the record screen for a selection word (nullptr when none is built).
    using ScreenFactory = std::function<QWidget*(const QString& selectionWord)>;
    void setScreenFactory(ScreenFactory factory);

    // A toolbar click: CurrentSelection = word, then OpenSelection.
    void selectCategory(const QString& selectionWord);
    // Closes every open record screen and opens the one named by Ostrel::CurrentSelection.
    void OpenSelection();
    // Closes every record screen (each saves its edits as usual); false when one is kept open.
    bool closeRecordScreens();
    // Saves what is typed on every open record screen, keeping the screens open; false when one refused.
    bool saveRecordScreens();
    // Opens the screen of a selection word and returns it (nullptr when it did not open).
    QWidget* openRecordScreen(const QString& selectionWord);
    FileCommands* fileCommands() const { return m_fileCommands; }
    // The open record screen of a selection word, or nullptr.
    QMdiSubWindow* recordScreen(const QString& selectionWord) const;
    QList<QMdiSubWindow*> recordScreens() const;
    // Print ▸ Print This Screen: the booklet section of the screen shown, through the preview (the booklet's
    // options when no such screen is shown).
    void printShownScreen();

    // ---- Frame ----
    void DisplayCaption();
    void ScrollMessages();
    void PositionClock();
    void DrawClockFace();
    void DrawCalendarThumbnail();
    void EditDateTime();
    void ShowInfoWindow();
    // The hints window, modal.
    void showHints();

    // ---- Messages line ----
    // Puts `text` in the messages line under `key` (an empty text takes it away); several take turns every
    // few seconds. A click runs the action of the one shown; with none shown the hints window opens.
    void setMessage(const QString& key, const QString& text, std::function<void()> action = {});
    QString messageShown() const;
    void clickMessages();

    // ---- What runs out ----
    // Tools > Coming Up.
    void showComingUp();
    // Print > Changes Since the Last Booklet.
    void showChangesSinceBooklet();
    ComingUpWindow* comingUpWindow() const;
    // The messages line's word on what runs out soon and what has run out (read from the book, and kept in
    // `read` when given); true when there is something to say.
    bool checkComingUp(const QDate& today, QList<Expiry::Item>* read = nullptr);
    // The desktop notice of what runs out, when Setup allows it and the desktop has a notification service;
    // true when one was shown. Run at start-up and again on each new day while the program runs, with the
    // list checkComingUp has just read (else it is read here).
    bool noticeComingUp(const QDate& today, const QList<Expiry::Item>* known = nullptr);

    // ---- Background ----
    // cmdBackground: the next default background picture (1 to 10, then none).
    void nextBackground();
    // cmdListColour: asks for a background colour and keeps it.
    void chooseBackgroundColour();
    // Applies "BackgroundPicture" stretched over the client area, or the colour of "BackColour".
    void applyBackground();
    int backgroundNumber() const { return m_backgroundNumber; }
    bool hasBackgroundPicture() const { return m_hasPicture; }
    QColor backColour() const { return m_backColour; }
    // Colour dialog seam (nothing = cancelled).
    std::function<std::optional<QColor>(const QColor& initial, QWidget* parent)> chooseColour;

    // ---- Layout and clock ----
    // The layout of a resize (also run on activation).
    void layoutWindow();
    // Timer4: the clock's hands and the time label.
    void tick();
    bool clockRunning() const;
    // Mouse release on the month thumbnail, at (x, y) twips inside it.
    void thumbnailReleased(Qt::MouseButton button, const QPointF& twips);

    QMdiArea* mdiArea() const { return m_mdi; }
    QWidget* leftPanel() const;
    QString categoryCaption() const;
    // The frame's caption including the maximised record screen's, as the banner shows it.
    QString frameCaption() const;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildCentre();
    void buildBottomBar();
    void registerTools();
    void layoutLeftPanel();
    void layoutBottomBar();
    void repaintToolbar();
    void setBackColour(const QColor& colour);
    bool showBackgroundPicture(const QString& path);
    bool closeRecordScreen(QMdiSubWindow* sub);
    void startWordProcessor();
    // Which tool the window the user was last in belongs to, when it was a dialog of that tool.
    void rememberActiveWindow();
    // The main window became the active one: by the user (the calculator and calendar close), or back from
    // a tool's dialog (the tool is made active again).
    void activated();

    void showMessage(int index);

    struct Message {
        QString key;
        QString text;
        std::function<void()> action;
    };
    QList<Message> m_messages;
    int m_messageIndex = -1;
    QTimer* m_messageTimer = nullptr;
    QPointer<ComingUpWindow> m_comingUp;
    QTimer* m_noticeTimer = nullptr;
    QDate m_noticeDay; // the day of the last desktop notice

    std::map<Tool, ToolEntry> m_tools;
    ScreenFactory m_screenFactory;
    QPointer<QWidget> m_splash;
    bool m_preparedAtStart = false;
    QList<Expiry::Item> m_comingUpAtStart; // read while the splash was up, for the notice at the hand-over
    QPointer<QWidget> m_toolOfLastDialog; // the tool whose dialog the user was last in
    QPointer<QWidget> m_toolDialog;
    bool m_inToolDialog = false; // that dialog is the active window
    QElapsedTimer m_toolDialogLeft; // since it stopped being the active window

    QToolBar* m_TB2 = nullptr;
    QWidget* m_picture1 = nullptr;
    QLabel* m_lblCategory = nullptr;
    QFrame* m_panLeft = nullptr;
    ClockFace* m_picClock = nullptr;
    MonthThumbnail* m_picCalendar = nullptr;
    QToolButton* m_cmdCalendar = nullptr;
    ClickLabel* m_picPrint = nullptr;
    ClickLabel* m_label1 = nullptr;
    QFrame* m_statusBar1 = nullptr;
    QLabel* m_lblDate = nullptr;
    ClickLabel* m_lblTime = nullptr;
    ClickLabel* m_panInfo = nullptr;
    QToolButton* m_cmdJotter = nullptr;
    QToolButton* m_cmdCalculator = nullptr;
    QToolButton* m_cmdListColour = nullptr;
    QToolButton* m_cmdBackground = nullptr;
    QToolButton* m_cmdFileBackup = nullptr;
    QToolButton* m_cmdMenu = nullptr;
    QMdiArea* m_mdi = nullptr;
    QTimer* m_timer4 = nullptr;
    FileCommands* m_fileCommands = nullptr;

    int m_backgroundNumber = 0;
    bool m_hasPicture = false;
    QPixmap m_backgroundOriginal; // the background picture as read from m_backgroundFile
    QString m_backgroundFile;
    QDateTime m_backgroundFileTime;
    QColor m_backColour = Qt::white;
};
