// SPDX-License-Identifier: GPL-3.0-or-later
// Find over every category of a real book, and the exports: CSV read back by Python's csv module,
// vCard 4.0 read back by the program's own vCard reader.

#include "ContactImport.h"
#include "Database.h"
#include "RecordExport.h"
#include "RecordSearch.h"
#include "Prompt.h"
#include "Schema.h"
#include "TestSupport.h"
#include "VCard.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Every field of every address (PRINT as a truth value), in name order.
const QString AddressFields = QStringLiteral("[PRINT], [NAME], [EMAIL], [HOMEPHONE], [WORKPHONE], [CELLPHONE], [FAX], "
                                             "[OTHER], [ADDRESS]");

// Reads every address in name order as a nine-value row. PRINT becomes a boolean, so any non-zero
// value compares equal to true; the other fields become strings, so a NULL reads as an empty
// string.
QList<QVariantList> storedAddresses()
{
    QList<QVariantList> out;
    DbConnection conn(Ostrel::DataPath);
    QSqlQuery q(conn.db());
    q.exec(QStringLiteral("SELECT %1 FROM [Address] ORDER BY [NAME]").arg(AddressFields));
    while (q.next()) {
        QVariantList row;
        // 9 is the number of names in AddressFields; index 0 is PRINT.
        for (int i = 0; i < 9; ++i)
            row << (i == 0 ? QVariant(q.value(i).toLongLong() != 0) : QVariant(q.value(i).toString()));
        out << row;
    }
    return out;
}

// Each field of each address came back as it was.
void compareAddresses(const QList<QVariantList>& before, const QList<QVariantList>& after)
{
    // Pairs rows by position, which relies on both lists being in name order. It walks only
    // before's rows, so callers compare the two sizes first. The failure message takes the
    // column's name from AddressFields and the record's name from field 1.
    for (int r = 0; r < before.size(); ++r)
        for (int i = 0; i < 9; ++i)
            QVERIFY2(after[r][i] == before[r][i],
                     qPrintable(QStringLiteral("%1 of %2: %3 came back as %4")
                                    .arg(AddressFields.split(QStringLiteral(", ")).value(i), before[r][1].toString(),
                                         before[r][i].toString(), after[r][i].toString())));
}

// A CSV file as Python's csv module reads it (`encoding` as Python names it); false when Python failed.
bool csvReadByPython(const QString& python, const QString& path, const QString& encoding, QJsonArray* table)
{
    // The inline script opens the file with newline='' as the csv module expects, so line breaks
    // inside quoted cells stay part of their cell. It prints the rows as a JSON array of string
    // arrays.
    QProcess p;
    p.start(python, {QStringLiteral("-c"),
                     QStringLiteral("import csv,json,sys\n"
                                    "with open(sys.argv[1], newline='', encoding=sys.argv[2]) as f:\n"
                                    "    print(json.dumps(list(csv.reader(f))))"),
                     path, encoding});
    // A timeout or a non-zero exit returns false and leaves *table untouched.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return false;
    *table = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    return true;
}

} // namespace

class TestFindExport : public QObject {
    Q_OBJECT

private:
    // Created in init and deleted in cleanup, so each test function gets a fresh home and book.
    TestHome* m_home = nullptr;

    // Runs one statement with positional values on its own connection. A failing QVERIFY here
    // returns only from this helper; the failure is still recorded against the current test.
    void exec(const QString& sql, const QVariantList& values = {})
    {
        DbConnection conn(Ostrel::DataPath);
        QVERIFY(conn.isOpen());
        QSqlQuery q(conn.db());
        QVERIFY(q.prepare(sql));
        for (const QVariant& v : values)
            q.addBindValue(v);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }

