// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncState.h"

#include <QSqlError>
#include <QSqlQuery>

namespace SyncState {

namespace {

    // Runs an already prepared query; on failure it writes the driver's error text to error when a
    // pointer is given.
    bool run(QSqlQuery& q, QString* error)
    {
        if (q.exec())
            return true;
        if (error)
            *error = q.lastError().text();
        return false;
    }

} // namespace

bool ensureTables(QSqlDatabase& db, QString* error)
{
    QSqlQuery q(db);
    // IF NOT EXISTS lets this run before every sync. The primary key allows one entry per record
    // of a table, and the UNIQUE constraint allows one record per server href within a table.
    q.prepare(QStringLiteral("CREATE TABLE IF NOT EXISTS [ostrel_sync] ([TBL] TEXT NOT NULL, [ID] INTEGER NOT NULL, "
                             "[HREF] TEXT NOT NULL, [ETAG] TEXT, [UID] TEXT, [HASH] TEXT, PRIMARY KEY ([TBL], [ID]), "
                             "UNIQUE ([TBL], [HREF]))"));
    if (!run(q, error))
        return false;
    q.prepare(QStringLiteral("CREATE TABLE IF NOT EXISTS [ostrel_sync_token] ([COLLECTION] TEXT PRIMARY KEY, "
                             "[TOKEN] TEXT)"));
    return run(q, error);
}

QHash<qint64, Entry> entries(QSqlDatabase& db, const QString& table)
{
    QHash<qint64, Entry> out;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT [ID], [HREF], [ETAG], [UID], [HASH] FROM [ostrel_sync] WHERE [TBL]=?"));
    // The table name is upper-cased here and in save and remove, so callers may pass it in any
    // case.
    q.addBindValue(table.toUpper());
    // A failed query returns an empty hash, which reads the same as a table that has never been
    // synced.
    if (q.exec())
        while (q.next())
            out.insert(q.value(0).toLongLong(), { q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                                                  q.value(3).toString(), q.value(4).toString() });
    return out;
}

bool save(QSqlDatabase& db, const QString& table, const Entry& e, QString* error)
{
    QSqlQuery q(db);
    // SQLite's REPLACE deletes any row that clashes on (TBL, ID) or on (TBL, HREF) before
    // inserting, so a record moved to an href that another record held takes over that entry.
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO [ostrel_sync] ([TBL], [ID], [HREF], [ETAG], [UID], [HASH]) "
                             "VALUES (?, ?, ?, ?, ?, ?)"));
    q.addBindValue(table.toUpper());
    q.addBindValue(e.id);
    q.addBindValue(e.href);
    q.addBindValue(e.etag);
    q.addBindValue(e.uid);
    q.addBindValue(e.hash);
    return run(q, error);
}

bool remove(QSqlDatabase& db, const QString& table, qint64 id, QString* error)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM [ostrel_sync] WHERE [TBL]=? AND [ID]=?"));
    q.addBindValue(table.toUpper());
    q.addBindValue(id);
    return run(q, error);
}

QString token(QSqlDatabase& db, const QString& collection)
{
    QSqlQuery q(db);
    // The collection key is stored exactly as given, not upper-cased, so callers must pass the
    // same string every time.
    q.prepare(QStringLiteral("SELECT [TOKEN] FROM [ostrel_sync_token] WHERE [COLLECTION]=?"));
    q.addBindValue(collection);
    // An empty string means either no token was kept or the query failed.
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

bool saveToken(QSqlDatabase& db, const QString& collection, const QString& value, QString* error)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO [ostrel_sync_token] ([COLLECTION], [TOKEN]) VALUES (?, ?)"));
    q.addBindValue(collection);
    q.addBindValue(value);
    return run(q, error);
}

} // namespace SyncState
