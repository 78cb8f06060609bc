// SPDX-License-Identifier: GPL-3.0-or-later
// The ostrel_uid table: one row per record that has been given a UID.

#include "RecordIdentity.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace RecordIdentity {

namespace {

    // True only when sqlite_master returns a row for the bound table name; a failed query also
    // gives false.
    bool tableExists(QSqlDatabase& db)
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"));
        q.addBindValue(TableName);
        return q.exec() && q.next();
    }

    // Always returns false, so callers can write "return q.exec() || fail(q, error)".
    bool fail(const QSqlQuery& q, QString* error)
    {
        if (error)
            *error = q.lastError().text();
        return false;
    }

    // Table names are compared as the engine compares them: without regard to case.
    QString key(const QString& table) { return table.toUpper(); }

} // namespace

bool ensureTable(QSqlDatabase& db, QString* error)
{
    QSqlQuery q(db);
    // The primary key allows one UID per record of a table; the UNIQUE constraint stops two
    // records of one table from sharing a UID.
    if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS [%1] ([TBL] TEXT NOT NULL, [ID] INTEGER NOT NULL, "
                               "[UID] TEXT NOT NULL, PRIMARY KEY ([TBL], [ID]), UNIQUE ([TBL], [UID]))")
                    .arg(TableName)))
        return fail(q, error);
    return true;
}

QHash<qint64, QString> knownUids(QSqlDatabase& db, const QString& table)
{
    QHash<qint64, QString> out;
    // With no table, or on a failed query, the hash is empty; nothing is created here.
    if (!tableExists(db))
        return out;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT [ID], [UID] FROM [%1] WHERE [TBL]=?").arg(TableName));
    // The table name is uppercased both when stored and when looked up.
    q.addBindValue(key(table));
    if (q.exec())
        while (q.next())
            out.insert(q.value(0).toLongLong(), q.value(1).toString());
    return out;
}

bool uidsOf(QSqlDatabase& db, const QString& table, const QList<qint64>& ids, QHash<qint64, QString>* out,
            QString* error)
{
    if (!ensureTable(db, error))
        return false;
    *out = knownUids(db, table);
    QList<qint64> missing;
    for (qint64 id : ids)
        if (!out->contains(id))
            missing << id;
    // Nothing is written when every record already has a UID.
    if (missing.isEmpty())
        return true;
    // A transaction is committed or rolled back here only when one could be begun here; otherwise
    // the inserts run in whatever transaction the connection already has.
    const bool own = db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO [%1] ([TBL], [ID], [UID]) VALUES (?, ?, ?)").arg(TableName));
    for (qint64 id : missing) {
        const QString uid = newUid();
        q.addBindValue(key(table));
        q.addBindValue(id);
        q.addBindValue(uid);
        if (!q.exec()) {
            if (own)
                db.rollback();
            *out = knownUids(db, table);
            return fail(q, error);
        }
        out->insert(id, uid);
    }
    if (own && !db.commit()) {
        if (error)
            *error = db.lastError().text();
        db.rollback();
        *out = knownUids(db, table);
        return false;
    }
    return true;
}

qint64 recordOf(QSqlDatabase& db, const QString& table, const QString& uid)
{
    // An empty uid, or a book without the table, gives -1 at once.
    if (uid.isEmpty() || !tableExists(db))
        return -1;
    QSqlQuery q(db);
    QString bracketed = table;
    // The record table is put in brackets, so any ']' in its name is doubled.
    bracketed.replace(QLatin1Char(']'), QLatin1String("]]"));
    // The join with the record table makes a UID whose record was deleted give -1.
    q.prepare(QStringLiteral("SELECT u.[ID] FROM [%1] u JOIN [%2] r ON r.[ID] = u.[ID] WHERE u.[TBL]=? AND u.[UID]=?")
                  .arg(TableName, bracketed));
    q.addBindValue(key(table));
    q.addBindValue(uid);
    if (q.exec() && q.next())
        return q.value(0).toLongLong();
    return -1;
}

bool setUid(QSqlDatabase& db, const QString& table, qint64 id, const QString& uid, QString* error)
{
    if (!ensureTable(db, error))
        return false;
    QSqlQuery q(db);
    // REPLACE drops both the record's old UID and another record's claim on this one.
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO [%1] ([TBL], [ID], [UID]) VALUES (?, ?, ?)").arg(TableName));
    q.addBindValue(key(table));
    q.addBindValue(id);
    q.addBindValue(uid);
    return q.exec() || fail(q, error);
}

// Each call makes a new random UUID, so two calls never return the same text.
QString newUid() { return QStringLiteral("urn:uuid:") + QUuid::createUuid().toString(QUuid::WithoutBraces); }

} // namespace RecordIdentity
