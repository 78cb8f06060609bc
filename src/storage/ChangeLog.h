// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When each record last changed: the table "ostrel_changed" (table, record ID, the time it was added, the
// time of its last change, whether it was deleted), written by the book itself in the same transaction as
// every insert, change and delete of a record, whoever writes it (a screen, an import, a reminder). The
// upgrade and the backup keep the table as the program's own.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

class QSqlDatabase;

namespace ChangeLog {

inline constexpr const char* TableName = "ostrel_changed";

// The tables of records whose changes are kept, each with the field that names a record.
struct Tracked {
    QString table;
    QString nameField;
};
const QList<Tracked>& trackedTables();

// Makes the table and the book's rules that keep it (again after an upgrade rebuilt the tables). False, with
// `error`, when the book could not be written.
bool ensure(QSqlDatabase& db, QString* error = nullptr);
bool ensure(const QString& dataPath, QString* error = nullptr);

// Times are UTC, "YYYY-MM-DD HH:MM:SS".
QDateTime fromStored(const QString& text);

// The last change of every record of the book that has one: table (lower case) and ID to the time.
QHash<QString, QDateTime> changeTimes(const QString& dataPath);
inline QString key(const QString& table, qint64 id) { return table.toLower() + QLatin1Char('/') + QString::number(id); }
// The newest change in the whole book (deletions included); null when nothing is known.
QDateTime newestChange(const QString& dataPath);

struct Change {
    enum Kind { Added, Changed, Deleted } kind = Changed;
    QString table;
    qint64 id = -1;
    QString name; // as last written (a deleted record's as it was)
    QDateTime when;
};
// What was added, changed and deleted after `since` (all that is known when null), by table and time. A record
// added and deleted again since then is left out.
QList<Change> changesSince(const QString& dataPath, const QDateTime& since, QString* error = nullptr);

} // namespace ChangeLog
