// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The month drawing of the main window's thumbnail (and of any other small month picture).

#include <QColor>
#include <QDate>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;

// The 42 cells of a month grid, Sunday first: the cell at (weekday of the first day) + n - 1,
// counted from 1, holds the number n; the others are empty. Index 0 here is cell 1.
QStringList monthCells(const QDate& month);

// One text of the drawing, placed by its top-left corner in twips inside the box.
struct MonthText {
    QString text;
    QPointF topLeft;
    QFont font;
    QColor colour;
};

// Everything DrawMonth puts into a box of `box` twips for the month of `month`, starting at the
// horizontal position `left`: title, weekday letters, the day numbers (today's in blue bold when
// the month is the current one) and the previous/next arrows at the bottom right.
QList<MonthText> monthLayout(const QDate& month, const QDate& today, int left, const QSizeF& box);

// The row offsets of the six week rows below the weekday letters, in twips.
inline constexpr int MonthRowOffsets[6] = { 0, 190, 380, 560, 740, 920 };
inline constexpr int MonthColumnStep = 235;

// Draws the month of Ostrel::CalendarDate with the painter (in pixels) into a box of `box` twips.
void DrawMonth(QPainter& painter, const QSizeF& box, int left);

// Draws laid-out texts (twips converted to the painter's pixels).
void drawMonthTexts(QPainter& painter, const QList<MonthText>& texts);
