// SPDX-License-Identifier: GPL-3.0-or-later
#include "Database.h"
#include "DbHelpers.h"
#include "Files.h"
#include "ProgramFolder.h"
#include "Prompt.h"
#include "Schema.h"
#include "StorageFixtures.h"
#include "TestSupport.h"

#include <QProcess>
#include <QSqlQuery>
#include <QtTest>

// Qt Test runs each private slot as a test, and the _data slots feed rows to the slot of the same
// name; every test that touches files first creates its own TestHome.
class TestDbHelpers : public QObject {
    Q_OBJECT

private slots:
    // A current database that a crash left with an unfinished change (a hot journal) still reads as
    // current, so start-up does not rebuild it; the change is rolled back.
    void versionReadBehindAnUnfinishedChange()
    {
        TestHome home;
        // With 300 addresses the update touches many pages, so with the script's one-page cache
        // SQLite must write changed pages into the file before the transaction ends.
        fixtures::makeVersion8(Ostrel::DataPath, 300, 2, 2);
        // The version-8 data is stamped 9 so that it reads as a current database.
        QVERIFY(SetDatabaseVersion(Ostrel::DataPath, 9));
        QProcess crash;
        // The script turns off Python's implicit transactions, begins one by hand, renames every
        // address and empties the version table, then os._exit leaves without commit or close, so
        // the rollback journal stays behind as a hot journal.
        crash.start("python3", { "-c",
                                 "import sqlite3,sys,os\n"
                                 "c=sqlite3.connect(sys.argv[1],isolation_level=None)\n"
                                 "c.execute('PRAGMA cache_size=1')\n"
                                 "c.execute('BEGIN')\n"
                                 "c.execute(\"UPDATE Address SET NAME='changed'\")\n"
                                 "c.execute('DELETE FROM [Database Info]')\n"
                                 "os._exit(0)\n",
                                 Ostrel::DataPath });
        // Waits at most 20000 ms for the script.
        QVERIFY(crash.waitForFinished(20000));
        // A non-empty journal shows the crash really left an unfinished change behind.
        QVERIFY(QFileInfo(Ostrel::DataPath + "-journal").size() > 0);
        // The deleted version row comes back only if reading the version rolls the journal back
        // first; otherwise this would read 0.
        QCOMPARE(DatabaseVersion(Ostrel::DataPath), 9);
        QCOMPARE(fixtures::count(Ostrel::DataPath, "Address"), 300);
        DbConnection c(Ostrel::DataPath, DbConnection::ReadOnly);
        QSqlQuery q(c.db());
        QVERIFY(q.exec("SELECT COUNT(*) FROM Address WHERE NAME = 'changed'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }

    void versionOfFilesThatHaveNone_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("create");
        // No file, 8192 bytes of one repeated value, and an empty file: none holds a version to
        // read, so each must report 0.
        QTest::newRow("missing file") << QByteArray() << false;
        QTest::newRow("random bytes") << QByteArray(8192, '\x5a') << true;
        QTest::newRow("zero bytes") << QByteArray() << true;
    }

    void versionOfFilesThatHaveNone()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, create);
        TestHome home;
        // The "missing file" row skips this and leaves no file at all.
        if (create)
            fixtures::writeBytes(Ostrel::DataPath, content);
        QCOMPARE(DatabaseVersion(Ostrel::DataPath), 0);
    }

    void setVersionCreatesThenUpdatesOneRow()
    {
        TestHome home;
        {
            DbConnection c(Ostrel::DataPath, DbConnection::ReadWriteCreate);
            fixtures::exec(c.db(), "CREATE TABLE T (A INTEGER)");
        }
        // A database with no version table reads as 0.
        QCOMPARE(DatabaseVersion(Ostrel::DataPath), 0);
        QVERIFY(SetDatabaseVersion(Ostrel::DataPath, 8));
        QCOMPARE(DatabaseVersion(Ostrel::DataPath), 8);
        QVERIFY(SetDatabaseVersion(Ostrel::DataPath, 9));
        QCOMPARE(DatabaseVersion(Ostrel::DataPath), 9);
        // The second call updated the existing row in place instead of adding one.
        QCOMPARE(fixtures::count(Ostrel::DataPath, "Database Info"), 1);
        // Setting the version of a file that does not exist fails and must not create the file.
        QVERIFY(!SetDatabaseVersion(home.file("missing.mdb"), 9));
        QVERIFY(!QFile::exists(home.file("missing.mdb")));
    }

