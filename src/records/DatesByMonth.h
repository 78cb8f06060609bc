// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Dates by Month screen's logic without windows: which month it opens on, the months' names, the
// month query, and the occasion list.

#include <QDate>
#include <QString>
#include <QStringList>

namespace DatesByMonth {

// The current month in odd months, the month before it in even ones.
int firstMonth(const QDate& today = QDate::currentDate());
int nextMonth(int month); // 12 is followed by 1
int previousMonth(int month); // 1 is preceded by 12
// The month's full name in the user's language.
QString monthName(int month, int year = QDate::currentDate().year());

// The month's records: WHERE and ORDER BY of the month query (the month number is bound).
inline const QString MonthWhere = QStringLiteral("MONTH([DATE]) = ?");
inline const QString MonthOrder = QStringLiteral("DAY([DATE]), [NAME] COLLATE NOCASE, [ID]");

// "Anniversary", "Birthday", then the table's other occasions, each once, sorted.
QStringList occasionList(const QString& dataPath, QString* error = nullptr);

} // namespace DatesByMonth
