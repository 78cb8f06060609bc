// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalendarMonth.h"

#include "DateText.h"
#include "Globals.h"
#include "MonthDrawing.h"
#include "Prompt.h"

#include <QLocale>

namespace {

// The number is zero-padded to two places: 7 gives "07" and 12 stays "12".
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString shortDateText(const QDate& date)
{
    return DateText::format(date, Ostrel::ShortDateFormat);
}

} // namespace

// m_today is declared before m_year and m_month, so their initialisers read the date already
// checked. m_day stays 0, so the first fill marks no cell.
CalendarMonth::CalendarMonth(const QDate& today)
    : m_today(today.isValid() ? today : QDate::currentDate())
    , m_year(m_today.year())
    , m_month(m_today.month())
{
    fill();
}

void CalendarMonth::load()
{
    m_picked = true;
    defaultDate(shortDateText(m_today));
}

QDate CalendarMonth::readDate(const QString& text)
{
    return DateText::parse(text, Ostrel::ShortDateFormat, Ostrel::ShortDateFormat);
}

// A date that cannot be read, or that lies outside FirstYear to LastYear, falls back to today.
// Because m_day is set and the date text then names the shown month, fill marks that day as
// Selected.
void CalendarMonth::defaultDate(const QString& text)
{
    QDate date = readDate(text);
    if (!showable(date))
        date = m_today;
    m_year = date.year();
    m_month = date.month();
    m_day = date.day();
    setDateText(shortDateText(date), m_year, m_month);
    fill();
    m_picked = false;
}

// When a day is picked, day 5 of March 2006 gives "05-03-2006". Otherwise the day is cleared to 0,
// so the next fill marks no cell, and the text names the first of the month, "01-03-2006".
void CalendarMonth::moveDateText()
{
    if (m_picked) {
        setDateText(twoDigits(m_day) + QLatin1Char('-') + twoDigits(m_month) + QLatin1Char('-')
                        + QString::number(m_year),
                    m_year, m_month);
    } else {
        m_day = 0;
        setDateText(QStringLiteral("01-") + twoDigits(m_month) + QLatin1Char('-') + QString::number(m_year), m_year,
                    m_month);
    }
}

void CalendarMonth::setDateText(const QString& text, int year, int month)
{
    m_dateText = text;
    m_dateYear = year;
    m_dateMonth = month;
}

void CalendarMonth::setYear(int year)
{
    m_year = year;
    moveDateText();
    fill();
}

void CalendarMonth::setMonth(int month)
{
    // An out-of-range month changes nothing.
    if (month < 1 || month > 12)
        return;
    m_month = month;
    moveDateText();
    fill();
}

void CalendarMonth::monthListClicked(int index, const QString& yearText)
{
    if (index < 0 || index > 11)
        return;
    // toInt() gives 0 for text that is not a number, so such text, like any year of 0 or below,
    // keeps the shown year.
    const int year = yearText.trimmed().toInt();
    if (year > 0)
        m_year = year;
    setMonth(index + 1);
    // For an unpicked date, setMonth has already cleared the day; here day 1 is chosen instead and
    // fill runs again to mark it. A picked date keeps its day.
    if (!m_picked) {
        m_day = 1;
        setDateText(QStringLiteral("01-") + twoDigits(m_month) + QLatin1Char('-') + QString::number(m_year), m_year,
                    m_month);
        fill();
    }
}

void CalendarMonth::yearListClicked(const QString& yearText)
{
    const int year = yearText.trimmed().toInt();
    if (year < FirstYear || year > LastYear)
        return;
    setYear(year);
    // Unlike a month click, a year click sets day 1 and the first of the month even when a day was
    // picked, replacing the text setYear wrote.
    m_day = 1;
    setDateText(QStringLiteral("01-") + twoDigits(m_month) + QLatin1Char('-') + QString::number(m_year), m_year,
                m_month);
    fill();
}

void CalendarMonth::today()
{
    m_picked = true;
    defaultDate(shortDateText(m_today));
}

bool CalendarMonth::find(const QString& text)
{
    const QDate date = readDate(text);
    if (!showable(date)) {
        ask(QStringLiteral("Invalid Date"), PromptButtons::Ok);
        return false;
    }
    // Unlike defaultDate, find leaves the date picked, so later moves keep its day.
    m_picked = true;
    m_year = date.year();
    m_month = date.month();
    m_day = date.day();
    setDateText(shortDateText(date), m_year, m_month);
    fill();
    return true;
}

bool CalendarMonth::dayClicked(int label)
{
    if (label < 0 || label >= m_cells.size() || m_cells.at(label).isEmpty())
        return false;
    m_day = m_cells.at(label).toInt();
    const QString year = QString::number(m_year);
    // The parts are not padded here: day 5 of March 2006 gives "5-3-2006" when ShortDateFormat
    // starts with d, otherwise "3-5-2006". fill is not called, so the Clicked mark lasts until the
    // next move.
    if (Ostrel::ShortDateFormat.startsWith(QLatin1Char('d'), Qt::CaseInsensitive))
        setDateText(QStringLiteral("%1-%2-%3").arg(m_day).arg(m_month).arg(year), m_year, m_month);
    else
        setDateText(QStringLiteral("%1-%2-%3").arg(m_month).arg(m_day).arg(year), m_year, m_month);
    m_marked = label;
    m_mark = Mark::Clicked;
    return true;
}

void CalendarMonth::fill()
{
    m_cells = monthCells(QDate(m_year, m_month, 1));
    m_marked = -1;
    m_mark = Mark::None;
    const bool currentMonth = m_year == m_today.year() && m_month == m_today.month();
    const bool dateTextMonth = m_year == m_dateYear && m_month == m_dateMonth;
    // A day is marked only in today's month or in the month the date text names. The mark goes on
    // the first cell whose text equals the day's number, such as "7"; when no cell matches,
    // nothing is marked.
    if (m_day > 0 && (currentMonth || dateTextMonth)) {
        const int index = m_cells.indexOf(QString::number(m_day));
        if (index >= 0) {
            m_marked = index;
            m_mark = Mark::Selected;
        }
    }
}

QString CalendarMonth::title() const
{
    return QLocale().monthName(m_month, QLocale::LongFormat) + QLatin1Char(' ') + QString::number(m_year);
}

QString CalendarMonth::colourKey(int month)
{
    if (month < 1 || month > 12)
        return {};
    // The C locale keeps the key in English whatever the user's language. A month outside 1 to 12
    // gives an empty key.
    return QLocale::c().monthName(month, QLocale::LongFormat) + QStringLiteral("BackColour");
}