    void convertFieldValue_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("oldType");
        QTest::addColumn<int>("oldSize");
        QTest::addColumn<int>("newType");
        QTest::addColumn<int>("newSize");
        QTest::addColumn<bool>("zeroLength");
        QTest::addColumn<QVariant>("expected");
        // Each row gives the value, old type and size, new type and size, whether the new field
        // accepts zero-length text, and the expected result; a null expected value means the
        // conversion must yield null.
        QTest::newRow("null stays null") << QVariant() << int(dbText) << 50 << int(dbLong) << 0 << true << QVariant();
        QTest::newRow("same size unchanged") << QVariant("  abc ") << int(dbText) << 50 << int(dbText) << 50 << true
                                             << QVariant("  abc ");
        // Cutting to 20 gives one blank and 19 x, and trimming leaves the 19 x; the yyyy never
        // makes it in.
        QTest::newRow("text 50 to 20 cut and trimmed")
            << QVariant(" " + QString(30, 'x') + "yyyy") << int(dbText) << 50 << int(dbText) << 20 << true
            << QVariant(QString(19, 'x'));
        // Leading digits are kept, so "12abc" gives 12, while text with no leading digits gives 0.
        QTest::newRow("12abc to Long") << QVariant("12abc") << int(dbText) << 50 << int(dbLong) << 0 << true
                                       << QVariant(12);
        QTest::newRow("letters to Long") << QVariant("abc") << int(dbText) << 50 << int(dbLong) << 0 << true
                                         << QVariant(0);
        // A value that does not fit Integer becomes null rather than a cut-down number.
        QTest::newRow("too big for Integer") << QVariant("70000") << int(dbText) << 50 << int(dbInteger) << 0 << true
                                             << QVariant();
        // Rounding halves to even, so 2.5 gives 2.
        QTest::newRow("2.5 to Integer halves to even") << QVariant("2.5") << int(dbText) << 10 << int(dbInteger) << 0
                                                       << true << QVariant(2);
        QTest::newRow("text to Boolean") << QVariant("3") << int(dbText) << 10 << int(dbBoolean) << 0 << true
                                         << QVariant(1);
        // Day/month/year text becomes an ISO date; text that is no date becomes null.
        QTest::newRow("text to Date") << QVariant("17/03/2024") << int(dbText) << 11 << int(dbDate) << 0 << true
                                      << QVariant("2024-03-17");
        QTest::newRow("not a date") << QVariant("soon") << int(dbText) << 11 << int(dbDate) << 0 << true << QVariant();
        // The number becomes text and is then cut to the new size: 1234567 gives "1234".
        QTest::newRow("number to Text") << QVariant(1234567) << int(dbLong) << 0 << int(dbText) << 4 << true
                                        << QVariant("1234");
        // Three blanks trim to empty text, which this field refuses, so a single blank is stored
        // instead.
        QTest::newRow("empty into no-zero-length Text")
            << QVariant("   ") << int(dbText) << 50 << int(dbText) << 20 << false << QVariant(" ");
    }

    void convertFieldValue()
    {
        QFETCH(QVariant, value);
        QFETCH(int, oldType);
        QFETCH(int, oldSize);
        QFETCH(int, newType);
        QFETCH(int, newSize);
        QFETCH(bool, zeroLength);
        QFETCH(QVariant, expected);
        // The brace list fills name, old type, old size, new type, new size and zeroLength in that
        // order.
        const QVariant got = ConvertFieldValue(value, {"F", oldType, oldSize, newType, newSize, zeroLength});
        // Nullness is compared first, then the string forms, so 12 and "12" count as equal.
        QCOMPARE(got.isNull(), expected.isNull());
        if (!expected.isNull())
            QCOMPARE(got.toString(), expected.toString());
    }

    void tableChangedAndCopy()
    {
        TestHome home;
        DbConnection c(home.file("t.db"), DbConnection::ReadWriteCreate);
        QSqlDatabase& db = c.db();
        // The old data sits under the name with the $$ suffix; CopyTableData reads from it into
        // the T that createTableSql builds from the definition.
        fixtures::exec(db, "CREATE TABLE [T$$] ([ID] INTEGER PRIMARY KEY AUTOINCREMENT, [NAME] TEXT(50) "
                           "CHECK(length([NAME]) <= 50), [CODE] TEXT(10) CHECK(length([CODE]) <= 10), [GONE] TEXT(5))");
        fixtures::exec(db, "INSERT INTO [T$$] (NAME, CODE, GONE) VALUES ('  A long name that runs past twenty', "
                           "'12abc', 'x'), ('B', 'zz', 'y')");
        TableDef same;
        same.name = "T";
        AddCounterField(same, "ID");
        AddTextField(same, "NAME", 50);
        AddTextField(same, "CODE", 10);
        // Only GONE differs from the stored table: 255 here against 5 there.
        AddTextField(same, "GONE", 255);
        QVERIFY(TableChanged(db, same));  // GONE's size differs

        // The new definition cuts NAME to 20, turns CODE from text into Long, drops GONE and adds
        // NEWFIELD.
        TableDef def;
        def.name = "T";
        AddCounterField(def, "ID");
        AddTextField(def, "NAME", 20);
        AddLongField(def, "CODE");
        AddLongField(def, "NEWFIELD");
        QVERIFY(TableChanged(db, def));
        fixtures::exec(db, createTableSql(def));
        QVERIFY(CopyTableData(db, def));
        QSqlQuery q(db);
        QVERIFY(q.exec("SELECT ID, NAME, CODE, NEWFIELD FROM T ORDER BY ID"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        // "  A long name that runs past twenty" cut to 20 is "  A long name that r", and trimming
        // drops the two leading blanks.
        QCOMPARE(q.value(1).toString(), QString("A long name that r"));
        QCOMPARE(q.value(2).toInt(), 12);
        QCOMPARE(q.value(3).toInt(), 0);  // a new field keeps its default
        QVERIFY(q.next());
        // "zz" has no leading digits, so as Long it becomes 0.
        QCOMPARE(q.value(2).toInt(), 0);
    }

    // A table that only gained a field is copied in one statement; the values must come out as the
    // row-by-row conversion gives them (an empty text becomes a blank where the field refuses one).
    void copyWithAddedFieldKeepsValues()
    {
        TestHome home;
        DbConnection c(home.file("t.db"), DbConnection::ReadWriteCreate);
        QSqlDatabase& db = c.db();
        fixtures::exec(db, "CREATE TABLE [T$$] ([ID] INTEGER PRIMARY KEY AUTOINCREMENT, [NAME] TEXT(50), "
                           "[MEMO] TEXT(20), [N] INTEGER)");
        // The rows hold an empty text, NULLs, padded text, an integer in a text field and an empty
        // blob; the gapped ids 3, 7, 9 and 12 also show that ids are carried over unchanged.
        fixtures::exec(db, "INSERT INTO [T$$] (ID, NAME, MEMO, N) VALUES (3, '', '', 1), (7, NULL, 'm', NULL), "
                           "(9, '  x ', '   ', 2), (12, 5, x'', 3)");
        TableDef def;
        def.name = "T";
        AddCounterField(def, "ID");
        AddTextField(def, "NAME", 50);
        // NAME refuses zero-length text.
        def.fields.last().allowZeroLength = false;
        AddTextField(def, "MEMO", 20);
        AddLongField(def, "N");
        AddLongField(def, "ADDED");
        fixtures::exec(db, createTableSql(def));
        QVERIFY(CopyTableData(db, def));
        QSqlQuery q(db);
        QVERIFY(q.exec("SELECT ID, NAME, typeof(NAME), MEMO, N FROM T ORDER BY ID"));
        // Empty NAME becomes a blank, a NULL NAME stays null, padded text is kept since no size
        // shrank, the integer 5 becomes text "5", and the empty blob reads as empty text; NULLs
        // read back through toString as empty strings.
        const QList<QStringList> expected = {{"3", " ", "text", "", "1"},
                                             {"7", "", "null", "m", ""},
                                             {"9", "  x ", "text", "   ", "2"},
                                             {"12", "5", "text", "", "3"}};
        for (const QStringList& row : expected) {
            QVERIFY(q.next());
            for (int i = 0; i < row.size(); ++i)
                QCOMPARE(q.value(i).toString(), row.at(i));
        }
        // Exactly the four rows came across.
        QVERIFY(!q.next());
    }

    void unchangedTableIsNotChanged()
    {
        TestHome home;
        DbConnection c(home.file("t.db"), DbConnection::ReadWriteCreate);
        // Each records table is made under its $$ name from its own definition, so TableChanged
        // must find nothing to change; a failure message names the table.
        for (const TableDef& t : recordsSchema()) {
            TableDef renamed = t;
            renamed.name = t.name + "$$";
            fixtures::exec(c.db(), createTableSql(renamed));
            QVERIFY2(!TableChanged(c.db(), t), qPrintable(t.name));
        }
    }

    void reportWithSeveralErrorsWritesTheLog()
    {
        TestHome home;
        // ScriptedPrompt collects the questions the code asks, and the test reads them back.
        ScriptedPrompt prompt;
        DbError e = DbError::make(3000, "The disk is full.");
        // Prepending a second entry gives the error several entries, which makes the report write
        // DBERROR.LOG and point to it in the prompt.
        e.collection.prepend({"SQLite", 13, "database or disk is full"});
        ReportDbError(e, "CreateDatabase");
        QCOMPARE(prompt.questions().size(), 1);
        const auto& q = prompt.questions().first();
        QCOMPARE(q.icon, PromptIcon::Critical);
        QVERIFY(q.text.startsWith("Error in CreateDatabase: 3000\nThe disk is full."));
        QVERIFY(q.text.endsWith("For more details, refer to the file: " + programFile("DBERROR.LOG")));
        const QStringList lines = QString::fromUtf8(fixtures::readBytes(programFile("DBERROR.LOG"))).split('\n');
        QCOMPARE(lines.at(1), QString("Error in CreateDatabase: 3000"));
        QCOMPARE(lines.at(2), QString("The disk is full."));
        QCOMPARE(lines.at(3), QString());
        QCOMPARE(lines.at(4), QString("Source: SQLite"));
        QCOMPARE(lines.at(5), QString("Number: 13"));
        QCOMPARE(lines.at(6), QString("Description: database or disk is full"));

        prompt.clear();
        // Removing the log first lets the check below show that a single error writes none.
        QFile::remove(programFile("DBERROR.LOG"));
        ReportDbError(DbError::make(11, "single"), "X");
        QVERIFY(!QFile::exists(programFile("DBERROR.LOG")));
        // With one entry the text is only the heading and the message, with no pointer to a file.
        QCOMPARE(prompt.questions().first().text, QString("Error in X: 11\nsingle"));
    }

    // Work copies hold every record: they are made in the program folder, readable by the owner only.
    void tempFileNameMakesAnEmptyFile()
    {
        TestHome home;
        const QString a = TempFileName("cdb");
        const QString b = TempFileName("cdb");
        // The file is made in the TestHome folder.
        QCOMPARE(QFileInfo(a).absolutePath(), QFileInfo(home.path()).absoluteFilePath());
        QVERIFY(QFileInfo(a).fileName().startsWith("cdb"));
        QVERIFY(a.endsWith(".TMP"));
        // Two calls give different names.
        QVERIFY(a != b);
        // The file already exists, empty; mode 0600 means read and write for the owner only.
        QCOMPARE(QFileInfo(a).size(), 0);
        QCOMPARE(fileMode(a), 0600);
    }
};

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestDbHelpers)
#include "test_dbhelpers.moc"