    // Position of the source with this word in RecordSearch::sources(), or -1 if none. Hits refer
    // to their source by this position.
    int sourceIndex(const QString& word)
    {
        const auto& all = RecordSearch::sources();
        for (int i = 0; i < all.size(); ++i)
            if (all[i].word == word)
                return i;
        return -1;
    }

private slots:
    // Seeds five records: Zoë (accents, a quote, a line break, a comma and double quotes; marked
    // for the book), Bob (with %, [ ] and _, which SQL LIKE treats specially; not marked), a bank
    // card whose contact names "Zoe", a date, and a garage.
    void init()
    {
        m_home = new TestHome;
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        exec(QStringLiteral("INSERT INTO Address (NAME, EMAIL, HOMEPHONE, ADDRESS, OTHER, PRINT) VALUES (?,?,?,?,?,?)"),
             {QStringLiteral("Zoë Ångström"), QStringLiteral("zoe@example.org"), QStringLiteral("555 0101"),
              QStringLiteral("12 Rue de l'Église\nLyon"), QStringLiteral("Allergic to nuts, \"badly\""), 1});
        exec(QStringLiteral("INSERT INTO Address (NAME, WORKPHONE, CELLPHONE, FAX, PRINT) VALUES (?,?,?,?,?)"),
             {QStringLiteral("Bob 100% [Plumber]_x"), QStringLiteral("555 0202"), QStringLiteral("07700 900"),
              QStringLiteral("555 0203"), 0});
        exec(QStringLiteral("INSERT INTO BankCards (COMPANYNAME, CARDNUMBER, CONTACT) VALUES (?,?,?)"),
             {QStringLiteral("North Bank"), QStringLiteral("4000 1234"), QStringLiteral("Lost cards: call Zoe")});
        exec(QStringLiteral("INSERT INTO Dates ([DATE], NAME, OCCASION) VALUES (?,?,?)"),
             {QStringLiteral("2020-03-14"), QStringLiteral("Grandma Éva"), QStringLiteral("Birthday")});
        exec(QStringLiteral("INSERT INTO Auto (NAME, PHONE) VALUES (?,?)"),
             {QStringLiteral("Garage Müller"), QStringLiteral("555 0404")});
    }

    void cleanup()
    {
        delete m_home;
        m_home = nullptr;
    }

