// SPDX-License-Identifier: GPL-3.0-or-later
// File > Import on real files: vCards of every version and CSV files of other address books through the
// column table, bad files named and the good ones still imported, the CSV preview asked before anything
// is read, and the dates that come with the contacts.

#include "ContactCsv.h"
#include "ContactImport.h"
#include "Database.h"
#include "Progress.h"
#include "Prompt.h"
#include "RecordExport.h"
#include "RecordIdentity.h"
#include "Schema.h"
#include "TestSupport.h"
#include "Upgrade.h"
#include "../storage/StorageFixtures.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

// Writes the bytes and hands back the same path, so a file can be made and named in one
// declaration. If the file cannot be opened, nothing is written but the path is still returned,
// and the failure only shows when the import reads it.
QString write(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
    return path;
}

// Reads the rows of a query over a read-only connection to the records book and joins each row's
// cells with '|'. For example, a row ('Bo Chen', '', '222') becomes "Bo Chen||222". A query that
// fails gives an empty list, not a test failure.
QStringList table(const QString& sql)
{
    QStringList out;
    DbConnection conn(Ostrel::DataPath, DbConnection::ReadOnly);
    QSqlQuery q(conn.db());
    q.exec(sql);
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << q.value(i).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// On failure QVERIFY2 records it and returns from this helper only. The calling test goes on, and
// its later comparisons report what went wrong.
void exec(const QString& sql)
{
    DbConnection conn(Ostrel::DataPath);
    QSqlQuery q(conn.db());
    QVERIFY2(q.exec(sql), qPrintable(q.lastError().text() + "\n" + sql));
}

// An export that fails is only logged. It comes back as an empty array, which uidsByName turns
// into an empty map, so the failure shows in the comparison that follows.
QByteArray exported()
{
    QByteArray data;
    int count = 0;
    QString error;
    if (!RecordExport::addressesToVCard(Ostrel::DataPath, false, &data, &count, &error))
        qWarning() << error;
    return data;
}

// The UID of each card of an export, by the card's FN.
QMap<QString, QString> uidsByName(const QByteArray& vcf)
{
    // fn and uid are not reset between cards. A card lacking FN or UID takes the previous card's
    // value, and two cards with one FN leave only the later UID.
    QMap<QString, QString> out;
    QString fn, uid;
    for (const QByteArray& line : vcf.split('\n')) {
        // Trimming removes the '\r' left over from the CRLF endings that the split on '\n' keeps.
        const QString l = QString::fromUtf8(line).trimmed();
        if (l.startsWith("FN:"))
            fn = l.mid(3);
        else if (l.startsWith("UID:"))
            uid = l.mid(4);
        else if (l == "END:VCARD")
            out.insert(fn, uid);
    }
    return out;
}

// Stops cancellable work once the count reaches `at`.
class CancelAt : public ProgressSink {
public:
    // Installing itself in the constructor and installing nullptr in the destructor ties the sink
    // to this object's lifetime. It must therefore be alive for the whole import it watches.
    explicit CancelAt(int at) : m_at(at) { install(this); }
    ~CancelAt() override { install(nullptr); }
    void begin(const QString&, bool) override {}
    void update(const QString&, int value, int) override { m_last = value; }
    // Cancellation is asked once the last reported value reaches m_at. With CancelAt(3), the
    // import stops after progress reports 3.
    bool cancelRequested() override { return m_last >= m_at; }
    void end() override {}

private:
    int m_at;
    int m_last = 0;
};

} // namespace

