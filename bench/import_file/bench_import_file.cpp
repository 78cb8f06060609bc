// SPDX-License-Identifier: GPL-3.0-or-later
// bench_import_file: "--import" of one file of 10,000 vCards (3.0 and 4.0, with birthdays and fields that
// go to Other) into a book already holding 10,000 addresses, no questions: the contacts, then their dates.
// Its floor: parsing the same file once and inserting the same address and date rows in one transaction,
// with no duplicate test.

#include "ContactImport.h"
#include "Database.h"
#include "Globals.h"
#include "ProgramFolder.h"
#include "Schema.h"
#include "Settings.h"
#include "VCard.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Given is picked by i % 10 and Family by i / 10 % 10, which gives 100 pairings. For example, i =
// 123 gives Dev (3) and Fox (12 % 10 = 2). Each generated name also carries i, so no two names
// repeat.
const char* const Given[] = { "Ann", "Bob", "Cara", "Dev", "Eli", "Fay", "Gus", "Hana", "Ivo", "Jo" };
const char* const Family[] = { "Lee", "Ray", "Fox", "Dunn", "Grey", "Holt", "Ives", "Marsh", "Nash", "Ortiz" };

// Fills ADDRESS with count rows through one prepared statement inside one transaction, with PRINT
// fixed at 1. These rows are named "Member …" with member…@ addresses, while the cards are named
// "Contact …" with c…@ addresses, so no card shares a name or e-mail with an existing row.
void insertExisting(const QString& path, int count)
{
    DbConnection conn(path, DbConnection::ReadWrite);
    conn.db().transaction();
    QSqlQuery q(conn.db());
    q.prepare("INSERT INTO ADDRESS (NAME, EMAIL, HOMEPHONE, ADDRESS, PRINT) VALUES (?, ?, ?, ?, 1)");
    for (int i = 0; i < count; ++i) {
        // The first arg fills %1 with i, and the two-string arg fills %2 and %3. For example, i =
        // 0 gives "Member 0 Ann Lee".
        q.addBindValue(QStringLiteral("Member %1 %2 %3").arg(i).arg(Given[i % 10], Family[i / 10 % 10]));
        q.addBindValue(QStringLiteral("member%1@mail.example").arg(i));
        q.addBindValue(QStringLiteral("555-%1").arg(i));
        // The postcode number cycles every 999 rows.
        q.addBindValue(QStringLiteral("%1 Old Road\nOldtown OT %2\nOldland").arg(i).arg(i % 999));
        q.exec();
    }
    conn.db().commit();
}

// Builds count vCards as one UTF-8 buffer. Odd i gives VERSION 3.0 and even i gives 4.0. The
// four-string arg fills %1 to %4, and the later args fill %5 (i, used several times), %6 (i % 97),
// %7 (i % 50) and %8 (BDAY). When i % 3 is nonzero, BDAY is a full ISO date: i = 1 gives
// 1941-02-02. Otherwise it has no year: i = 3 gives "--0404". Days stay in 1..28, so every month
// is valid.
QByteArray cards(int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("Contact %1 %2 %3").arg(i).arg(Given[i % 10], Family[i / 10 % 10]);
        out += QStringLiteral(
                   "BEGIN:VCARD\r\nVERSION:%1\r\nFN:%2\r\nN:%3;%4;;;\r\nEMAIL:c%5@mail.example\r\n"
                   "EMAIL:c%5@home.example\r\nTEL;TYPE=HOME:01-%5\r\nTEL;TYPE=WORK:02-%5\r\n"
                   "TEL;TYPE=CELL:07-%5\r\nADR;TYPE=HOME:;;%5 Long Street\\, Flat 2;Newtown;NS;N%6;Newland\r\n"
                   "ORG:Firm %7\r\nNOTE:Met at the %7 fair\r\nBDAY:%8\r\nEND:VCARD\r\n")
                   .arg(i % 2 ? "3.0" : "4.0", name, Family[i / 10 % 10], Given[i % 10])
                   .arg(i)
                   .arg(i % 97)
                   .arg(i % 50)
                   .arg(i % 3 ? QDate(1940 + i % 70, 1 + i % 12, 1 + i % 28).toString(Qt::ISODate)
                              : QStringLiteral("--%1%2")
                                    .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                    .arg(1 + i % 28, 2, 10, QLatin1Char('0')))
                   .toUtf8();
    }
    return out;
}

