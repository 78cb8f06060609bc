// SPDX-License-Identifier: GPL-3.0-or-later
#include "Database.h"
#include "DbHelpers.h"
#include "Prompt.h"
#include "Schema.h"
#include "StorageFixtures.h"
#include "TestSupport.h"
#include "Upgrade.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

// The database a first start makes: the start-up check of a missing file, which runs the upgrade driver's
// branch for a new file (and, for the records database, the compaction after it).
bool firstStartDatabase(const QString& path, DatabaseKind kind)
{
    // Both conditions are needed: the file must not exist before the check, and the check must
    // pass without the prompt recording any question. Because `&&` short-circuits, a file already
    // present makes the helper return false without running the check at all.
    ScriptedPrompt prompt;
    return !QFileInfo::exists(path) && CheckDatabaseFile(path, 9, kind) && prompt.questions().isEmpty();
}

} // namespace

class TestSchema : public QObject {
    Q_OBJECT

private slots:
    // A first start must give the records database its 14 tables in this exact order, version 9, a
    // single version row, fields matching every definition, and no indexes.
    void newRecordsDatabaseHasTheTablesInOrder()
    {
        TestHome home;
        QVERIFY(firstStartDatabase(Ostrel::DataPath, DatabaseKind::Records));
        DbConnection c(Ostrel::DataPath);
        // The table names are compared as a list, so a table created in a different order fails as
        // surely as a missing one.
        QCOMPARE(userTables(c.db()), QStringList({"Users", "Setup", "Dates", "Services", "Emergency", "Family", "Auto",
                                                  "Warranty", "Insurance", "Restaurant", "BankCards", "Address",
                                                  "Other", "Database Info"}));
        QCOMPARE(DatabaseVersion(c.db()), 9);
        // Exactly one row in "Database Info": a second row would make the stored version
        // ambiguous.
        QCOMPARE(fixtures::count(Ostrel::DataPath, "Database Info"), 1);
        // Every table has the fields of its definition, with their kinds and sizes.
        for (const TableDef& def : recordsSchema())
            QVERIFY2(!TableChanged(c.db(), def, def.name), qPrintable(def.name));
        // Counts every index in sqlite_master and requires none, so the schema creates no index at
        // all, implicit ones included.
        QSqlQuery q(c.db());
        QVERIFY(q.exec("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }

    // Each row gives a table and its field names in declared order.
    void fieldsAreAsListed_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("Users") << "Users" << QStringList{"Username", "Password", "IDNUM", "PasswordHint"};
        QTest::newRow("Dates") << "Dates" << QStringList{"ID", "DATE", "MONTH", "NAME", "OCCASION", "IDNUM"};
        QTest::newRow("Address") << "Address"
                                 << QStringList{"ID",        "NAME", "EMAIL",   "HOMEPHONE", "WORKPHONE", "CELLPHONE",
                                                "FAX",       "OTHER", "ADDRESS", "PRINT",     "IDNUM"};
        QTest::newRow("Other") << "Other" << QStringList{"ID", "NAME", "PHONE", "ADDRESS", "COMMENTS", "IDNUM"};
    }

    // Field names come from the QSqlRecord in column order and are compared as a whole list, so
    // order, spelling and case must all match.
    void fieldsAreAsListed()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, fields);
        TestHome home;
        QVERIFY(firstStartDatabase(Ostrel::DataPath, DatabaseKind::Records));
        DbConnection c(Ostrel::DataPath);
        const QSqlRecord r = c.db().record(table);
        QStringList names;
        for (int i = 0; i < r.count(); ++i)
            names << r.fieldName(i);
        QCOMPARE(names, fields);
    }

    // Auto has 129 fields: position 6 is AUTO1_YEAR with size 4, IDNUM is last at 128, and the
    // checked names in between pin the group order.
    void autoHas129FieldsInGroupOrder()
    {
        TestHome home;
        QVERIFY(firstStartDatabase(Ostrel::DataPath, DatabaseKind::Records));
        DbConnection c(Ostrel::DataPath);
        const TableDef def = readTableDef(c.db(), "Auto");
        QCOMPARE(def.fields.size(), 129);
        QCOMPARE(def.fields.at(6).name, QString("AUTO1_YEAR"));
        QCOMPARE(def.fields.at(6).size, 4);
        QCOMPARE(def.fields.at(36).name, QString("TYRES1_BRAND"));
        QCOMPARE(def.fields.at(61).name, QString("REPAIR_DEALER"));
        QCOMPARE(def.fields.at(64).name, QString("OIL1_YEARMAKEMODEL"));
        QCOMPARE(def.fields.at(127).name, QString("REPAIRS8_WARRANTYEXPIRES"));
        QCOMPARE(def.fields.at(128).name, QString("IDNUM"));
    }

