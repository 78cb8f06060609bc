// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Valid as of": while the booklet is recorded, the records each page shows are noted, and the page's footer
// gives the date of the newest change among them; the cover gives the newest change in the whole book. A
// record printed over several pages (the Auto record) counts on each of them.

#include <QDateTime>
#include <QString>

class QSqlQuery;

namespace Print::ValidAsOf {

// Reads when each record of the book last changed; until end() the footers say it.
void begin(const QString& dataPath);
void end();
bool active();

// The record at the query's current row is being printed (its table is the one the query reads).
void record(const QSqlQuery& query);
// It is printed whole: the next page does not show it.
void recordDone();
// The newest change on the page now ending (null when none is known); the next page starts with the record
// still being printed.
QDateTime takePage();
// The newest change in the book (deletions included).
QDateTime newest();

// "Valid as of 13/12/2026" in the screens' date pattern (the local day of `when`).
QString text(const QDateTime& when);

} // namespace Print::ValidAsOf
