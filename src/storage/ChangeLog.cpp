// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChangeLog.h"

#include "Database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ChangeLog {

// Each table is paired with the column copied into the log's NAME, so a deleted record still has a
// name to show; the list is built once.
const QList<Tracked>& trackedTables()
{
    static const QList<Tracked> tables {
        { "Address", "NAME" },     { "Auto", "NAME" },     { "BankCards", "COMPANYNAME" },
        { "Dates", "NAME" },       { "Emergency", "SERVICE" }, { "Family", "NAME" },
        { "Insurance", "INSURANCETYPE" }, { "Other", "NAME" }, { "Restaurant", "NAME" },
        { "Services", "SERVICE" }, { "Warranty", "NAME" },
    };
    return tables;
}

namespace {

    // An SQL expression, not a value: SQLite evaluates it in UTC at trigger time, and its
    // fixed-width text sorts in time order, which MAX and the > comparisons rely on.
    const QString Now = QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', 'now')");

    bool run(QSqlQuery& q, const QString& sql, QString* error)
    {
        if (q.exec(sql))
            return true;
        if (error)
            *error = q.lastError().text();
        return false;
    }

    bool hasTable(QSqlDatabase& db, const QString& table)
    {
        QSqlQuery q(db);
        // COLLATE NOCASE because SQLite table names match without regard to case.
        q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
        q.addBindValue(table);
        return q.exec() && q.next();
    }

} // namespace

// Every statement uses IF NOT EXISTS, so running it again changes nothing; the primary key keeps
// one log row per table and record, which the triggers upsert.
bool ensure(QSqlDatabase& db, QString* error)
{
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("CREATE TABLE IF NOT EXISTS [ostrel_changed] ([TABLENAME] TEXT NOT NULL, "
                               "[RECORDID] INTEGER NOT NULL, [ADDED] TEXT, [CHANGED] TEXT NOT NULL, "
                               "[DELETED] INTEGER NOT NULL DEFAULT 0, [NAME] TEXT, "
                               "PRIMARY KEY ([TABLENAME], [RECORDID]))"),
             error))
        return false;
    for (const Tracked& t : trackedTables()) {
        // Triggers are made only for tracked tables this database has.
        if (!hasTable(db, t.table))
            continue;
        // %1, the lower-case name, is used for the trigger names and stored as TABLENAME; %2 is
        // the table as spelled in the list.
        const QString lower = t.table.toLower();
        // Names come from the table above, never from outside.
        const QString insert = QStringLiteral(
            "CREATE TRIGGER IF NOT EXISTS [ostrel_changed_%1_added] AFTER INSERT ON [%2] BEGIN "
            "INSERT INTO [ostrel_changed] ([TABLENAME],[RECORDID],[ADDED],[CHANGED],[DELETED],[NAME]) "
            "VALUES ('%1', NEW.[ID], %4, %4, 0, NEW.[%3]) "
            "ON CONFLICT ([TABLENAME],[RECORDID]) DO UPDATE SET [ADDED] = excluded.[ADDED], "
            "[CHANGED] = excluded.[CHANGED], [DELETED] = 0, [NAME] = excluded.[NAME]; END")
                                   .arg(lower, t.table, t.nameField, Now);
        // ADDED stays NULL for a record first seen by an update, and the upsert never touches
        // ADDED, so an insert's time is kept.
        const QString update = QStringLiteral(
            "CREATE TRIGGER IF NOT EXISTS [ostrel_changed_%1_changed] AFTER UPDATE ON [%2] BEGIN "
            "INSERT INTO [ostrel_changed] ([TABLENAME],[RECORDID],[ADDED],[CHANGED],[DELETED],[NAME]) "
            "VALUES ('%1', NEW.[ID], NULL, %4, 0, NEW.[%3]) "
            "ON CONFLICT ([TABLENAME],[RECORDID]) DO UPDATE SET [CHANGED] = excluded.[CHANGED], [DELETED] = 0, "
            "[NAME] = excluded.[NAME]; END")
                                   .arg(lower, t.table, t.nameField, Now);
        const QString remove = QStringLiteral(
            "CREATE TRIGGER IF NOT EXISTS [ostrel_changed_%1_deleted] AFTER DELETE ON [%2] BEGIN "
            "INSERT INTO [ostrel_changed] ([TABLENAME],[RECORDID],[ADDED],[CHANGED],[DELETED],[NAME]) "
            "VALUES ('%1', OLD.[ID], NULL, %4, 1, OLD.[%3]) "
            "ON CONFLICT ([TABLENAME],[RECORDID]) DO UPDATE SET [CHANGED] = excluded.[CHANGED], [DELETED] = 1, "
            "[NAME] = excluded.[NAME]; END")
                                   .arg(lower, t.table, t.nameField, Now);
        if (!run(q, insert, error) || !run(q, update, error) || !run(q, remove, error))
            return false;
    }
    return true;
}

