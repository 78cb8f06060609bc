// File > Import on real files: vCards of every version and CSV files of other address books through the
// column table, bad files named and the good ones still imported, the CSV preview asked before anything
// is read, and the dates that come with the contacts.

#include "ContactCsv.h"
#include "ContactImport.h"
#include "Database.h"
#include "Prompt.h"
#include "Schema.h"
#include "TestSupport.h"

#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

QString write(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
    return path;
}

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

} // namespace

class TestContactFiles : public QObject {
    Q_OBJECT

private:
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
        QTest::newRow("given and family names, split address")
            << QByteArray("First Name,Last Name,E-mail Address,E-mail 2 Address,Home Phone,Business Phone,Mobile "
                          "Phone,Home Street,Home City,Home Postal Code,Home Country,Company,Notes\r\n"
                          "Ann,Lee,ann@lee.example,ann@home.example,111,222,333,1 High St,Leeds,LS1,UK,Lee Ltd,"
                          "\"Likes tea, \"\"strong\"\"\"\r\n")
            << QStringList { "Ann Lee|ann@lee.example|111|222|333||1 High St\nLeeds LS1\nUK|Organisation: Lee "
                             "Ltd\nE-mail: ann@home.example\nNote: Likes tea, \"strong\"" };
        QTest::newRow("full name, accents and case in the header")
            << QByteArray("full name,EMAIL,Téléphone,Mobile\nBo Chen,bo@chen.example,9,8\n")
            << QStringList { "Bo Chen|bo@chen.example|||8|||" };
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
        QVERIFY(ContactImport::runFileImport({ path }, true, &summaries).isEmpty());
        QTEST(
            table("SELECT NAME, EMAIL, HOMEPHONE, WORKPHONE, CELLPHONE, FAX, ADDRESS, OTHER FROM ADDRESS ORDER BY ID"),
            "addresses");
    }

    // Bad files are named and the good ones imported; a ragged CSV row and a nameless one are told by line.
    void badFilesNamedGoodOnesImported()
    {
        const QString cards = write(m_home->file("cards.vcf"),
                                    "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Dunn;Cy\r\nTEL;HOME:7\r\nBDAY:1970-01-02\r\n"
                                    "END:VCARD\r\nBEGIN:VCARD\r\nVERSION:4.0\r\nFN:Di Eve\r\nBDAY:--1224\r\n"
                                    "END:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nEMAIL:x@y.example\r\nEND:VCARD\r\n");
        const QString ragged
            = write(m_home->file("ragged.csv"), "Name,Email\nAl,al@x.example,extra\n,nobody@x\nBea,\n");
        const QString junk = write(m_home->file("junk.txt"), "hello\n");
        const QString noNames = write(m_home->file("sums.csv"), "Amount,Date\n1,2\n");
        const QString missing = m_home->file("missing.vcf");
        QStringList summaries;
        const QStringList unread
            = ContactImport::runFileImport({ cards, ragged, junk, noNames, missing }, true, &summaries);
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

    // "ostrel --home DIR --import FILE...": into a new book with no window; the bad file named on standard
    // error and the exit code 1, the good ones imported; a second run finds every contact and date there.
    void headlessImport()
    {
        QTemporaryDir home;
        const QString good = write(m_home->file("good.vcf"),
                                   "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nBDAY:1980-03-10\r\nEND:VCARD\r\n"
                                   "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Bo Chen\r\nANNIVERSARY:--0612\r\nEND:VCARD\r\n");
        const QString csv = write(m_home->file("more.csv"), "Name,Mobile\nCy Dunn,333\n");
        const QString junk = write(m_home->file("junk.txt"), "hello\n");
        auto run = [&](const QStringList& files, QString* out, QString* err) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.remove(QStringLiteral("DISPLAY"));
            env.remove(QStringLiteral("WAYLAND_DISPLAY"));
            env.remove(QStringLiteral("QT_QPA_PLATFORM"));
            p.setProcessEnvironment(env);
            p.start(QStringLiteral(OSTREL_BINARY), QStringList { "--home", home.path(), "--import" } + files);
            if (!p.waitForFinished(60000))
                return -1;
            *out = QString::fromLocal8Bit(p.readAllStandardOutput());
            *err = QString::fromLocal8Bit(p.readAllStandardError());
            return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        };
        QString out, err;
        QCOMPARE(run({ good, junk, csv }, &out, &err), 1);
        QVERIFY2(err.contains(QDir::toNativeSeparators(junk) + " could not be read"), qPrintable(err));
        QVERIFY2(!err.contains("good.vcf") && !err.contains("more.csv"), qPrintable(err));
        QVERIFY2(out.contains("Added: 3\n"), qPrintable(out));
        QVERIFY2(out.contains("birthdays and anniversaries"), qPrintable(out));
        const QString book = home.filePath("OSTREL.MDB");
        QVERIFY(QFileInfo::exists(book));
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
        QCOMPARE(rowsOf("SELECT DATE || ' ' || OCCASION FROM DATES ORDER BY ID"),
                 (QStringList { "1980-03-10 Birthday", "1604-06-12 Anniversary" }));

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
        prompt.setNextAnswers({ answer, PromptAnswer::YesToAll });
        ContactImport::runFileImport({ path });
        const ScriptedPrompt::Question preview = prompt.questions().first();
        QCOMPARE(preview.title, QStringLiteral("Import"));
        QCOMPARE(preview.buttons, PromptButtons::YesNo);
        QVERIFY2(preview.text.contains(QString::fromUtf8("Name (given) \u2190 Given Name\nName (family) \u2190 Family "
                                                         "Name\nCell Phone \u2190 Mobile\nNot read: Shoe Size\n\n"
                                                         "Ann Lee | 333\nBo Chen")),
                 qPrintable(preview.text));
        QCOMPARE(table("SELECT NAME FROM ADDRESS").size(), stored);
    }
};

QTEST_GUILESS_MAIN(TestContactFiles)
#include "test_contact_files.moc"
