// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServiceSeeding.h"

#include "Database.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

const QStringList& presetServices()
{
    // Built on the first call only. The order here is the order seedServices inserts in, so on an
    // empty table "Emergency" is added first.
    static const QStringList list {
        QStringLiteral("Emergency"),
        QStringLiteral("Accountant"),
        QStringLiteral("Air Conditioning Repair"),
        QStringLiteral("Alarm Service"),
        QStringLiteral("Attorney"),
        QStringLiteral("Bank"),
        QStringLiteral("Cable Service"),
        QStringLiteral("Dentist"),
        QStringLiteral("Doctor"),
        QStringLiteral("Gardener/Lawn Service"),
        QStringLiteral("Gas Company"),
        QStringLiteral("Dry Cleaner"),
        QStringLiteral("Electric Company"),
        QStringLiteral("Grocery Store"),
        QStringLiteral("Hair Stylist"),
        QStringLiteral("Insurance Agent"),
        QStringLiteral("Internet Service Provider"),
        QStringLiteral("Movie Theatres"),
        QStringLiteral("Nail Salon"),
        QStringLiteral("Newsagent"),
        QStringLiteral("Optometrist"),
        QStringLiteral("Orthodontist"),
        QStringLiteral("Schools"),
        QStringLiteral("Snow Plough Company"),
        QStringLiteral("Tailor/Dressmaker"),
        QStringLiteral("Telephone Company"),
        QStringLiteral("Video Rental Company"),
        QStringLiteral("VOIP Company"),
        QStringLiteral("Web Hosting"),
    };
    return list;
}

SeedResult seedServices(const QString& databasePath)
{
    SeedResult result;
    // Seeding writes, so it needs a read-write connection; if that fails, the connection's error
    // is returned with ok false and added 0.
    DbConnection conn(databasePath, DbConnection::ReadWrite);
    if (!conn.isOpen()) {
        result.error = conn.errorText();
        return result;
    }
    QSqlDatabase& db = conn.db();
    // All inserts run inside one transaction so a failure part-way can be rolled back, leaving no
    // preset added.
    if (!db.transaction()) {
        result.error = db.lastError().text();
        return result;
    }
    int added = 0;
    bool ok = true;
    {
        QSqlQuery find(db);
        QSqlQuery insert(db);
        find.setForwardOnly(true);
        // Both sides are upper-cased: the stored name by UCASE$ in SQL and the preset by toUpper
        // here, so a stored "doctor" stops "Doctor" from being added again. Both statements are
        // prepared once and re-run for each preset.
        ok = find.prepare(QStringLiteral("SELECT 1 FROM [SERVICES] WHERE UCASE$([SERVICE]) = ? LIMIT 1"))
            && insert.prepare(QStringLiteral("INSERT INTO [SERVICES] ([SERVICE]) VALUES (?)"));
        for (const QString& service : presetServices()) {
            // A failed prepare leaves ok false, so the loop ends before anything is bound.
            if (!ok)
                break;
            find.addBindValue(service.toUpper());
            if (!find.exec()) {
                ok = false;
                break;
            }
            const bool present = find.next();
            // Releases the lookup's result before the insert runs and before the same prepared
            // query is executed again.
            find.finish();
            if (present)
                continue;
            insert.addBindValue(service);
            if (!insert.exec()) {
                ok = false;
                break;
            }
            // Counts inserts only; when all 29 presets already exist, the call still succeeds with
            // added 0.
            ++added;
        }
        if (!ok) {
            // The message comes from the query that failed: the lookup's when it reports an error,
            // else the insert's, else the database's.
            result.error = (find.lastError().isValid() ? find.lastError() : insert.lastError()).text();
            if (result.error.trimmed().isEmpty())
                result.error = db.lastError().text();
        }
    }
    // Any failure, in the loop or in commit, rolls everything back. The message falls back to the
    // database error and then to a fixed translated text, so error is never blank when ok is
    // false.
    if (!ok || !db.commit()) {
        if (result.error.trimmed().isEmpty())
            result.error = db.lastError().text();
        if (result.error.trimmed().isEmpty())
            result.error = QCoreApplication::translate("ServiceSeeding", "The services could not be written to the database.");
        db.rollback();
        return result;
    }
    result.ok = true;
    result.added = added;
    return result;
}

QStringList distinctServices(const QString& databasePath, QString* error)
{
    QStringList out;
    // Opens its own read-only connection. On failure it returns an empty list and fills error only
    // if a pointer was given, so an empty result alone does not tell an error from an empty table.
    DbConnection conn(databasePath, DbConnection::ReadOnly);
    if (!conn.isOpen()) {
        if (error)
            *error = conn.errorText();
        return out;
    }
    QSqlQuery q(conn.db());
    q.setForwardOnly(true);
    // DISTINCT keeps case variants apart, and COLLATE NOCASE sorts them next to each other so the
    // loop below can merge neighbours.
    if (!q.exec(QStringLiteral("SELECT DISTINCT [SERVICE] FROM [SERVICES] ORDER BY [SERVICE] COLLATE NOCASE"))) {
        if (error)
            *error = q.lastError().text();
        return out;
    }
    // Names that differ only in case (or an empty name and a missing one) are listed once.
    while (q.next()) {
        // NULL sorts first in SQLite and a stored "" comes right after it; reading NULL as "" lets
        // the check below drop the second of the two.
        const QString name = q.value(0).isNull() ? QString(QLatin1String("")) : q.value(0).toString();
        if (out.isEmpty() || out.last().compare(name, Qt::CaseInsensitive) != 0)
            out << name;
    }
    return out;
}
