// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawn controls of the main window's left panel and bottom bar.

#include "MainWindowLogic.h"

#include <QLabel>
#include <QPixmap>
#include <QWidget>

// The analogue clock (picClock): the dial is drawn once into a kept picture; each tick only draws
// the hands and the AM/PM text over it.
class ClockFace : public QWidget {
    Q_OBJECT

public:
    explicit ClockFace(QWidget* parent = nullptr);

    // DrawClockFace: draws the kept dial at the current size, background colour and font; the dial already
    // drawn for those is kept (a call while drawing is ignored).
    void drawClockFace();
    // Hands at these angles with the AM/PM text; returns false when the second hand has not moved.
    bool setHands(const MainWindowLogic::HandAngles& angles, const QString& amPm);
    // Forces the hands to be drawn at the next tick.
    void forgetHands() { m_lastSecondAngle = -1; }

    QPointF centre() const { return m_centre; }
    const MainWindowLogic::HandAngles& hands() const { return m_angles; }
    int dialDrawCount() const { return m_dialDraws; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPixmap m_dial;
    QColor m_dialBackground;
    QFont m_dialFont;
    QPointF m_centre;
    MainWindowLogic::HandAngles m_angles;
    QString m_amPm;
    double m_lastSecondAngle = -1;
    bool m_handsSet = false;
    bool m_drawing = false;
    int m_dialDraws = 0;
};

// The month thumbnail (picCalendar): the month of Ostrel::CalendarDate, drawn with DrawMonth.
class MonthThumbnail : public QWidget {
    Q_OBJECT

public:
    explicit MonthThumbnail(QWidget* parent = nullptr);
    // The thumbnail's scale width and height in twips.
    double scaleWidth() const;
    double scaleHeight() const;

signals:
    // A mouse button was released at (x, y) twips inside the thumbnail.
    void released(Qt::MouseButton button, QPointF twips);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A label or picture that reacts to a click (picPrint, Label1, lblTime, panInfo).
class ClickLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
