// SPDX-License-Identifier: GPL-3.0-or-later
#include "MonthDrawing.h"

#include "Fonts.h"
#include "Globals.h"
#include "Units.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

namespace {

// Converts the font's line height from pixels to twips, so monthLayout can step y down past a line
// of that font.
double textHeightTwips(const QFont& font)
{
    return pixelsToTwipsY(QFontMetricsF(font).height());
}

// Gives the horizontal advance of `text` in twips, so the forward arrow can be kept from
// overlapping the back arrow.
double textWidthTwips(const QFont& font, const QString& text)
{
    return pixelsToTwipsX(QFontMetricsF(font).horizontalAdvance(text));
}

} // namespace

QStringList monthCells(const QDate& month)
{
    // The grid is 6 rows of 7 columns, and every cell starts as an empty string. An invalid date
    // returns all 42 cells empty.
    QStringList cells(42);
    if (!month.isValid())
        return cells;
    const QDate first(month.year(), month.month(), 1);
    // dayOfWeek gives Monday 1 to Sunday 7, and % 7 turns Sunday into 0. For a 31-day month
    // starting on a Wednesday (3), "1" lands at index 3 and "31" at index 33. The largest index
    // possible, 6 + 31 - 1 = 36, stays inside the 42 cells.
    const int offset = first.dayOfWeek() % 7; // Sunday = 0
    for (int n = 1; n <= first.daysInMonth(); ++n)
        cells[offset + n - 1] = QString::number(n);
    return cells;
}

QList<MonthText> monthLayout(const QDate& month, const QDate& today, int left, const QSizeF& box)
{
    QList<MonthText> texts;
    if (!month.isValid())
        return texts;

    // Title: full month name and year.
    QFont font = arialFont(9, true);
    // The layout starts 50 twips below the top of the box. After the title and after the weekday
    // row, y moves down by that font's height.
    double y = 50;
    const QString title
        = QLocale().monthName(month.month(), QLocale::LongFormat) + QLatin1Char(' ') + QString::number(month.year());
    texts.append({ title, QPointF(left, y), font, QColor(0, 0, 255) });
    y += textHeightTwips(font);

    // Weekday letters in red, in the user's language, the week starting on Sunday.
    font = arialFont(8, true);
    const QLocale locale;
    // standaloneDayName counts Monday as 1 through Sunday as 7, so column 0 asks for 7 to put
    // Sunday first. Each column is 235 twips to the right of the previous one.
    for (int column = 0; column < 7; ++column)
        texts.append({ locale.standaloneDayName(column == 0 ? 7 : column, QLocale::NarrowFormat),
                       QPointF(left + MonthColumnStep * column, y), font, QColor(255, 0, 0) });
    y += textHeightTwips(font);
    // The week rows hang from this y by the fixed MonthRowOffsets, not by the height of the
    // day-number font.
    const double y0 = y;

    // Day numbers; today's stands out only in the current month.
    const QStringList cells = monthCells(month);
    // The year is compared too, so the same month in another year shows no highlighted day.
    const bool currentMonth = month.year() == today.year() && month.month() == today.month();
    const QFont plain = arialFont(8, false);
    const QFont strong = arialFont(8, true);
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 7; ++column) {
            const QString& cell = cells[row * 7 + column];
            if (cell.isEmpty())
                continue;
            // The cells hold decimal text, so toInt gives back the day number to compare with
            // today's.
            const bool isToday = currentMonth && cell.toInt() == today.day();
            texts.append({ cell, QPointF(left + MonthColumnStep * column, y0 + MonthRowOffsets[row]),
                           isToday ? strong : plain, isToday ? QColor(0, 0, 255) : QColor(0, 0, 0) });
        }
    }

    // Previous and next month arrows.
    const QFont arrows = arialFont(14, false);
    const QString back = QStringLiteral("\u25C0");
    // The arrows are placed from the box's bottom-right corner (600 and 300 twips in) and ignore
    // `left`.
    const double ax = box.width() - 600;
    const double ay = box.height() - 300;
    texts.append({ back, QPointF(ax, ay), arrows, QColor(0, 0, 0) });
    // Each arrow sits in its own click zone (back: 600 to 300 twips from the right edge, forward: the last 300),
    // whatever the glyphs' widths in the font at hand.
    texts.append({ QStringLiteral("\u25B6"),
                   QPointF(std::max(ax + textWidthTwips(arrows, back), box.width() - 300), ay), arrows,
                   QColor(0, 0, 0) });
    return texts;
}

void drawMonthTexts(QPainter& painter, const QList<MonthText>& texts)
{
    // save and restore hand the painter back with the font and pen the caller had set.
    painter.save();
    for (const MonthText& t : texts) {
        painter.setFont(t.font);
        painter.setPen(t.colour);
        const QFontMetricsF metrics(t.font);
        // drawText places text by its baseline, so the font's ascent is added to make topLeft the
        // top of the text.
        const QPointF at(twipsToPixelsX(t.topLeft.x()), twipsToPixelsY(t.topLeft.y()) + metrics.ascent());
        painter.drawText(at, t.text);
    }
    painter.restore();
}

void DrawMonth(QPainter& painter, const QSizeF& box, int left)
{
    // An invalid CalendarDate falls back to the current month; "today" always comes from the
    // system date.
    const QDate month = Ostrel::CalendarDate.isValid() ? Ostrel::CalendarDate : QDate::currentDate();
    drawMonthTexts(painter, monthLayout(month, QDate::currentDate(), left, box));
}