// The floor: the file parsed once, the same rows inserted in one transaction, no duplicate test.
void floorImport(const QString& dbPath, const QString& file)
{
    // The open result is not checked, and the whole file is read into memory before parsing.
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    // The file is parsed exactly once, and both the address rows and the date rows come from this
    // one result.
    const VCard::ParseResult r = VCard::parse(f.readAll());
    DbConnection conn(dbPath, DbConnection::ReadWrite);
    conn.db().transaction();
    QSqlQuery q(conn.db());
    // PRINT is bound first as 1, then the Contact fields in the column order listed.
    q.prepare(
        "INSERT INTO [ADDRESS] ([PRINT],[NAME],[EMAIL],[HOMEPHONE],[WORKPHONE],[CELLPHONE],[FAX],[OTHER],[ADDRESS]) "
        "VALUES (?,?,?,?,?,?,?,?,?)");
    QSqlQuery d(conn.db());
    d.prepare("INSERT INTO [DATES] ([OCCASION],[DATE],[NAME]) VALUES (?,?,?)");
    for (const VCard::Card& card : r.cards) {
        const VCard::Contact c = VCard::toContact(card);
        q.addBindValue(1);
        q.addBindValue(c.FileAs);
        q.addBindValue(c.Email1Address);
        q.addBindValue(c.HomeTelephoneNumber);
        q.addBindValue(c.BusinessTelephoneNumber);
        q.addBindValue(c.MobileTelephoneNumber);
        q.addBindValue(c.HomeFaxNumber);
        // Lines bound for Other are joined with newlines and cut to 250 characters.
        q.addBindValue(c.OtherLines.join(QLatin1Char('\n')).left(250));
        // Street, city, state, postcode and country are combined into the single ADDRESS text.
        q.addBindValue(ContactImport::composeAddress(c.MailingAddress, c.MailingAddressCity, c.MailingAddressState,
                                                     c.MailingAddressPostalCode, c.MailingAddressCountry));
        q.exec();
        // Each date on a card becomes a DATES row tied to the contact by its FileAs name.
        for (const VCard::CardDate& date : c.Dates) {
            d.addBindValue(date.occasion);
            // A year of 0 marks a year-less birthday such as "--0404", so UnknownYear stands in
            // before the date is formatted as ISO.
            d.addBindValue(
                QDate(date.year ? date.year : ContactImport::UnknownYear, date.month, date.day).toString(Qt::ISODate));
            d.addBindValue(c.FileAs);
            d.exec();
        }
    }
    // The single commit means every address and date row lands in one transaction.
    conn.db().commit();
}

// The table name is spliced into the SQL text rather than bound, because identifiers cannot be
// bound. The function returns -1 when no row comes back.
int count(const QString& dbPath, const char* table)
{
    DbConnection conn(dbPath, DbConnection::ReadOnly);
    QSqlQuery q(conn.db());
    q.exec(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(QLatin1String(table)));
    return q.next() ? q.value(0).toInt() : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Arguments that are not numbers give 0 through atoi.
    const int contacts = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int existing = argc > 2 ? std::atoi(argv[2]) : 10000;

    // The temporary directory and every database in it are removed when tmp goes out of scope.
    QTemporaryDir tmp;
    // The program folder and the ini file point inside the temporary directory, so the run's
    // settings stay there.
    setProgramFolder(tmp.path());
    Ostrel::IniFile = programFile("OL.ini");
    const QString base = tmp.filePath("BASE.MDB");
    // BASE is built once and then copied for each of the three runs, so every run starts from the
    // same existing rows.
    createRecordsDatabase(base);
    insertExisting(base, existing);
    const QString file = tmp.filePath("contacts.vcf");
    {
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(cards(contacts));
    }

    const QString floorDb = tmp.filePath("FLOOR.MDB");
    QFile::copy(base, floorDb);
    QElapsedTimer t;
    t.start();
    floorImport(floorDb, file);
    const double floorMs = t.nsecsElapsed() / 1e6;

    // runFileImport is given no database path, so DataPath is pointed at this fresh copy before it
    // runs.
    Ostrel::DataPath = tmp.filePath("OSTREL.MDB");
    QFile::copy(base, Ostrel::DataPath);
    QStringList summaries;
    t.restart();
    const QStringList unread = ContactImport::runFileImport({ file }, true, &summaries);
    const double importMs = t.nsecsElapsed() / 1e6;

    // The two halves run apart on another copy (the dates then read the file again).
    const QString parts = tmp.filePath("PARTS.MDB");
    QFile::copy(base, parts);
    ContactImport::ImportReport contactsOnly;
    t.restart();
    // This is the same work split in two on a third copy, timed separately so the contacts and
    // dates costs can be read apart.
    ContactImport::importContactFiles(parts, { file }, contactsOnly, false);
    const double contactsMs = t.nsecsElapsed() / 1e6;
    t.restart();
    ContactImport::importContactDates(parts, { file });
    const double datesMs = t.nsecsElapsed() / 1e6;

    std::printf("existing addresses:          %d\n", existing);
    std::printf("cards in the file:           %d (%.1f MB)\n", contacts, QFileInfo(file).size() / 1e6);
    // Subtracting existing leaves only the imported addresses. DATES is printed whole because
    // insertExisting adds no dates.
    std::printf("floor: parse + 1 transaction %.1f ms (%d addresses, %d dates)\n", floorMs,
                count(floorDb, "ADDRESS") - existing, count(floorDb, "DATES"));
    std::printf("import, contacts and dates:  %.1f ms (%d addresses, %d dates, %d files unread)\n", importMs,
                count(Ostrel::DataPath, "ADDRESS") - existing, count(Ostrel::DataPath, "DATES"), int(unread.size()));
    std::printf("  contacts alone:            %.1f ms\n", contactsMs);
    std::printf("  dates alone (file re-read): %.1f ms\n", datesMs);
    // A zero floor time prints a ratio of 0 instead of dividing by zero.
    std::printf("ratio=%.2f\n", floorMs > 0 ? importMs / floorMs : 0.0);
    return 0;
}
