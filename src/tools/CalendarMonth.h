// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calendar window's state without the window: shown year and month, the selected day, the date
// text, and the 42 day cells with the one that stands out.

#include <QDate>
#include <QString>
#include <QStringList>

class CalendarMonth {
public:
    // How a day cell stands out: the selected day after a move (window colour, red text) or the day
    // the user clicked (dark red, button-face text).
    enum class Mark { None, Selected, Clicked };

    explicit CalendarMonth(const QDate& today = QDate::currentDate());

    // Loading: picked, then DefaultDate with today's date.
    void load();

    // DefaultDate: shows the date of `text` (read through ShortDateFormat; today when it is not a date),
    // then picked = false.
    void defaultDate(const QString& text);

    // The year and month scroll bars changed (also the lists, which set them).
    void setYear(int year);
    void setMonth(int month);
    // A click in the month list (position 0 to 11) with the year list showing `yearText`.
    void monthListClicked(int index, const QString& yearText);
    // A click in the year list.
    void yearListClicked(const QString& yearText);
    // "Today".
    void today();
    // "Find" with the text of the date box: false, after "Invalid Date", when it is not a date.
    bool find(const QString& text);
    // A click on day label 0 to 41; false when the label holds no day.
    bool dayClicked(int label);

    int year() const { return m_year; }
    int month() const { return m_month; }
    int day() const { return m_day; }
    bool picked() const { return m_picked; }
    QString dateText() const { return m_dateText; }
    // The 42 labels of the shown month (empty texts outside it) and the one that stands out.
    const QStringList& cells() const { return m_cells; }
    int markedCell() const { return m_marked; }
    Mark mark() const { return m_mark; }
    // "March 2006".
    QString title() const;
    // The English month name of the colour key: "March" for "MarchBackColour".
    static QString colourKey(int month);

    // The date of a text typed as ShortDateFormat says (single-digit days and months too); invalid when
    // the text is not a date.
    static QDate readDate(const QString& text);

    // The years the calendar shows: the year list and the year scroll bar offer the same range, and a
    // date outside it is not one the calendar can show.
    static constexpr int FirstYear = 1100;
    static constexpr int LastYear = 3000;
    static bool showable(const QDate& date)
    {
        return date.isValid() && date.year() >= FirstYear && date.year() <= LastYear;
    }

private:
    void fill();
    // The date text of a move: two-digit day (01 unless a day is picked) and month, four-digit year.
    void moveDateText();
    void setDateText(const QString& text, int year, int month);

    QDate m_today;
    int m_year = 0;
    int m_month = 1;
    int m_day = 0;
    bool m_picked = false;
    QString m_dateText;
    int m_dateYear = 0; // year and month the date text names
    int m_dateMonth = 0;
    QStringList m_cells;
    int m_marked = -1;
    Mark m_mark = Mark::None;
};