// Opens its own connection to the file for the call.
bool ensure(const QString& dataPath, QString* error)
{
    DbConnection conn(dataPath);
    if (!conn.isOpen()) {
        if (error)
            *error = conn.errorText();
        return false;
    }
    return ensure(conn.db(), error);
}

// Stored times are UTC text; an unparsable text gives an invalid QDateTime.
QDateTime fromStored(const QString& text)
{
    QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    t.setTimeSpec(Qt::UTC);
    return t;
}

QHash<QString, QDateTime> changeTimes(const QString& dataPath)
{
    QHash<QString, QDateTime> times;
    DbConnection conn(dataPath, DbConnection::ReadOnly);
    QSqlQuery q(conn.db());
    q.setForwardOnly(true);
    // If the connection failed, the query is not run and the hash comes back empty; deleted
    // records are left out.
    if (conn.isOpen() && q.exec(QStringLiteral("SELECT [TABLENAME], [RECORDID], [CHANGED] FROM [ostrel_changed] "
                                               "WHERE [DELETED] = 0")))
        while (q.next())
            times.insert(key(q.value(0).toString(), q.value(1).toLongLong()), fromStored(q.value(2).toString()));
    return times;
}

QDateTime newestChange(const QString& dataPath)
{
    DbConnection conn(dataPath, DbConnection::ReadOnly);
    QSqlQuery q(conn.db());
    // MAX over the text works because the format sorts in time order; deleted rows count too. An
    // empty log gives NULL and so an invalid time.
    if (conn.isOpen() && q.exec(QStringLiteral("SELECT MAX([CHANGED]) FROM [ostrel_changed]")) && q.next()
        && !q.value(0).isNull())
        return fromStored(q.value(0).toString());
    return {};
}

QList<Change> changesSince(const QString& dataPath, const QDateTime& since, QString* error)
{
    QList<Change> changes;
    DbConnection conn(dataPath, DbConnection::ReadOnly);
    if (!conn.isOpen()) {
        if (error)
            *error = conn.errorText();
        return changes;
    }
    // An invalid since gives an empty string, which every stored CHANGED sorts after, so the whole
    // log is returned.
    const QString from
        = since.isValid() ? since.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QStringLiteral("");
    QSqlQuery q(conn.db());
    q.prepare(QStringLiteral("SELECT [TABLENAME], [RECORDID], [ADDED], [CHANGED], [DELETED], [NAME] FROM "
                             "[ostrel_changed] WHERE [CHANGED] > ? ORDER BY [TABLENAME], [CHANGED], [RECORDID]"));
    q.addBindValue(from);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return changes;
    }
    while (q.next()) {
        const QString added = q.value(2).toString();
        // Since 10:00, a row added 10:05 and changed 10:07 is Added; one added 09:00 or with NULL
        // ADDED and changed 10:07 is Changed.
        const bool newSince = !added.isEmpty() && added > from;
        const bool deleted = q.value(4).toInt() != 0;
        if (deleted && newSince)
            continue; // came and went in between
        Change c;
        c.kind = deleted ? Change::Deleted : newSince ? Change::Added : Change::Changed;
        c.table = q.value(0).toString();
        c.id = q.value(1).toLongLong();
        c.when = fromStored(q.value(3).toString());
        c.name = q.value(5).toString();
        changes << c;
    }
    return changes;
}

} // namespace ChangeLog