    // fold lowercases and strips accents; the last row shows that symbols pass through unchanged.
    void fold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("case") << "ZoE" << "zoe";
        QTest::newRow("accents") << "Ëvä Ångström" << "eva angstrom";
        QTest::newRow("plain symbols") << "100% [x]_*'" << "100% [x]_*'";
    }
    void fold()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(RecordSearch::fold(text), folded);
    }

    void find_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected"); // "word:name" of every hit, in any order
        // Every typed word must occur somewhere in a single record, in any order and case. "lyon"
        // comes from Zoë's address and "zoe" from her name.
        QTest::newRow("any order, any case") << "lyon ZOE" << QStringList{"Addresses:Zoë Ångström"};
        // Unaccented "zoe" matches "Zoë" in the address and the plain "Zoe" in the bank card's
        // contact.
        QTest::newRow("accents either way") << "zoe" << QStringList{"Addresses:Zoë Ångström", "Bankcards:North Bank"};
        QTest::newRow("accented word typed") << "ÉVA" << QStringList{"DatesByMonth:Grandma Éva"};
        QTest::newRow("auto") << "muller" << QStringList{"Auto:Garage Müller"};
        QTest::newRow("percent is a letter") << "100%" << QStringList{"Addresses:Bob 100% [Plumber]_x"};
        QTest::newRow("underscore is a letter") << "]_x" << QStringList{"Addresses:Bob 100% [Plumber]_x"};
        // % alone finds only Bob, so it is matched as a character and not as a wildcard.
        QTest::newRow("percent alone") << "%" << QStringList{"Addresses:Bob 100% [Plumber]_x"};
        // No record holds "*", so nothing matches even though a quote occurs in Zoë's address.
        QTest::newRow("star and quote") << "* '" << QStringList{};
        QTest::newRow("quote in a text") << "l'église" << QStringList{"Addresses:Zoë Ångström"};
        QTest::newRow("sql text is plain") << "'; DROP TABLE Address; --" << QStringList{};
        QTest::newRow("words in two fields") << "555 nuts" << QStringList{"Addresses:Zoë Ångström"};
        QTest::newRow("no such word") << "zoe xylophone" << QStringList{};
        // "plumber" is only in Bob and "lyon" only in Zoë, so no single record holds both words.
        QTest::newRow("words of two records") << "plumber lyon" << QStringList{};
        // Zoë's home phone and Bob's work phone and fax all hold "555", yet each record is listed
        // once.
        QTest::newRow("a record once, however often it holds the word")
            << "555" << QStringList{"Addresses:Zoë Ångström", "Addresses:Bob 100% [Plumber]_x", "Auto:Garage Müller"};
    }
    void find()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        RecordSearch::Searcher searcher(Ostrel::DataPath);
        QList<RecordSearch::Hit> hits;
        QString error;
        QVERIFY2(searcher.search(typed, &hits, &error), qPrintable(error));
        QStringList got;
        // Hits are turned into "word:name" and both lists are sorted, because hit order is not
        // part of the check.
        for (const RecordSearch::Hit& h : hits)
            got << RecordSearch::sources()[h.source].word + QLatin1Char(':') + h.name;
        got.sort();
        expected.sort();
        QCOMPARE(got, expected);
        // The book is untouched by what was typed.
        DbConnection conn(Ostrel::DataPath, DbConnection::ReadOnly);
        QSqlQuery q(conn.db());
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM Address")) && q.next());
        QCOMPARE(q.value(0).toInt(), 2);
    }

    void hitShowsFieldAndMarks()
    {
        RecordSearch::Searcher searcher(Ostrel::DataPath);
        QList<RecordSearch::Hit> hits;
        // "eglise" finds "Église" in Zoë's address; each mark is a (start, length) pair into
        // hits[0].text.
        QVERIFY(searcher.search(QStringLiteral("eglise"), &hits));
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits[0].source, sourceIndex(QStringLiteral("Addresses")));
        QCOMPARE(hits[0].fieldCaption, QStringLiteral("Address"));
        QCOMPARE(hits[0].marks.size(), 1);
        // The mark falls on the accented original, not on the folded text.
        QCOMPARE(hits[0].text.mid(hits[0].marks[0].first, hits[0].marks[0].second), QStringLiteral("Église"));
    }

    // The same Searcher is used before and after a row is inserted on a separate connection, and
    // the second search finds the new row.
    void seesChangesMadeByOthers()
    {
        RecordSearch::Searcher searcher(Ostrel::DataPath);
        QList<RecordSearch::Hit> hits;
        QVERIFY(searcher.search(QStringLiteral("quartz"), &hits));
        QVERIFY(hits.isEmpty());
        exec(QStringLiteral("INSERT INTO Restaurant (NAME) VALUES (?)"), {QStringLiteral("Quartz Grill")});
        QVERIFY(searcher.search(QStringLiteral("quartz"), &hits));
        QCOMPARE(hits.size(), 1);
        QCOMPARE(RecordSearch::sources()[hits[0].source].word, QStringLiteral("Restaurants"));
    }

    // The shared counter already holds 2 when a search with generation 1 starts, so it reports
    // abandoned and returns no hits.
    void newerSearchAbandonsOlder()
    {
        RecordSearch::Searcher searcher(Ostrel::DataPath);
        std::atomic<int> generation{2};
        QList<RecordSearch::Hit> hits;
        bool abandoned = false;
        QVERIFY(searcher.search(QStringLiteral("zoe"), &hits, nullptr, &generation, 1, 0, &abandoned));
        QVERIFY(abandoned);
        QVERIFY(hits.isEmpty());
    }

    void csvReadBackByPython()
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            QSKIP("python3 is not installed");
        QByteArray csv;
        int rows = 0;
        QString error;
        QVERIFY2(RecordExport::categoryToCsv(Ostrel::DataPath, QStringLiteral("Addresses"), &csv, &rows, &error),
                 qPrintable(error));
        // rows counts records, not the header line; Python's table adds the header, so it has 3
        // rows.
        QCOMPARE(rows, 2);
        const QString path = m_home->file(QStringLiteral("addresses.csv"));
        QVERIFY(RecordExport::writeExport(path, csv, &error));
        QJsonArray table;
        QVERIFY(csvReadByPython(python, path, QStringLiteral("utf-8"), &table));
        QCOMPARE(table.size(), 3);
        const QJsonArray header = table[0].toArray();
        QCOMPARE(header[0].toString(), QStringLiteral("Name"));
        // PRINT is exported last, under the caption "Include in Book".
        QCOMPARE(header.last().toString(), QStringLiteral("Include in Book"));
        // Ordered by name: Bob, then Zoë; every awkward value comes back unchanged.
        QCOMPARE(table[1].toArray()[0].toString(), QStringLiteral("Bob 100% [Plumber]_x"));
        const QJsonArray zoe = table[2].toArray();
        QCOMPARE(zoe[0].toString(), QStringLiteral("Zoë Ångström"));
        // Columns are found by caption rather than position. The value with an embedded line break
        // and the one with a comma and double quotes come back exactly.
        QCOMPARE(zoe[header.toVariantList().indexOf(QStringLiteral("Address"))].toString(),
                 QStringLiteral("12 Rue de l'Église\nLyon"));
        QCOMPARE(zoe[header.toVariantList().indexOf(QStringLiteral("Other"))].toString(),
                 QStringLiteral("Allergic to nuts, \"badly\""));
    }

    // The spreadsheet variant: a byte order mark first, and cells a spreadsheet would run as formulas
    // prefixed; the plain export keeps every value exact. Read back by Python's csv.
    void csvForSpreadsheets()
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            QSKIP("python3 is not installed");
        // A third address whose values begin with =, @, + and -; the Other value also holds a
        // comma and an accent.
        exec(QStringLiteral("INSERT INTO Address (NAME, EMAIL, HOMEPHONE, OTHER) VALUES (?,?,?,?)"),
             {QStringLiteral("=HYPERLINK(\"http://x\")"), QStringLiteral("@home"), QStringLiteral("+44 20 7946"),
              QStringLiteral("-5 °C, Élan")});
        // Exports Addresses in the given flavour, writes the bytes to sheet.csv and has Python
        // read them with utf-8-sig, which drops a leading byte order mark. Export failures give an
        // empty array, and write or read errors are not checked here.
        const auto readBack = [&](RecordExport::CsvFlavour flavour, QByteArray* bytes) {
            int rows = 0;
            QString error;
            bytes->clear();
            if (!RecordExport::categoryToCsv(Ostrel::DataPath, QStringLiteral("Addresses"), bytes, &rows, &error,
                                             flavour))
                return QJsonArray();
            const QString path = m_home->file(QStringLiteral("sheet.csv"));
            RecordExport::writeExport(path, *bytes, &error);
            QJsonArray table;
            csvReadByPython(python, path, QStringLiteral("utf-8-sig"), &table);
            return table;
        };
        QByteArray bytes;
        const QJsonArray sheet = readBack(RecordExport::CsvFlavour::Spreadsheet, &bytes);
        // EF BB BF is the UTF-8 encoding of the byte order mark.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        // A header and three addresses.
        QCOMPARE(sheet.size(), 4);
        const QVariantList header = sheet[0].toArray().toVariantList();
        QCOMPARE(header.first().toString(), QStringLiteral("Name")); // the mark is not part of the first caption
        QJsonArray row;
        for (const QJsonValue& r : sheet)
            if (r.toArray()[0].toString().contains(QLatin1String("HYPERLINK")))
                row = r.toArray();
        // Each formula-like cell comes back with one apostrophe in front and nothing else changed.
        QCOMPARE(row[0].toString(), QStringLiteral("'=HYPERLINK(\"http://x\")"));
        QCOMPARE(row[header.indexOf(QStringLiteral("Email"))].toString(), QStringLiteral("'@home"));
        QCOMPARE(row[header.indexOf(QStringLiteral("Home Phone"))].toString(), QStringLiteral("'+44 20 7946"));
        QCOMPARE(row[header.indexOf(QStringLiteral("Other"))].toString(), QStringLiteral("'-5 °C, Élan"));

        // The Exact flavour writes no byte order mark and keeps the formula text as stored.
        const QJsonArray exact = readBack(RecordExport::CsvFlavour::Exact, &bytes);
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        bool found = false;
        for (const QJsonValue& r : exact)
            found |= r.toArray()[0].toString() == QLatin1String("=HYPERLINK(\"http://x\")");
        QVERIFY(found);
    }

    void csvOfEveryCategory()
    {
        for (const QString& word : RecordExport::csvCategories()) {
            QByteArray csv;
            // rows starts at -1, so the check below shows categoryToCsv set it, even for an empty
            // category.
            int rows = -1;
            QString error;
            QVERIFY2(RecordExport::categoryToCsv(Ostrel::DataPath, word, &csv, &rows, &error),
                     qPrintable(word + QStringLiteral(": ") + error));
            // Every export ends with CRLF, even with no records.
            QVERIFY(csv.endsWith("\r\n"));
            QVERIFY(rows >= 0);
        }
    }

    // The Auto record's fields are named as the screen shows them, with the group they stand in.
    void autoFieldsNamedByCaption()
    {
        // The update sets the column on every Auto row; the book has only the garage.
        exec(QStringLiteral("UPDATE Auto SET REPAIRS1_TYPEOFREPAIR = ?"), {QStringLiteral("Clutch plate")});
        RecordSearch::Searcher searcher(Ostrel::DataPath);
        QList<RecordSearch::Hit> hits;
        QVERIFY(searcher.search(QStringLiteral("clutch"), &hits));
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits[0].fieldCaption, QStringLiteral("Repair #1 Type of Repair"));

        QByteArray csv;
        int rows = 0;
        QString error;
        QVERIFY2(RecordExport::categoryToCsv(Ostrel::DataPath, QStringLiteral("Auto"), &csv, &rows, &error),
                 qPrintable(error));
        // The header is split on bare commas; this works because none of the captions checked
        // holds a comma or a quote.
        const QList<QByteArray> header = csv.left(csv.indexOf("\r\n")).split(',');
        QVERIFY(header.contains("Repair #1 Type of Repair"));
        QVERIFY(header.contains("Oil #8 Oil Type"));
        QVERIFY(header.contains("Automobile #2 Warranty Expiry Date"));
        QVERIFY(header.contains("Name"));
        for (const QByteArray& h : header)
            QVERIFY2(!h.contains('_'), h.constData()); // no stored field name shows
    }

    // The vCard N property: family and given names where the name splits sensibly, else all as the family name.
    void nameSplitForVCard_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("given");
        QTest::newRow("two words") << "Zoë Ångström" << "Ångström" << "Zoë";
        QTest::newRow("three words") << "Mary Ann Lee" << "Lee" << "Mary Ann";
        QTest::newRow("family first with a comma") << "Lee, Mary Ann" << "Lee" << "Mary Ann";
        QTest::newRow("one word") << "Plumber" << "Plumber" << "";
        QTest::newRow("a household") << "Ann and Bo Lee" << "Ann and Bo Lee" << "";
        QTest::newRow("a business") << "Smith & Sons" << "Smith & Sons" << "";
        QTest::newRow("digits") << "Bob 100% [Plumber]_x" << "Bob 100% [Plumber]_x" << "";
        QTest::newRow("two commas") << "Lee, Jr., Bo" << "Lee, Jr., Bo" << "";
        QTest::newRow("extra blanks") << "  Ann   Lee " << "Lee" << "Ann";
    }
    void nameSplitForVCard()
    {
        QFETCH(QString, name);
        QFETCH(QString, family);
        QFETCH(QString, given);
        const RecordExport::NameParts parts = RecordExport::splitName(name);
        QCOMPARE(parts.family, family);
        QCOMPARE(parts.given, given);
    }

    // Every card names the program that wrote it and when, and its N as split above.
    void vcardNamesWriterAndTime()
    {
        // Each card carries a PRODID naming the program and a REV in UTC as yyyymmddThhmmssZ, so
        // both counts equal the number of cards.
        QByteArray vcf;
        int count = 0;
        QString error;
        // false exports every address; with true only those marked for the book are written.
        QVERIFY(RecordExport::addressesToVCard(Ostrel::DataPath, false, &vcf, &count, &error));
        const QString text = QString::fromUtf8(vcf);
        QCOMPARE(text.count(QStringLiteral("\r\nPRODID:-//Ostrel//Ostrel ")), count);
        QCOMPARE(text.count(QRegularExpression(QStringLiteral("\r\nREV:\\d{8}T\\d{6}Z\r\n"))), count);
        QVERIFY(text.contains(QStringLiteral("\r\nN:Ångström;Zoë;;;\r\n")));
    }

    void vcardReadBackByOwnReader()
    {
        QByteArray data;
        int count = 0;
        QString error;
        QVERIFY2(RecordExport::addressesToVCard(Ostrel::DataPath, false, &data, &count, &error), qPrintable(error));
        QCOMPARE(count, 2);
        // Splitting on LF leaves each line's CR in place, so 76 bytes means 75 octets of content.
        for (const QByteArray& line : data.split('\n'))
            QVERIFY(line.size() <= 76); // 75 octets and the CR
        // Cards come in name order, so Bob is first and Zoë second.
        const VCard::ParseResult parsed = VCard::parse(data);
        QCOMPARE(parsed.cards.size(), 2);
        QCOMPARE(parsed.brokenCards, 0);
        QCOMPARE(parsed.cards[0].version, QStringLiteral("4.0"));
        const VCard::Contact bob = VCard::toContact(parsed.cards[0]);
        QCOMPARE(bob.FileAs, QStringLiteral("Bob 100% [Plumber]_x"));
        QCOMPARE(bob.BusinessTelephoneNumber, QStringLiteral("555 0202"));
        QCOMPARE(bob.MobileTelephoneNumber, QStringLiteral("07700 900"));
        // The stored FAX field comes back as the home fax number.
        QCOMPARE(bob.HomeFaxNumber, QStringLiteral("555 0203"));
        const VCard::Contact zoe = VCard::toContact(parsed.cards[1]);
        QCOMPARE(zoe.FileAs, QStringLiteral("Zoë Ångström"));
        QCOMPARE(zoe.Email1Address, QStringLiteral("zoe@example.org"));
        QCOMPARE(zoe.HomeTelephoneNumber, QStringLiteral("555 0101"));
        QCOMPARE(zoe.HomeAddress, QStringLiteral("12 Rue de l'Église\nLyon"));

        // With true only Zoë, the one address marked for the book, is exported.
        QVERIFY(RecordExport::addressesToVCard(Ostrel::DataPath, true, &data, &count, &error));
        QCOMPARE(count, 1);
    }

    // The bytes of the export: lines longer than 75 octets folded (never inside a UTF-8 sequence),
    // continuation lines starting with one blank, ",", ";" and "\\" escaped, line breaks written as "\\n";
    // and an outside reader (python3-vobject) reads every value back unchanged.
    void vcardBytesFoldedEscapedAndReadByAnotherParser()
    {
        const QString name = QStringLiteral("Ångström-Lindqvist; Dr, Märta\\Anne-Søfie Östergård-Ullström, née Åkesson");
        const QString note = QStringLiteral("Keys with the neighbour; code 1,2,3 \\ back door\nBlood group: 0− 🩸 ")
            + QStringLiteral("Ünïcödé, ").repeated(12);
        const QString address = QStringLiteral("Flat 2; \"The Old Mill\", Mill Lane\nCork");
        exec(QStringLiteral("INSERT INTO Address (NAME, EMAIL, HOMEPHONE, ADDRESS, OTHER, PRINT) VALUES (?,?,?,?,?,?)"),
             {name, QStringLiteral("marta@example.se"), QStringLiteral("+46 8 555, ext 12"), address, note, 1});
        QByteArray data;
        int count = 0;
        QString error;
        // Zoë and Märta are both marked for the book, so two cards.
        QVERIFY2(RecordExport::addressesToVCard(Ostrel::DataPath, true, &data, &count, &error), qPrintable(error));
        QCOMPARE(count, 2);

        QVERIFY(data.endsWith("\r\n"));
        // Every LF in the export belongs to a CRLF.
        QCOMPARE(data.count('\n'), data.count("\r\n"));
        // Dropping the final CRLF before splitting leaves every line except the last ending in a
        // CR.
        const QList<QByteArray> physical = data.chopped(2).split('\n');
        int folded = 0;
        for (int i = 0; i < physical.size(); ++i) {
            QByteArray line = physical[i];
            if (i + 1 < physical.size()) {
                QVERIFY(line.endsWith('\r'));
                line.chop(1);
            }
            QVERIFY2(line.size() <= 75, line.constData());
            // A whole UTF-8 text on every line: no sequence split by a fold.
            QCOMPARE(QString::fromUtf8(line).toUtf8(), line);
            QVERIFY(!QString::fromUtf8(line).contains(QChar::ReplacementCharacter));
            if (line.startsWith(' '))
                ++folded;
        }
        QVERIFY2(folded >= 4, "the long name, address and note are folded");
        QByteArray unfolded = data;
        // Removing CRLF followed by one blank undoes the folding and gives the logical lines.
        unfolded.replace("\r\n ", "");
        const QList<QByteArray> lines = unfolded.split('\n');
        // Returns the first logical line that starts with head, trimmed, which also drops its CR;
        // an empty string when there is none.
        auto lineOf = [&](const QByteArray& head) {
            for (const QByteArray& l : lines)
                if (l.startsWith(head))
                    return QString::fromUtf8(l.trimmed());
            return QString();
        };
        QCOMPARE(lineOf("FN:Å"),
                 QStringLiteral("FN:Ångström-Lindqvist\\; Dr\\, Märta\\\\Anne-Søfie Östergård-Ullström\\, née Åkesson"));
        QCOMPARE(lineOf("ADR;TYPE=home:;;F"),
                 QStringLiteral("ADR;TYPE=home:;;Flat 2\\; \"The Old Mill\"\\, Mill Lane\\nCork;;;;"));
        // The trailing blank of the last repetition is dropped by trimmed on both sides of the
        // comparison.
        QCOMPARE(lineOf("NOTE:Keys"), QStringLiteral("NOTE:Keys with the neighbour\\; code 1\\,2\\,3 \\\\ back door\\n")
                                          + QStringLiteral("Blood group: 0− 🩸 ") + QStringLiteral("Ünïcödé\\, ").repeated(12).trimmed());

        // Read by python3-vobject.
        const QString python = QStringLiteral("/usr/bin/python3");
        const QString path = m_home->file(QStringLiteral("export.vcf"));
        QVERIFY(RecordExport::writeExport(path, data, &error));
        QProcess p;
        // The script turns each card into fn, note, street (joined with commas when vobject
        // returns a list), the telephone values and email, printed as JSON.
        p.start(python, {QStringLiteral("-c"),
                         QStringLiteral("import json,sys,vobject\n"
                                        "out=[]\n"
                                        "for c in vobject.readComponents(open(sys.argv[1], encoding='utf-8').read()):\n"
                                        "    a=c.adr.value if hasattr(c,'adr') else None\n"
                                        "    s=a.street if a else ''\n"
                                        "    out.append({'fn':c.fn.value,'note':c.note.value if hasattr(c,'note') else '',\n"
                                        "                'street':s if isinstance(s,str) else ','.join(s),\n"
                                        "                'tel':[t.value for t in c.contents.get('tel',[])],\n"
                                        "                'email':c.email.value if hasattr(c,'email') else ''})\n"
                                        "print(json.dumps(out))"),
                         path});
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        const QJsonArray cards = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
        QCOMPARE(cards.size(), 2);
        // Ordered by name as SQLite compares it: "Zoë" before "Å".
        QCOMPARE(cards[0].toObject().value(QStringLiteral("fn")).toString(), QStringLiteral("Zoë Ångström"));
        const QJsonObject marta = cards[1].toObject();
        QCOMPARE(marta.value(QStringLiteral("fn")).toString(), name);
        QCOMPARE(marta.value(QStringLiteral("note")).toString(), note);
        QCOMPARE(marta.value(QStringLiteral("street")).toString(), address);
        QCOMPARE(marta.value(QStringLiteral("email")).toString(), QStringLiteral("marta@example.se"));
        QCOMPARE(marta.value(QStringLiteral("tel")).toArray().first().toString(), QStringLiteral("+46 8 555, ext 12"));
    }

    // Every address, with every field, exported as vCard 4.0 and imported into an empty book comes back
    // unchanged: names, numbers, the free address text, the notes and the mark for the book.
    void vcardRoundTripIntoEmptyBook()
    {
        // A third address with every field filled, not marked for the book. Its name needs
        // escapes, and its address has leading blanks, an empty line and a non-ASCII letter.
        exec(QStringLiteral("INSERT INTO Address (NAME, EMAIL, HOMEPHONE, WORKPHONE, CELLPHONE, FAX, ADDRESS, OTHER, "
                            "PRINT) VALUES (?,?,?,?,?,?,?,?,?)"),
             {QStringLiteral("O'Hara; Dr, \\Séan"), QStringLiteral("sean.ohara@example.ie"), QStringLiteral("+353 1 555"),
              QStringLiteral("(01) 555-0300"), QStringLiteral("087 555 0301"), QStringLiteral("01 555 0302"),
              QStringLiteral("  Flat 2, \"The Old Mill\";\nMill Lane\n\nCork T12 AB34\nÉire"),
              QStringLiteral("Keys with the neighbour; code 1,2,3 \\ back door\nBlood group: 0− 🩸"), 0});
        const QList<QVariantList> before = storedAddresses();
        QCOMPARE(before.size(), 3);

        QByteArray data;
        int count = 0;
        QString error;
        QVERIFY2(RecordExport::addressesToVCard(Ostrel::DataPath, false, &data, &count, &error), qPrintable(error));
        QCOMPARE(count, 3);
        // importMailContacts reads a folder, so the export goes into a contacts folder of its own.
        const QString contacts = m_home->file(QStringLiteral("contacts"));
        QVERIFY(QDir().mkpath(contacts));
        QVERIFY(RecordExport::writeExport(contacts + QStringLiteral("/addresses.vcf"), data, &error));

        // An empty book.
        QVERIFY(QFile::remove(Ostrel::DataPath));
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        QVERIFY(storedAddresses().isEmpty());
        // The scripted prompt answers YesToAll, and exactly one question is expected during the
        // import.
        ScriptedPrompt prompt;
        prompt.setNextAnswers({PromptAnswer::YesToAll});
        const ContactImport::ImportReport report = ContactImport::importMailContacts(Ostrel::DataPath, contacts);
        QVERIFY2(report.problems.isEmpty(), qPrintable(report.problems.join(QLatin1Char('\n'))));
        QCOMPARE(report.added, 3);
        QCOMPARE(prompt.questions().size(), 1);

        const QList<QVariantList> after = storedAddresses();
        QCOMPARE(after.size(), before.size());
        compareAddresses(before, after);
    }

    // The Addresses CSV export read back by File > Import into an empty book gives every field back unchanged.
    void csvRoundTripIntoEmptyBook()
    {
        // A name with surrounding blanks, a comma and double quotes; a phone starting with "=",
        // which the default export keeps as it is; and an address with a CRLF and an empty line.
        exec(QStringLiteral("INSERT INTO Address (NAME, EMAIL, HOMEPHONE, WORKPHONE, CELLPHONE, FAX, ADDRESS, OTHER, "
                            "PRINT) VALUES (?,?,?,?,?,?,?,?,?)"),
             {QStringLiteral(" O'Hara, \"Séan\" "), QStringLiteral("sean@example.ie"), QStringLiteral("=1+2"),
              QStringLiteral("(01) 555-0300"), QStringLiteral("087 555 0301"), QStringLiteral("01 555 0302"),
              QStringLiteral("  Flat 2;\r\nMill Lane\n\nCork"), QStringLiteral("Keys: neighbour\nBlood group: 0− 🩸"), 0});
        const QList<QVariantList> before = storedAddresses();
        QByteArray csv;
        QString error;
        // A null rows pointer is accepted when the count is not needed.
        QVERIFY2(RecordExport::categoryToCsv(Ostrel::DataPath, QStringLiteral("Addresses"), &csv, nullptr, &error),
                 qPrintable(error));
        const QString path = m_home->file(QStringLiteral("addresses.csv"));
        QVERIFY(RecordExport::writeExport(path, csv, &error));
        QVERIFY(QFile::remove(Ostrel::DataPath));
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        QStringList summaries;
        // runFileImport returns an empty list on success. Its first summary must report 3 added
        // addresses and no incomplete import.
        QVERIFY(ContactImport::runFileImport({path}, true, &summaries).isEmpty());
        QVERIFY2(summaries.first().contains(QStringLiteral("Added: 3\n")), qPrintable(summaries.join('\n')));
        QVERIFY2(!summaries.first().contains(QStringLiteral("Not everything")), qPrintable(summaries.join('\n')));
        const QList<QVariantList> after = storedAddresses();
        QCOMPARE(after.size(), before.size());
        compareAddresses(before, after);
    }

    void exportLosesNothingOnFailure()
    {
        const QString path = m_home->file(QStringLiteral("kept.vcf"));
        // A null error pointer is accepted.
        QVERIFY(RecordExport::writeExport(path, "old", nullptr));
        QString error;
        // Writing into a missing folder fails, and the error names the file.
        QVERIFY(!RecordExport::writeExport(m_home->file(QStringLiteral("no/such/folder/x.vcf")), "new", &error));
        QVERIFY(error.contains(QStringLiteral("x.vcf")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // kept.vcf still holds the bytes written before the failed write.
        QCOMPARE(f.readAll(), QByteArray("old"));
    }
};

// The test runs without a GUI application object.
QTEST_GUILESS_MAIN(TestFindExport)
#include "test_find_export.moc"
