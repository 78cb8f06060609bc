// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frmCalendar: one month as a grid of days with the month's picture beside it; moves by month and year,
// Today, Find, a day click, the month's colour and picture, and the export of the month as a web page.

#include "CalendarMonth.h"

#include <QLabel>
#include <QWidget>

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QToolButton;

// A day label: clicked by the mouse, or by Space and Enter when it has the focus.
class DayLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class CalendarWindow : public QWidget {
    Q_OBJECT

public:
    explicit CalendarWindow(QWidget* parent = nullptr, const QDate& today = QDate::currentDate());

    // The open calendar, or nullptr.
    static CalendarWindow* current();
    // Shows the calendar (opening it over the main window, right of its left panel, when it is not open)
    // and brings it up.
    static void showCalendar(QWidget* mainWindow, QWidget* leftPanel = nullptr);
    static void closeCalendar();

    // The window's named steps.
    void DefaultDate(const QString& dateText);
    void DisplayPicture();
    void GetFilePath();
    // Writes the shown month as "CALENDAR.HTML" and opens it; false when it could not be written.
    bool ShowBlankCalendar();
    void UpdateTitle();

    // Event handlers.
    void scrollYear_Change();
    void scrollMonth_Change();
    void cboMonth_Click();
    void cboYear_Click();
    void cmdToday_Click();
    void cmdFind_Click();
    void LBL_Date_Click(int index);
    void cmdColor_Click();

    const CalendarMonth& month() const { return m_month; }
    QString pictureFile() const;
    // The size the month's picture was last fitted to on screen.
    QSizeF fittedPictureSize() const;

    // The controls.
    QFrame* sBox = nullptr;
    QLabel* lblInfo = nullptr;
    QLabel* lblDay[7] = {};
    DayLabel* LBL_Date[42] = {};
    QScrollBar* scrollYear = nullptr;
    QScrollBar* scrollMonth = nullptr;
    QComboBox* cboYear = nullptr;
    QComboBox* cboMonth = nullptr;
    QLineEdit* txtDate = nullptr;
    QPushButton* cmdToday = nullptr;
    QPushButton* cmdFind = nullptr;
    QToolButton* cmdColor = nullptr;
    QPushButton* cmdView = nullptr;
    QLabel* picImage = nullptr;
    QLabel* lblPictureFile = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the model: cells, marks, title, lists and scroll bars.
    void render();
    void setBackColour(const QColor& colour);
    void layoutWindow();

    CalendarMonth m_month;
    QColor m_backColour;
};
