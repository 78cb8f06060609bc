// SPDX-License-Identifier: GPL-3.0-or-later
// bench_import: the mail-client contact import of 10,000 vCards spread over folders into an address book
// already holding 10,000 entries, every question answered Yes, against its floor: reading and parsing
// the same files and inserting the same rows in one transaction with no duplicate test, the two timed in
// turns (Interleaved.h). Also the time from pressing the month list's print button, for a month of 5,000
// dates, to the first preview page.

#include "ContactImport.h"
#include "Database.h"
#include "DatesByMonthScreen.h"
#include "Globals.h"
#include "Interleaved.h"
#include "PeakMemory.h"
#include "Player.h"
#include "PrintDevice.h"
#include "ProgramFolder.h"
#include "Prompt.h"
#include "Recorder.h"
#include "Schema.h"
#include "Settings.h"
#include "VCard.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdio>

namespace {

// Index i % 10 picks the given name and i / 10 % 10 the family name, so names repeat every 100
// indices: i = 123 gives "Dev" and "Fox".
const char* const Given[] = { "Ann", "Bob", "Cara", "Dev", "Eli", "Fay", "Gus", "Hana", "Ivo", "Jo" };
const char* const Family[] = { "Lee", "Ray", "Fox", "Dunn", "Grey", "Holt", "Ives", "Marsh", "Nash", "Ortiz" };

void insertExisting(const QString& path, int count)
{
    DbConnection conn(path, DbConnection::ReadWrite);
    conn.db().transaction();
    QSqlQuery q(conn.db());
    q.prepare("INSERT INTO ADDRESS (NAME, EMAIL, HOMEPHONE, ADDRESS, PRINT) VALUES (?, ?, ?, ?, 1)");
    for (int i = 0; i < count; ++i) {
        q.addBindValue(
            QStringLiteral("Member %1 %2 %3").arg(i, 5, 10, QLatin1Char('0')).arg(Given[i % 10], Family[i / 10 % 10]));
        q.addBindValue(QStringLiteral("member%1@mail.example").arg(i));
        q.addBindValue(QStringLiteral("555-%1").arg(i, 5, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("%1 Old Road\nOldtown OT %2\nOldland").arg(i).arg(i % 999));
        q.exec();
    }
    conn.db().commit();
}

// Where a card goes: i % 10 == 0 puts it in the root; otherwise it goes to Book(i % 20), and into
// Group(i % 5) below that when i % 3 == 0. For example, i = 30 lands in the root, i = 7 in Book07,
// and i = 3 in Book03/Group3. Since i % 20 fixes i % 5, each Book folder gets one Group name.
void writeCards(const QString& root, int count)
{
    for (int i = 0; i < count; ++i) {
        // Twenty address books, each with five sub-folders, and some cards directly in the root.
        QString folder = root;
        if (i % 10 != 0)
            folder += QStringLiteral("/Book%1").arg(i % 20, 2, 10, QLatin1Char('0'));
        if (i % 3 == 0 && i % 10 != 0)
            folder += QStringLiteral("/Group%1").arg(i % 5);
        QDir().mkpath(folder);
        QFile f(folder + QStringLiteral("/card%1.vcf").arg(i, 5, 10, QLatin1Char('0')));
        f.open(QIODevice::WriteOnly);
        const QString name = QStringLiteral("Contact %1 %2 %3")
                                 .arg(i, 5, 10, QLatin1Char('0'))
                                 .arg(Given[i % 10], Family[i / 10 % 10]);
        // Odd indices write version 3.0 and even ones 4.0. %5 is the index in the email, phones
        // and street, the postcode is N followed by i % 97, and ORG is filled only when i % 4 ==
        // 0. The street's comma is escaped as \, inside ADR.
        f.write(QStringLiteral("BEGIN:VCARD\r\nVERSION:%1\r\nFN:%2\r\nN:%3;%4;;;\r\nEMAIL:c%5@mail.example\r\n"
                               "TEL;TYPE=HOME:01-%5\r\nTEL;TYPE=WORK:02-%5\r\nTEL;TYPE=CELL:07-%5\r\n"
                               "ADR;TYPE=HOME:;;%5 Long Street\\, Flat 2;Newtown;NS;N%6;Newland\r\n"
                               "ORG:%7\r\nEND:VCARD\r\n")
                    .arg(i % 2 ? "3.0" : "4.0", name, Family[i / 10 % 10], Given[i % 10])
                    .arg(i)
                    .arg(i % 97)
                    .arg(i % 4 == 0 ? QStringLiteral("Firm %1").arg(i % 50) : QString())
                    .toUtf8());
    }
}

// The floor: the same folders, files and rows, one transaction, no duplicate test and no questions.
int floorImport(const QString& dbPath, const QString& root)
{
    // Walks the same folder list as the import, with each folder's .vcf files in name order. Each
    // parsed card becomes one row through VCard::toContact and composeAddress. The nine bound
    // values match the nine placeholders: PRINT 1, an empty OTHER, and the home fax or else the
    // business fax.
    DbConnection conn(dbPath, DbConnection::ReadWrite);
    conn.db().transaction();
    QSqlQuery q(conn.db());
    q.prepare(
        "INSERT INTO [ADDRESS] ([PRINT],[NAME],[EMAIL],[HOMEPHONE],[WORKPHONE],[CELLPHONE],[FAX],[OTHER],[ADDRESS]) "
        "VALUES (?,?,?,?,?,?,?,?,?)");
    int added = 0;
    for (const QString& folder : ContactImport::contactFolders(root)) {
        const QFileInfoList files = QDir(folder).entryInfoList({ "*.vcf" }, QDir::Files, QDir::Name);
        for (const QFileInfo& fi : files) {
            QFile f(fi.filePath());
            f.open(QIODevice::ReadOnly);
            const VCard::ParseResult r = VCard::parse(f.readAll());
            for (const VCard::Card& card : r.cards) {
                const VCard::Contact c = VCard::toContact(card);
                q.addBindValue(1);
                q.addBindValue(c.FileAs);
                q.addBindValue(c.Email1Address);
                q.addBindValue(c.HomeTelephoneNumber);
                q.addBindValue(c.BusinessTelephoneNumber);
                q.addBindValue(c.MobileTelephoneNumber);
                q.addBindValue(c.HomeFaxNumber.isEmpty() ? c.BusinessFaxNumber : c.HomeFaxNumber);
                q.addBindValue(QString(""));
                q.addBindValue(ContactImport::composeAddress(c.HomeAddress, c.HomeAddressCity, c.HomeAddressState,
                                                             c.HomeAddressPostalCode, c.HomeAddressCountry));
                q.exec();
                ++added;
            }
        }
    }
    conn.db().commit();
    // The count is every card parsed, since no duplicate is skipped.
    return added;
}

// Returns -1 when the count query yields no row.
int addressCount(const QString& dbPath)
{
    DbConnection conn(dbPath, DbConnection::ReadOnly);
    QSqlQuery q(conn.db());
    q.exec("SELECT COUNT(*) FROM ADDRESS");
    return q.next() ? q.value(0).toInt() : -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The optional arguments are the contacts to write, the existing entries and, below, the
    // number of blocks; a non-numeric argument gives atoi's 0.
    const int contacts = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int existing = argc > 2 ? std::atoi(argv[2]) : 10000;
    const int dates = 5000;

    QTemporaryDir tmp;
    // The program folder and the working directory both point at the temporary directory, so
    // programFile places OL.ini there.
    setProgramFolder(tmp.path());
    QDir::setCurrent(tmp.path());
    Ostrel::IniFile = programFile("OL.ini");
    const QString base = tmp.filePath("BASE.MDB");
    createRecordsDatabase(base);
    insertExisting(base, existing);
    const QString root = tmp.filePath("contacts");
    writeCards(root, contacts);
    writeSetting("ContactsFolder", root);
    Ostrel::OutlookInstalled = true;
    Ostrel::CalvaroInstalled = false;

    // Warm the file cache for both runs alike.
    for (const QString& folder : ContactImport::contactFolders(root))
        for (const QFileInfo& fi : QDir(folder).entryInfoList({ "*.vcf" }, QDir::Files)) {
            QFile f(fi.filePath());
            f.open(QIODevice::ReadOnly);
            f.readAll();
        }

    // Memory first, each in a child of a process that has imported nothing yet, on copies of its own.
    const BenchMemory::Peak ourPeak = BenchMemory::ofChild([&] {
        // DataPath is set inside the child to a copy of its own; the parent sets it again before
        // the timed runs.
        Ostrel::DataPath = tmp.filePath("MEMORY.MDB");
        QFile::copy(base, Ostrel::DataPath);
        ScriptedPrompt prompt;
        // One Yes per contact, plus two for the source question and the closing summary, the two
        // that are subtracted from asked below.
        prompt.setNextAnswers(QList<PromptAnswer>(contacts + 2, PromptAnswer::Yes));
        ContactImport::runAddressImport();
    });
    const BenchMemory::Peak floorPeak = BenchMemory::ofChild([&] {
        QFile::copy(base, tmp.filePath("FLOORMEM.MDB"));
        floorImport(tmp.filePath("FLOORMEM.MDB"), root);
    });

    // Ours and the floor in turns (Interleaved.h), each on a fresh copy of the same book.
    const int blocks = argc > 3 ? std::atoi(argv[3]) : 3;
    const QString floorDb = tmp.filePath("FLOOR.MDB");
    Ostrel::DataPath = tmp.filePath("OSTREL.MDB");
    int floorAdded = 0, asked = 0;
    const BenchPairs::Result timed = BenchPairs::interleave(
        blocks,
        [&] {
            // The old copy is removed first because QFile::copy does not overwrite an existing
            // file, so each run starts from the same existing entries.
            QFile::remove(Ostrel::DataPath);
            QFile::copy(base, Ostrel::DataPath);
            ScriptedPrompt prompt;
            prompt.setNextAnswers(QList<PromptAnswer>(contacts + 2, PromptAnswer::Yes));
            QElapsedTimer t;
            t.start();
            ContactImport::runAddressImport();
            const double ms = t.nsecsElapsed() / 1e6;
            // Records how many questions were really put, less the source question and the
            // summary.
            asked = int(prompt.questions().size()) - 2; // less the source question and the summary
            return ms;
        },
        [&] {
            QFile::remove(floorDb);
            QFile::copy(base, floorDb);
            QElapsedTimer t;
            t.start();
            floorAdded = floorImport(floorDb, root);
            return t.nsecsElapsed() / 1e6;
        });

    // The month list: 5,000 dates in March, print pressed, first preview page drawn.
    {
        // The dates go into the book left by the last timed import, at OSTREL.MDB.
        DbConnection conn(Ostrel::DataPath, DbConnection::ReadWrite);
        conn.db().transaction();
        QSqlQuery q(conn.db());
        q.prepare("INSERT INTO DATES (DATE, NAME, OCCASION) VALUES (?, ?, ?)");
        for (int i = 0; i < dates; ++i) {
            // Years run from 1940 to 2019 and days from 1 to 31 of March: i = 45 gives 1985-03-15.
            q.addBindValue(QDate(1940 + i % 80, 3, 1 + i % 31).toString(Qt::ISODate));
            q.addBindValue(QStringLiteral("Person %1 %2").arg(i).arg(Family[i % 10]));
            q.addBindValue(i % 2 ? "Birthday" : "Anniversary");
            q.exec();
        }
        conn.db().commit();
    }
    Print::Printer().setPdfOutput(tmp.filePath("month.pdf"));
    double firstPageMs = -1;
    int pages = 0;
    QElapsedTimer press;
    // The hook records the time since the press and the page total at the moment the preview would
    // be shown. firstPageMs stays -1 if the hook never runs.
    Print::previewPlayer().showWindow = [&] {
        firstPageMs = press.nsecsElapsed() / 1e6;
        pages = Print::previewPlayer().PageTotal;
    };
    DatesByMonthScreen screen;
    screen.load(QDate(2026, 3, 1));
    // The timer starts just before the click, so only the print path is measured, not loading the
    // screen.
    press.start();
    screen.cmdPrint->click();

    std::printf("existing addresses:          %d\n", existing);
    std::printf("contacts in vCard files:     %d (%d questions asked, %d rows after import)\n", contacts, asked,
                addressCount(Ostrel::DataPath));
    timed.printBlocks();
    std::printf("floor (parse + insert, 1 tx): %.1f ms for %d rows (median of %d runs; best %.1f)\n", timed.medianFloor(),
                floorAdded, timed.runs(), timed.bestFloor());
    std::printf("import (duplicate test, questions, inserts): %.1f ms (median of %d runs; best %.1f)\n",
                timed.medianOurs(), timed.runs(), timed.bestOurs());
    // This is the ratio of the two best runs; the figure printed last is the median of the blocks'
    // ratios instead.
    std::printf("best of each: %.3f; median of the blocks' ratios below\n", timed.bestOurs() / timed.bestFloor());
    std::printf("month list of %d dates: %.1f ms from the print button to the first preview page (%d pages)\n", dates,
                firstPageMs, pages);
    BenchMemory::print(ourPeak, floorPeak);
    std::printf("ratio=%.2f\n", timed.medianRatio());
    return 0;
}
