// SPDX-License-Identifier: GPL-3.0-or-later
// The address book as a kind of record for the sync engine.

#include "AddressSync.h"

#include "ImportStores.h"
#include "RecordExport.h"
#include "VCard.h"

#include <QCoreApplication>
#include <QDateTime>

using namespace ContactImport::detail;

namespace {

// The nine columns in the order fieldsOf reads them and rowOfFields, toServer and markedAsConflict
// index them. readAll selects [ID] before them, so their fields start at 1 there and at 0 in
// readOne.
const QString Columns = QStringLiteral("[NAME], [EMAIL], [HOMEPHONE], [WORKPHONE], [CELLPHONE], [FAX], [ADDRESS], "
                                       "[OTHER], [PRINT]");

// Fields: NAME, EMAIL, HOMEPHONE, WORKPHONE, CELLPHONE, FAX, ADDRESS, OTHER, PRINT ("1" or "0").
QStringList fieldsOf(const QSqlQuery& q, int first)
{
    // The first eight columns are taken as text. PRINT is turned into "1" or "0", so any nonzero
    // stored value, say 5, reads as "1" and every field list has the same form.
    QStringList f;
    for (int i = 0; i < 8; ++i)
        f << q.value(first + i).toString();
    f << (q.value(first + 8).toLongLong() != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    return f;
}

// Turns a field list back into the row the inserter takes. QStringList::value gives an empty
// string past the end, so a short list yields empty fields. inBook is true for anything but "0",
// including a missing ninth field.
AddressRow rowOfFields(const QStringList& f)
{
    AddressRow row;
    row.name = f.value(0);
    row.email = f.value(1);
    row.homePhone = f.value(2);
    row.workPhone = f.value(3);
    row.cellPhone = f.value(4);
    row.fax = f.value(5);
    row.address = f.value(6);
    row.other = f.value(7);
    row.inBook = f.value(8) != QLatin1String("0");
    return row;
}

// The ADDRESS table described to syncRecords. Every field list it hands out or takes is the
// nine-string list of Columns.
class AddressKind : public RecordKind {
public:
    QString table() const override { return QStringLiteral("ADDRESS"); }
    QString plural() const override { return QCoreApplication::translate("RecordSync", "addresses"); }
    QByteArray contentType() const override { return "text/vcard; charset=utf-8"; }
    QString extension() const override { return QStringLiteral(".vcf"); }
    bool calendar() const override { return false; }

    bool prepare(QSqlDatabase& db, QString* error) override
    {
        // The inserter works on a connection of its own kind; this one shares the book's.
        m_db = &db;
        // The inserter is readied on the book's connection here. insert relies on this, since it
        // never uses the db it is given.
        return m_inserter.prepareOn(db, error);
    }

    bool readAll(QSqlDatabase& db, QHash<qint64, QStringList>* out, QString* error) override
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT [ID], %1 FROM [ADDRESS]").arg(Columns))) {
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
        q.prepare(QStringLiteral("SELECT %1 FROM [ADDRESS] WHERE [ID]=?").arg(Columns));
        q.addBindValue(id);
        // An id with no row, or a failed query, gives an empty list.
        return q.exec() && q.next() ? fieldsOf(q, 0) : QStringList();
    }

    QByteArray toServer(const QStringList& f, const QString& uid) override
    {
        // The card is filled index by index in the order of Columns. REV carries the current UTC
        // time, so two exports of unchanged fields do not give identical bytes.
        RecordExport::AddressCard card;
        card.name = f.value(0);
        card.email = f.value(1);
        card.homePhone = f.value(2);
        card.workPhone = f.value(3);
        card.cellPhone = f.value(4);
        card.fax = f.value(5);
        card.address = f.value(6);
        card.other = f.value(7);
        card.inBook = f.value(8) != QLatin1String("0");
        card.uid = uid;
        return RecordExport::addressToVCard(
            card, QStringLiteral("PRODID:-//Ostrel//Ostrel//EN"),
            QStringLiteral("REV:") + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));
    }

    // Only the first card in the data is used. A body with no card, or a card that toContact
    // reports as unnamed, is refused with false.
    bool fromServer(const QByteArray& data, QStringList* fields, QString* uid, bool* whole) override
    {
        const VCard::ParseResult parsed = VCard::parse(data);
        if (parsed.cards.isEmpty())
            return false;
        bool named = false;
        const VCard::Contact c = VCard::toContact(parsed.cards.first(), &named);
        if (!named)
            return false;
        QStringList lost;
        // rowOf runs the card through the inserter's conversion. What it reports in lost is not
        // passed on.
        const AddressRow row = rowOf(c, m_inserter, &lost);
        *fields = { row.name,      row.email, row.homePhone, row.workPhone,
                    row.cellPhone, row.fax,   row.address,   row.other,
                    row.inBook ? QStringLiteral("1") : QStringLiteral("0") };
        *uid = c.Uid;
        *whole = c.writtenByOstrel;
        return true;
    }

    bool insert(QSqlDatabase&, const QStringList& fields, qint64* id, QString* error) override
    {
        // The db argument is ignored. The inserter writes on the connection given to prepare, and
        // the new id comes from its lastId.
        if (!m_inserter.insert(rowOfFields(fields), error))
            return false;
        *id = m_inserter.lastId();
        return true;
    }

    bool update(QSqlDatabase& db, qint64 id, const QStringList& fields, bool whole, bool* changed,
                QString* error) override
    {
        return m_inserter.update(db, id, rowOfFields(fields), whole, changed, error);
    }

    // conflictNote goes in front of OTHER (index 7), with a newline when OTHER already had text.
    // fit then brings the result to what the OTHER column takes, so a long note may be cut.
    QStringList markedAsConflict(const QStringList& fields) override
    {
        QStringList f = fields;
        const QString other = conflictNote() + (f.value(7).isEmpty() ? QString() : QStringLiteral("\n") + f.value(7));
        f[7] = m_inserter.fit(QStringLiteral("OTHER"), other);
        return f;
    }

    QString nameOf(const QStringList& fields) override { return fields.value(0); }

private:
    QSqlDatabase* m_db = nullptr;
    AddressInserter m_inserter;
};

} // namespace

SyncReport syncAddresses(DavClient& client, const QString& dataPath, const QUrl& collection, bool syncCollection,
                         const std::atomic_bool* cancel, const QString& serverToken,
                         const SyncProgress& progress)
{
    // A fresh kind for each call, so its inserter and connection pointer last one sync only.
    AddressKind kind;
    return syncRecords(kind, client, dataPath, collection, syncCollection, cancel, serverToken, progress);
}