    // Defaults and size limits. ID counts up from 1, IDNUM defaults to 0, empty text is accepted,
    // and text longer than the field is refused. For example, 21 digits into CARDNUMBER fail while
    // 20 succeed, so that field's limit is exactly 20.
    void counterDefaultsAndLimits()
    {
        TestHome home;
        QVERIFY(firstStartDatabase(Ostrel::DataPath, DatabaseKind::Records));
        DbConnection c(Ostrel::DataPath);
        QSqlQuery q(c.db());
        QVERIFY(q.exec("INSERT INTO Restaurant (NAME) VALUES ('A')"));
        QVERIFY(q.exec("INSERT INTO Restaurant (NAME) VALUES ('')"));  // empty text is allowed
        QVERIFY(q.exec("SELECT ID, IDNUM FROM Restaurant ORDER BY ID"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        // IDNUM was not given in the insert, so the 0 comes from the column default.
        QCOMPARE(q.value(1).toInt(), 0);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2);
        // An over-long text is refused by the engine, whatever the table.
        q.prepare("INSERT INTO Restaurant (NAME) VALUES (?)");
        q.addBindValue(QString(101, 'x'));
        QVERIFY(!q.exec());
        // The same query object is prepared again, which drops the earlier bound value before the
        // next one is added.
        q.prepare("INSERT INTO BankCards (CARDNUMBER) VALUES (?)");
        q.addBindValue(QString(21, '4'));
        QVERIFY(!q.exec());
        q.prepare("INSERT INTO BankCards (CARDNUMBER) VALUES (?)");
        q.addBindValue(QString(20, '4'));
        QVERIFY(q.exec());
    }

    // Jet-style SQL functions and their results. DATESERIAL rolls over like the calendar: 2024 has
    // a 29-day February, so day 30 gives 2024-03-01, and month 13 of 2024 gives 2025-01-01. VAL
    // skips blanks and stops at the first letter, so ' 1 2.5x' gives 12.5 and 'abc' gives 0.
    void jetFunctions_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("MONTH") << "MONTH('2024-03-17')" << QVariant(3);
        QTest::newRow("MONTH with time") << "MONTH('2024-11-02 10:00:00')" << QVariant(11);
        QTest::newRow("DAY") << "DAY('2024-03-17')" << QVariant(17);
        QTest::newRow("UCASE$") << "UCASE$('Bank é')" << QVariant("BANK É");
        QTest::newRow("VAL digits then letters") << "VAL('12abc')" << QVariant(12);
        QTest::newRow("VAL letters") << "VAL('abc')" << QVariant(0);
        QTest::newRow("VAL blanks and decimals") << "VAL(' 1 2.5x')" << QVariant(12.5);
        QTest::newRow("DATESERIAL") << "DATESERIAL(2024, 2, 30)" << QVariant("2024-03-01");
        QTest::newRow("DATESERIAL month 13") << "DATESERIAL(2024, 13, 1)" << QVariant("2025-01-01");
    }

    // The database is opened directly on a fresh file, without the start-up check, so the
    // functions must exist on any connection. Results are compared as strings, so the integer 3
    // and the text "3" are equal here.
    void jetFunctions()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        TestHome home;
        DbConnection c(home.file("f.db"), DbConnection::ReadWriteCreate);
        QSqlQuery q(c.db());
        // On failure the engine's error text is printed, which names the missing or failing
        // function.
        QVERIFY2(q.exec("SELECT " + expression), qPrintable(q.lastError().text()));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), expected.toString());
    }

    // The passwords database holds PASSWORDS and "Database Info". Its table has 9 fields, with
    // Confidential a boolean at position 7, and the path overload of DatabaseVersion reads 9 as
    // well.
    void passwordsDatabase()
    {
        TestHome home;
        QVERIFY(firstStartDatabase(Ostrel::DataPDBPath, DatabaseKind::Passwords));
        DbConnection c(Ostrel::DataPDBPath);
        QCOMPARE(userTables(c.db()), QStringList({"PASSWORDS", "Database Info"}));
        const TableDef def = readTableDef(c.db(), "passwords");  // names match without regard to case
        QCOMPARE(def.fields.size(), 9);
        QCOMPARE(def.fields.at(7).name, QString("Confidential"));
        QCOMPARE(def.fields.at(7).type, int(dbBoolean));
        QCOMPARE(DatabaseVersion(Ostrel::DataPDBPath), 9);
    }
};

// Runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