// init gives every test function its own TestHome and a fresh records book at Ostrel::DataPath.
// The helpers above all open that path, so they depend on init having run.
class TestContactFiles : public QObject {
    Q_OBJECT

private:
    // It is dropped in cleanup. exportEditReimportUpdates also replaces it halfway through to move
    // on to a second book.
    std::unique_ptr<TestHome> m_home;

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
    }
    void cleanup() { m_home.reset(); }

    void columnsOfOtherAddressBooks_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("addresses"); // NAME|EMAIL|HOMEPHONE|WORKPHONE|CELLPHONE|FAX|ADDRESS|OTHER
        // The given and family names are joined with a space. The street, the city with its postal
        // code, and the country go on separate lines of ADDRESS. The second e-mail, the company
        // and the notes go into OTHER as labelled lines, and the quoted note's doubled quotes come
        // back as single ones.
        QTest::newRow("given and family names, split address")
            << QByteArray("First Name,Last Name,E-mail Address,E-mail 2 Address,Home Phone,Business Phone,Mobile "
                          "Phone,Home Street,Home City,Home Postal Code,Home Country,Company,Notes\r\n"
                          "Ann,Lee,ann@lee.example,ann@home.example,111,222,333,1 High St,Leeds,LS1,UK,Lee Ltd,"
                          "\"Likes tea, \"\"strong\"\"\"\r\n")
            << QStringList { "Ann Lee|ann@lee.example|111|222|333||1 High St\nLeeds LS1\nUK|Organisation: Lee "
                             "Ltd\nE-mail: ann@home.example\nNote: Likes tea, \"strong\"" };
        // The header's case does not matter for "full name" or "EMAIL", and "Mobile" fills
        // CELLPHONE. The 9 under "Téléphone" lands in none of the listed columns, so HOMEPHONE
        // stays empty.
        QTest::newRow("full name, accents and case in the header")
            << QByteArray("full name,EMAIL,Téléphone,Mobile\nBo Chen,bo@chen.example,9,8\n")
            << QStringList { "Bo Chen|bo@chen.example|||8|||" };
        // The byte \xC9 is no valid UTF-8 here, so the row checks that the file is read as
        // Windows-1252 and gives É. The literal is split because "\xC9c" would continue the hex
        // escape, since 'c' is a hex digit. With no name column, the organisation becomes NAME and
        // is also kept in OTHER.
        QTest::newRow("Windows-1252, an organisation alone")
            << QByteArray("Organization,Phone\n\xC9"
                          "cole Sainte-Marie,555\n")
            << QStringList { QString::fromUtf8("École Sainte-Marie||555|||||Organisation: École Sainte-Marie") };
    }

    void columnsOfOtherAddressBooks()
    {
        QFETCH(QByteArray, csv);
        const QString path = write(m_home->file("book.csv"), csv);
        QStringList summaries;
        // runFileImport returns the files it could not read, so an empty list means the CSV was
        // read.
        QVERIFY(ContactImport::runFileImport({ path }, true, &summaries).isEmpty());
        QTEST(
            table("SELECT NAME, EMAIL, HOMEPHONE, WORKPHONE, CELLPHONE, FAX, ADDRESS, OTHER FROM ADDRESS ORDER BY ID"),
            "addresses");
    }

    // The duplicate test: a name already in the book is the same contact whatever its case, blanks and accents;
    // a name that merely holds it, or differs in a letter, is new; an e-mail matches without regard to case.
    void sameContact_data()
    {
        QTest::addColumn<QString>("inBook");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("emails");
        QTest::addColumn<bool>("known");
        QTest::newRow("same letters, other case") << "Ann Lee" << "" << "ANN lee" << QStringList() << true;
        QTest::newRow("punctuation kept") << "O'Brien, Pat" << "" << "o'brien, pat" << QStringList() << true;
        QTest::newRow("blanks inside evened out") << "Ann   Lee" << "" << "ann lee" << QStringList() << true;
        QTest::newRow("blanks around left out") << " Ann Lee " << "" << "Ann Lee" << QStringList() << true;
        QTest::newRow("a tab and a line break") << "Ann\tLee" << "" << "ann\nlee" << QStringList() << true;
        QTest::newRow("accents") << QString::fromUtf8("Zoë Marsh") << "" << "ZOE MARSH" << QStringList() << true;
        QTest::newRow("no-break space") << QString::fromUtf8("Ann\u00a0Lee") << "" << "ann lee" << QStringList()
                                        << true;
        // Neither name holding the other nor a one-letter difference counts as a match. The
        // reversed check below makes "Ann Leeds" against "Ann Lee" fail as well.
        QTest::newRow("a longer name is new") << "Ann Lee" << "" << "Ann Leeds" << QStringList() << false;
        QTest::newRow("one letter apart") << "Ann Lee" << "" << "Ann Lea" << QStringList() << false;
        QTest::newRow("a control character is no blank") << "Ann Lee" << "" << QString("Ann\x01Lee") << QStringList()
                                                         << false;
        QTest::newRow("the e-mail, case ignored")
            << "Ann Lee" << "Ann@Lee.example" << "A. Lee" << QStringList { "x@y.example", " ann@lee.EXAMPLE" } << true;
        QTest::newRow("no name, no e-mail") << "Ann Lee" << "" << "" << QStringList() << false;
    }

    void sameContact()
    {
        QFETCH(QString, inBook);
        QFETCH(QString, email);
        QFETCH(QString, name);
        QFETCH(QStringList, emails);
        QFETCH(bool, known);
        ContactImport::ContactMatcher matcher;
        matcher.add(inBook, email);
        QCOMPARE(matcher.known(name, emails), known);
        // Both ways round, when the test is by name alone.
        if (emails.isEmpty()) {
            ContactImport::ContactMatcher other;
            other.add(name, QString());
            QCOMPARE(other.known(inBook, {}), known && !name.isEmpty());
        }
    }

    // Bad files are named and the good ones imported; a ragged CSV row and a nameless one are told by line.
    void badFilesNamedGoodOnesImported()
    {
        // The 2.1 card has only N, which becomes "Dunn, Cy". The 4.0 card's BDAY:--1224 has no
        // year and is stored as 1604-12-24. The 3.0 card has only an e-mail, so it has no name and
        // is left out.
        const QString cards = write(m_home->file("cards.vcf"),
                                    "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Dunn;Cy\r\nTEL;HOME:7\r\nBDAY:1970-01-02\r\n"
                                    "END:VCARD\r\nBEGIN:VCARD\r\nVERSION:4.0\r\nFN:Di Eve\r\nBDAY:--1224\r\n"
                                    "END:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nEMAIL:x@y.example\r\nEND:VCARD\r\n");
        const QString ragged
            = write(m_home->file("ragged.csv"), "Name,Email\nAl,al@x.example,extra\n,nobody@x\nBea,\n");
        const QString junk = write(m_home->file("junk.txt"), "hello\n");
        const QString noNames = write(m_home->file("sums.csv"), "Amount,Date\n1,2\n");
        // The missing file is never written, so it cannot be read.
        const QString missing = m_home->file("missing.vcf");
        QStringList summaries;
        const QStringList unread
            = ContactImport::runFileImport({ cards, ragged, junk, noNames, missing }, true, &summaries);
        // Only junk.txt, sums.csv and missing.vcf are unread, in the order they were given and
        // with native separators. The ragged CSV and the card without a name count as read, and
        // their problems appear only in the summaries.
        QCOMPARE(unread,
                 (QStringList { QDir::toNativeSeparators(junk), QDir::toNativeSeparators(noNames),
                                QDir::toNativeSeparators(missing) }));
        QCOMPARE(table("SELECT NAME FROM ADDRESS ORDER BY ID"), (QStringList { "Dunn, Cy", "Di Eve", "Al", "Bea" }));
        const QString text = summaries.join(QLatin1Char('\n'));
        QVERIFY2(text.contains("ragged.csv: line 2 has 3 cells where the header has 2"), qPrintable(text));
        QVERIFY2(text.contains("ragged.csv, line 3: a contact has no name"), qPrintable(text));
        QVERIFY2(text.contains("cards.vcf: a contact has no name"), qPrintable(text));
        QVERIFY2(text.contains("junk.txt is not a vCard file"), qPrintable(text));
        QVERIFY2(text.contains("sums.csv: its first line names no column of a name"), qPrintable(text));
        QVERIFY2(text.contains("missing.vcf could not be read"), qPrintable(text));
        // The dates came with the contacts.
        QCOMPARE(table("SELECT DATE, NAME, OCCASION FROM DATES ORDER BY ID"),
                 (QStringList { "1970-01-02|Dunn, Cy|Birthday", "1604-12-24|Di Eve|Birthday" }));
    }

    // iCalendar files (two calendars in one file, as some programs write them) go into Dates by Month; events
    // without a date or a title are counted and named, a file with no events is named, and a second import
    // finds every date there.
    void calendarFiles()
    {
        // The first calendar gives a yearly birthday (Birthday), the "Wedding anniversary"
        // (Anniversary) and an event without a date. The second gives a date-time in UTC, whose
        // date 2027-01-04 is kept as an Event, and an event without a SUMMARY. That makes the two
        // events left out.
        const QString ics = write(m_home->file("family.ics"),
                                  "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Calendar//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:a1\r\nDTSTART;VALUE=DATE:19800310\r\nRRULE:FREQ=YEARLY\r\n"
                                  "SUMMARY:Ann Lee\r\nCATEGORIES:Birthday,Family\r\nEND:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\nUID:a2\r\nDTSTART;VALUE=DATE:20050612\r\n"
                                  "SUMMARY:Wedding anniversary\r\nEND:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\nUID:a3\r\nSUMMARY:No date at all\r\nEND:VEVENT\r\n"
                                  "END:VCALENDAR\r\n"
                                  "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Calendar//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:b1\r\nDTSTART:20270104T093000Z\r\nSUMMARY:Dentist\r\n"
                                  "END:VEVENT\r\nBEGIN:VEVENT\r\nUID:b2\r\nDTSTART;VALUE=DATE:20270105\r\n"
                                  "END:VEVENT\r\nEND:VCALENDAR\r\n");
        const QString empty = write(m_home->file("empty.ics"), "hello\n");
        QStringList summaries;
        QCOMPARE(ContactImport::runFileImport({ ics, empty }, true, &summaries),
                 QStringList { QDir::toNativeSeparators(empty) });
        QCOMPARE(table("SELECT DATE, NAME, OCCASION FROM DATES ORDER BY ID"),
                 (QStringList { "1980-03-10|Ann Lee|Birthday", "2005-06-12|Wedding anniversary|Anniversary",
                                "2027-01-04|Dentist|Event" }));
        // A calendar file adds dates only, never address records.
        QCOMPARE(table("SELECT COUNT(*) FROM ADDRESS"), QStringList { "0" });
        const QString text = summaries.join(QLatin1Char('\n'));
        QVERIFY2(text.contains("family.ics: 2 events without a date or a title were left out"), qPrintable(text));
        QVERIFY2(text.contains("empty.ics holds no calendar events"), qPrintable(text));
        summaries.clear();
        // The second run of the same file finds all 3 dates, and DATES keeps its count of 3.
        QVERIFY(ContactImport::runFileImport({ ics }, true, &summaries).size() == 0);
        QCOMPARE(table("SELECT COUNT(*) FROM DATES"), QStringList { "3" });
        QVERIFY2(summaries.join('\n').contains("Duplicates (already in the dates, or met twice): 3"),
                 qPrintable(summaries.join('\n')));
    }

    // "ostrel --home DIR --import FILE...": into a new book with no window; the bad file named on standard
    // error and the exit code 1, the good ones imported; a second run finds every contact and date there.
    void headlessImport()
    {
        // This temporary directory is the child process's --home. The input files stay under
        // m_home.
        QTemporaryDir home;
        const QString good = write(m_home->file("good.vcf"),
                                   "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nBDAY:1980-03-10\r\nEND:VCARD\r\n"
                                   "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Bo Chen\r\nANNIVERSARY:--0612\r\nEND:VCARD\r\n");
        const QString csv = write(m_home->file("more.csv"), "Name,Mobile\nCy Dunn,333\n");
        const QString junk = write(m_home->file("junk.txt"), "hello\n");
        auto run = [&](const QStringList& files, QString* out, QString* err) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // With DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM removed, the binary is checked to
            // run with no display at all.
            env.remove(QStringLiteral("DISPLAY"));
            env.remove(QStringLiteral("WAYLAND_DISPLAY"));
            env.remove(QStringLiteral("QT_QPA_PLATFORM"));
            p.setProcessEnvironment(env);
            p.start(QStringLiteral(OSTREL_BINARY), QStringList { "--home", home.path(), "--import" } + files);
            // A run that does not finish in 60 seconds gives -1, and so does one that crashes.
            // Otherwise the exit code is returned.
            if (!p.waitForFinished(60000))
                return -1;
            *out = QString::fromLocal8Bit(p.readAllStandardOutput());
            *err = QString::fromLocal8Bit(p.readAllStandardError());
            return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        };
        QString out, err;
        // The exit code is 1 because junk.txt cannot be read. Ann Lee, Bo Chen and Cy Dunn are
        // still added, which makes "Added: 3".
        QCOMPARE(run({ good, junk, csv }, &out, &err), 1);
        QVERIFY2(err.contains(QDir::toNativeSeparators(junk) + " could not be read"), qPrintable(err));
        QVERIFY2(!err.contains("good.vcf") && !err.contains("more.csv"), qPrintable(err));
        QVERIFY2(out.contains("Added: 3\n"), qPrintable(out));
        QVERIFY2(out.contains("birthdays and anniversaries"), qPrintable(out));
        const QString book = home.filePath("OSTREL.MDB");
        QVERIFY(QFileInfo::exists(book));
        // Only the first column of each row is read, from the child's OSTREL.MDB and not from
        // Ostrel::DataPath.
        auto rowsOf = [&](const QString& sql) {
            QStringList found;
            DbConnection conn(book, DbConnection::ReadOnly);
            QSqlQuery q(conn.db());
            q.exec(sql);
            while (q.next())
                found << q.value(0).toString();
            return found;
        };
        QCOMPARE(rowsOf("SELECT NAME FROM ADDRESS ORDER BY ID"), (QStringList { "Ann Lee", "Bo Chen", "Cy Dunn" }));
        // The 4.0 card's ANNIVERSARY:--0612 has no year and is stored as 1604-06-12, as with
        // year-less birthdays.
        QCOMPARE(rowsOf("SELECT DATE || ' ' || OCCASION FROM DATES ORDER BY ID"),
                 (QStringList { "1980-03-10 Birthday", "1604-06-12 Anniversary" }));

        // When every file is read the exit code is 0. The 3 contacts and the 2 dates are all
        // reported as duplicates, and the book stays at 3 rows. With no files at all the exit code
        // is 2.
        QCOMPARE(run({ good, csv }, &out, &err), 0);
        QVERIFY2(out.contains("Added: 0\nSkipped: 0\nDuplicates (already in the address book, or met twice): 3"),
                 qPrintable(out));
        QVERIFY2(out.contains("Duplicates (already in the dates, or met twice): 2"), qPrintable(out));
        QCOMPARE(rowsOf("SELECT COUNT(*) FROM ADDRESS"), QStringList { "3" });
        QCOMPARE(run({}, &out, &err), 2);
    }

    // A CSV file's columns and first rows are shown before the import; No reads nothing from it.
    void csvPreviewAskedFirst_data()
    {
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<int>("stored");
        QTest::newRow("Yes") << PromptAnswer::Yes << 2;
        QTest::newRow("No") << PromptAnswer::No << 0;
    }

    void csvPreviewAskedFirst()
    {
        QFETCH(PromptAnswer, answer);
        QFETCH(int, stored);
        const QString path
            = write(m_home->file("book.csv"), "Given Name,Family Name,Mobile,Shoe Size\nAnn,Lee,333,5\nBo,Chen,,9\n");
        ScriptedPrompt prompt;
        // The first answer goes to the preview. YesToAll answers any question that follows, so
        // only the preview's answer decides what is stored.
        prompt.setNextAnswers({ answer, PromptAnswer::YesToAll });
        // It is called without the further arguments, which is how the preview is asked here.
        ContactImport::runFileImport({ path });
        const ScriptedPrompt::Question preview = prompt.questions().first();
        QCOMPARE(preview.title, QStringLiteral("Import"));
        QCOMPARE(preview.buttons, PromptButtons::YesNo);
        // Each mapped column is shown as "field ← header" and the unmapped one as "Not read". The
        // first rows follow, with Bo's empty Mobile left out of his line.
        QVERIFY2(preview.text.contains(QString::fromUtf8("Name (given) \u2190 Given Name\nName (family) \u2190 Family "
                                                         "Name\nCell Phone \u2190 Mobile\nNot read: Shoe Size\n\n"
                                                         "Ann Lee | 333\nBo Chen")),
                 qPrintable(preview.text));
        QCOMPARE(table("SELECT NAME FROM ADDRESS").size(), stored);
    }

    // Every exported card carries its record's UID, the same at every export; an exported file edited
    // elsewhere and read back updates the records it came from, without a question and without a second
    // record, and a card not changed is told as already there.
    void exportEditReimportUpdates()
    {
        // The PRINT flags differ between the records so that the later check shows that the update
        // leaves fields the card does not carry unchanged.
        exec("INSERT INTO ADDRESS (NAME, EMAIL, HOMEPHONE, PRINT) VALUES ('Ann Lee', 'ann@x.example', '111', 1), "
             "('Bo Chen', '', '222', 0), ('Cy Dunn', '', '333', 1)");
        const QByteArray first = exported();
        const QMap<QString, QString> uids = uidsByName(first);
        QCOMPARE(uids.size(), 3);
        // All three UIDs are distinct, and the next check shows that a second export gives the
        // same ones.
        QCOMPARE(QSet<QString>(uids.begin(), uids.end()).size(), 3);
        for (const QString& uid : uids)
            QVERIFY2(QRegularExpression("^urn:uuid:[0-9a-f-]{36}$").match(uid).hasMatch(), qPrintable(uid));
        QCOMPARE(uidsByName(exported()), uids);

        // Edited elsewhere: Ann's phone and name, Bo kept as he was.
        QByteArray edited = first;
        // Only Ann's FN and her ":111" phone value change. Bo and Cy stay as exported and are
        // therefore counted as already there.
        edited.replace("FN:Ann Lee", "FN:Ann Lee-Smith").replace(":111", ":999");
        const QString path = write(m_home->file("edited.vcf"), edited);
        ScriptedPrompt prompt;
        QStringList summaries;
        QVERIFY(ContactImport::runFileImport({ path }, false, &summaries).isEmpty());
        for (const ScriptedPrompt::Question& q : prompt.questions())
            QVERIFY2(q.buttons == PromptButtons::Ok, qPrintable(q.text)); // told, never asked
        // Ann keeps ID 1 and her PRINT flag under the new name and phone, and no fourth record is
        // made.
        QCOMPARE(table("SELECT ID, NAME, EMAIL, HOMEPHONE, PRINT FROM ADDRESS ORDER BY ID"),
                 (QStringList { "1|Ann Lee-Smith|ann@x.example|999|1", "2|Bo Chen||222|0", "3|Cy Dunn||333|1" }));
        const QString text = summaries.join('\n');
        QVERIFY2(text.contains("Added: 0\n") && text.contains("or met twice): 2\nUpdated (the card carried the record's "
                                                               "UID): 1"),
                 qPrintable(text));
        // The renamed record still exports with the UID it had under its old name.
        QCOMPARE(uidsByName(exported()).value("Ann Lee-Smith"), uids.value("Ann Lee"));

        // Into another book the cards bring their UIDs along, and its export carries them again.
        m_home = std::make_unique<TestHome>();
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        const QString firstPath = write(m_home->file("first.vcf"), first);
        QVERIFY(ContactImport::runFileImport({ firstPath }, true).isEmpty());
        QCOMPARE(uidsByName(exported()), uids);
        // The second import of the same file matches the UIDs it brought along, so the book stays
        // at 3 records.
        QVERIFY(ContactImport::runFileImport({ firstPath }, true).isEmpty());
        QCOMPARE(table("SELECT COUNT(*) FROM ADDRESS"), QStringList { "3" });
    }

    // A record's UID outlives the upgrade of an older book: the export after it carries the UID the record
    // was given before.
    void uidSurvivesUpgrade()
    {
        // The book that init created is removed so that the version-8 fixture can be written in
        // its place.
        QVERIFY(QFile::remove(Ostrel::DataPath));
        fixtures::makeVersion8(Ostrel::DataPath, 3, 0, 0);
        QHash<qint64, QString> before;
        {
            DbConnection c(Ostrel::DataPath);
            QString error;
            // The UIDs of IDs 1 to 3 are read in their own block, so this connection is closed
            // before the upgrade opens the file.
            QVERIFY2(RecordIdentity::uidsOf(c.db(), "ADDRESS", { 1, 2, 3 }, &before, &error), qPrintable(error));
        }
        ScriptedPrompt prompt;
        // The ScriptedPrompt answers any question the upgrade asks, and the book is expected to be
        // rebuilt.
        QCOMPARE(UpgradeRecordsDatabase(Ostrel::DataPath, 9), UpgradeResult::Rebuilt);
        QMap<QString, QString> expected;
        for (const QString& row : table("SELECT ID, NAME FROM ADDRESS"))
            expected.insert(row.section('|', 1), before.value(row.section('|', 0, 0).toLongLong()));
        QCOMPARE(expected.size(), 3);
        QCOMPARE(uidsByName(exported()), expected);
    }

    // A 50 MB file: the cards around a card far too large for the book are imported, and the message names
    // the file and the card that was cut.
    void fiftyMegabyteFile()
    {
        QByteArray data = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nEND:VCARD\r\n"
                          "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Huge\r\nNOTE:";
        // The 50 MiB NOTE makes the middle card far too large, while the cards before and after it
        // stay small.
        data += QByteArray(50 * 1024 * 1024, 'x');
        data += "\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bo Chen\r\nEND:VCARD\r\n";
        const QString path = write(m_home->file("huge.vcf"), data);
        // Freeing the 50 MB copy before the import keeps only one large buffer alive.
        data.clear();
        QStringList summaries;
        ContactImport::runFileImport({ path }, true, &summaries);
        const QStringList names = table("SELECT NAME FROM ADDRESS ORDER BY ID");
        // The huge card is still imported under its name, with only its note cut, between the two
        // small cards.
        QCOMPARE(names, (QStringList { "Ann Lee", "Huge", "Bo Chen" }));
        const QString text = summaries.join('\n');
        QVERIFY2(text.contains(QDir::toNativeSeparators(path)), qPrintable(text.left(2000)));
        QVERIFY2(text.contains("cut or left out:\nHuge (Note (cut))"), qPrintable(text.left(2000)));
        // The summary names the file and the cut card but must not echo the note's 50 MB.
        QVERIFY2(text.size() < 10000, "the message is short, not the file's contents");
    }

    // Cancel during a file import keeps exactly the contacts imported before it, and says so.
    void cancelKeepsWhatWasImported()
    {
        QByteArray data;
        // Eight cards, Person 1 to 8, each with a birthday 1980-01-01 to 1980-01-08.
        for (int i = 1; i <= 8; ++i)
            data += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Person " + QByteArray::number(i)
                + "\r\nBDAY:1980-01-0" + QByteArray::number(i) + "\r\nEND:VCARD\r\n";
        const QString path = write(m_home->file("eight.vcf"), data);
        // The import stops once progress reports 3. The contacts stored up to then stay, and no
        // date of any card is written, because the dates come after the stop.
        CancelAt cancel(3);
        QStringList summaries;
        ContactImport::runFileImport({ path }, true, &summaries);
        QCOMPARE(table("SELECT NAME FROM ADDRESS ORDER BY ID"), (QStringList { "Person 1", "Person 2", "Person 3" }));
        QCOMPARE(table("SELECT COUNT(*) FROM DATES"), QStringList { "0" }); // nothing after the stop
        QVERIFY2(summaries.join('\n').contains("Added: 3\n"), qPrintable(summaries.join('\n')));
        QVERIFY2(summaries.join('\n').contains("The import was stopped"), qPrintable(summaries.join('\n')));
    }
};

// The test runs without a GUI application. Every question goes to a ScriptedPrompt or a child
// process instead.
QTEST_GUILESS_MAIN(TestContactFiles)
#include "test_contact_files.moc"
