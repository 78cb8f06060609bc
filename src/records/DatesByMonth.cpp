// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatesByMonth.h"

#include "Database.h"
#include "DateText.h"
#include "Globals.h"
#include "Prompt.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace DatesByMonth {

// Months are shown in pairs that start on an odd month: June (6) gives 5, and July (7) gives 7.
int firstMonth(const QDate& today)
{
    const int m = today.month();
    return m % 2 == 0 ? m - 1 : m;
}

int nextMonth(int month)
{
    return month >= 12 ? 1 : month + 1;
}

int previousMonth(int month)
{
    return month <= 1 ? 12 : month - 1;
}

// Day 1 exists in every month, so the date is valid for any month from 1 to 12.
QString monthName(int month, int year)
{
    return DateText::format(QDate(year, month, 1), QStringLiteral("mmmm"));
}

// On any failure the two fixed occasions are still returned, and error is set when a pointer is
// given.
QStringList occasionList(const QString& dataPath, QString* error)
{
    QStringList list { QStringLiteral("Anniversary"), QStringLiteral("Birthday") };
    DbConnection conn(dataPath, DbConnection::ReadOnly);
    if (!conn.isOpen()) {
        if (error)
            *error = conn.errorText();
        return list;
    }
    // The engine compares texts without regard to case, as the list always has.
    QSqlQuery q(conn.db());
    q.setForwardOnly(true);
    // MIN picks one spelling from each case-insensitive group, so "holiday" and "Holiday" become a
    // single entry. NULL occasions drop out because the <> comparisons yield NULL.
    if (!q.exec(QStringLiteral("SELECT MIN([OCCASION]) FROM [DATES] WHERE [OCCASION] <> 'Birthday' COLLATE NOCASE "
                               "AND [OCCASION] <> 'Anniversary' COLLATE NOCASE GROUP BY [OCCASION] COLLATE NOCASE "
                               "ORDER BY [OCCASION] COLLATE NOCASE"))) {
        if (error)
            *error = q.lastError().text();
        return list;
    }
    while (q.next())
        list << (q.value(0).isNull() ? QString() : q.value(0).toString());
    return list;
}

} // namespace DatesByMonth
