// SPDX-License-Identifier: GPL-3.0-or-later
// The dates as a kind of record for the sync engine.

#include "DateSync.h"

#include "DateEvents.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Fields: DATE (yyyy-MM-dd), NAME, OCCASION.
QStringList fieldsOf(const QSqlQuery& q, int first)
{
    // DATE is cut to its first ten characters, so a stored "yyyy-MM-dd hh:mm:ss" value reads as
    // "yyyy-MM-dd". Fields that differ only in a time part then compare equal.
    return { q.value(first).toString().left(10), q.value(first + 1).toString(), q.value(first + 2).toString() };
}

class DatesKind : public RecordKind {
public:
    // The flag is kept for toServer. It decides whether occasions that are not yearly by
    // themselves are still sent as yearly events.
    explicit DatesKind(bool othersYearly) : m_othersYearly(othersYearly) { }
    QString table() const override { return QStringLiteral("DATES"); }
    QString plural() const override { return QCoreApplication::translate("RecordSync", "dates"); }
    QByteArray contentType() const override { return "text/calendar; charset=utf-8"; }
    QString extension() const override { return QStringLiteral(".ics"); }
    bool calendar() const override { return true; }
    // Nothing to set up: the dates are written with plain queries on the connection given.
    bool prepare(QSqlDatabase&, QString*) override { return true; }

    bool readAll(QSqlDatabase& db, QHash<qint64, QStringList>* out, QString* error) override
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT [ID], [DATE], [NAME], [OCCASION] FROM [DATES]"))) {
            *error = q.lastError().text();
            return false;
        }
        while (q.next())
            out->insert(q.value(0).toLongLong(), fieldsOf(q, 1));
        return true;
    }

    QStringList readOne(QSqlDatabase& db, qint64 id) override
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT [DATE], [NAME], [OCCASION] FROM [DATES] WHERE [ID]=?"));
        q.addBindValue(id);
        // An unknown id or a failed query gives an empty list.
        return q.exec() && q.next() ? fieldsOf(q, 0) : QStringList();
    }

    QByteArray toServer(const QStringList& f, const QString& uid) override
    {
        DateEvents::Event e;
        // The stored date is parsed as ISO. Text that does not parse gives an invalid QDate, which
        // is passed on to toICalendar as it is.
        e.date = QDate::fromString(f.value(0), Qt::ISODate);
        e.name = f.value(1);
        e.occasion = f.value(2);
        e.uid = uid;
        e.yearly = DateEvents::yearlyOccasion(e.occasion, m_othersYearly);
        return DateEvents::toICalendar(e);
    }

    // A body that fromICalendar does not accept is refused. Name and occasion are cut to 100
    // characters, so an event from another client always fits the columns.
    bool fromServer(const QByteArray& data, QStringList* fields, QString* uid, bool* whole) override
    {
        DateEvents::Event e;
        if (!DateEvents::fromICalendar(data, &e))
            return false;
        *fields = { e.date.toString(Qt::ISODate), e.name.left(100), e.occasion.left(100) };
        *uid = e.uid;
        *whole = true; // an event tells every field of a date
        return true;
    }

    bool insert(QSqlDatabase& db, const QStringList& f, qint64* id, QString* error) override
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO [DATES] ([DATE], [NAME], [OCCASION]) VALUES (?, ?, ?)"));
        // Values are bound in list order, so the list must be DATE, NAME, OCCASION, exactly three.
        for (const QString& v : f)
            q.addBindValue(v);
        if (!q.exec()) {
            *error = q.lastError().text();
            return false;
        }
        *id = q.lastInsertId().toLongLong();
        return true;
    }

    bool update(QSqlDatabase& db, qint64 id, const QStringList& f, bool, bool* changed, QString* error) override
    {
        *changed = readOne(db, id) != f;
        if (!*changed)
            return true;
        QSqlQuery q(db);
        q.prepare(QStringLiteral("UPDATE [DATES] SET [DATE]=?, [NAME]=?, [OCCASION]=? WHERE [ID]=?"));
        for (const QString& v : f)
            q.addBindValue(v);
        q.addBindValue(id);
        if (!q.exec()) {
            *error = q.lastError().text();
            return false;
        }
        return true;
    }

    QStringList markedAsConflict(const QStringList& f) override
    {
        // The mark is added to the occasion, then the result is cut to 100 characters. A
        // 95-character occasion plus the 19-character mark makes 114, cut to 100, so only 5
        // characters of the mark remain.
        return { f.value(0), f.value(1), (f.value(2) + QStringLiteral(" (server's version)")).left(100) };
    }

    QString nameOf(const QStringList& f) override { return f.value(1); }

private:
    bool m_othersYearly;
};

} // namespace

SyncReport syncDates(DavClient& client, const QString& dataPath, const QUrl& collection, bool syncCollection,
                     bool otherOccasionsYearly, const std::atomic_bool* cancel, const QString& serverToken,
                         const SyncProgress& progress)
{
    // The flag is fixed for the whole sync through the kind.
    DatesKind kind(otherOccasionsYearly);
    return syncRecords(kind, client, dataPath, collection, syncCollection, cancel, serverToken, progress);
}
