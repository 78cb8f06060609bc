// SPDX-License-Identifier: GPL-3.0-or-later
// When each record last changed, kept by the book in the same transaction as the change: through the record
// screens' own write path (add, edit, delete), not when the write fails or is rolled back, and the changes
// since a given time told apart as added, changed and deleted.

#include "ChangeLog.h"
#include "Database.h"
#include "RecordSetModel.h"
#include "Schema.h"
#include "TestSupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

QStringList logRows()
{
    DbConnection conn(Ostrel::DataPath);
    QSqlQuery q(conn.db());
    QStringList rows;
    q.exec(QStringLiteral("SELECT TABLENAME, RECORDID, ADDED IS NOT NULL, DELETED, NAME FROM ostrel_changed "
                          "ORDER BY TABLENAME, RECORDID"));
    while (q.next())
        rows << QStringLiteral("%1 %2 added=%3 deleted=%4 %5")
                    .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                         q.value(4).toString());
    return rows;
}

void exec(const QString& sql)
{
    DbConnection conn(Ostrel::DataPath);
    QSqlQuery q(conn.db());
    QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
}

} // namespace

class TestChangeLog : public QObject {
    Q_OBJECT

private slots:
    void screensWritePath()
    {
        TestHome home;
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        exec(QStringLiteral("INSERT INTO BankCards (COMPANYNAME) VALUES ('Before')")); // before keeping began
        QString error;
        QVERIFY2(ChangeLog::ensure(Ostrel::DataPath, &error), qPrintable(error));
        QVERIFY(ChangeLog::ensure(Ostrel::DataPath, &error)); // again, as after every start
        QVERIFY(logRows().isEmpty());

        RecordSetModel set;
        QVERIFY(set.open(Ostrel::DataPath) && set.setQuery(QStringLiteral("BankCards"), { QStringLiteral("ID") }));
        const int name = set.fieldIndex(QStringLiteral("COMPANYNAME"));
        const int expiry = set.fieldIndex(QStringLiteral("EXPIRYDATE"));
        const int row = set.appendRecord({ { name, QStringLiteral("Harbour Bank") } }, &error);
        QVERIFY2(row >= 0, qPrintable(error));
        QCOMPARE(logRows(), QStringList { "bankcards 2 added=1 deleted=0 Harbour Bank" });
        QVERIFY(set.writeValues(0, { { name, QStringLiteral("Before, renamed") } }, &error));
        // A write the table refuses (too long for the field) changes nothing, the log included.
        QVERIFY(!set.writeValues(row, { { expiry, QStringLiteral("far too long for a card date") } }, &error));
        QCOMPARE(logRows(), (QStringList { "bankcards 1 added=0 deleted=0 Before, renamed",
                                           "bankcards 2 added=1 deleted=0 Harbour Bank" }));
        QVERIFY(set.removeRecord(row, &error));
        QCOMPARE(logRows(), (QStringList { "bankcards 1 added=0 deleted=0 Before, renamed",
                                           "bankcards 2 added=1 deleted=1 Harbour Bank" }));
        // A change rolled back leaves no trace.
        {
            DbConnection conn(Ostrel::DataPath);
            QSqlQuery q(conn.db());
            QVERIFY(conn.db().transaction());
            QVERIFY(q.exec(QStringLiteral("INSERT INTO Warranty (NAME) VALUES ('Kettle')")));
            QVERIFY(conn.db().rollback());
        }
        QCOMPARE(logRows().size(), 2);
        QVERIFY(ChangeLog::newestChange(Ostrel::DataPath).isValid());
        QCOMPARE(ChangeLog::changeTimes(Ostrel::DataPath).size(), 1); // the deleted one has no page to be on
    }

    // Log rows as they stand (added, last changed, deleted) against the time asked about.
    void changesSince_data()
    {
        QTest::addColumn<QString>("added"); // "" when the record was there before keeping began
        QTest::addColumn<QString>("changed");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QString>("kind"); // "" when it is not listed
        QTest::newRow("added since") << "2026-12-10 09:00:00" << "2026-12-11 09:00:00" << 0 << "added";
        QTest::newRow("changed since") << "2026-11-01 09:00:00" << "2026-12-11 09:00:00" << 0 << "changed";
        QTest::newRow("older record changed since") << "" << "2026-12-11 09:00:00" << 0 << "changed";
        QTest::newRow("deleted since") << "" << "2026-12-11 09:00:00" << 1 << "deleted";
        QTest::newRow("added and deleted since") << "2026-12-10 09:00:00" << "2026-12-11 09:00:00" << 1 << "";
        QTest::newRow("changed before") << "" << "2026-12-01 08:59:59" << 0 << "";
        QTest::newRow("deleted before") << "" << "2026-11-01 09:00:00" << 1 << "";
    }
    void changesSince()
    {
        QFETCH(QString, added);
        QFETCH(QString, changed);
        QFETCH(int, deleted);
        QFETCH(QString, kind);
        TestHome home;
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        QVERIFY(ChangeLog::ensure(Ostrel::DataPath));
        DbConnection conn(Ostrel::DataPath);
        QSqlQuery q(conn.db());
        q.prepare(QStringLiteral("INSERT INTO ostrel_changed VALUES ('warranty', 7, ?, ?, ?, 'Fridge')"));
        q.addBindValue(added.isEmpty() ? QVariant() : QVariant(added));
        q.addBindValue(changed);
        q.addBindValue(deleted);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        const QDateTime since(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC);
        const QList<ChangeLog::Change> changes = ChangeLog::changesSince(Ostrel::DataPath, since);
        if (kind.isEmpty()) {
            QVERIFY(changes.isEmpty());
            return;
        }
        QCOMPARE(changes.size(), 1);
        const char* kinds[] = { "added", "changed", "deleted" };
        QCOMPARE(QString::fromLatin1(kinds[changes[0].kind]), kind);
        QCOMPARE(changes[0].name, QStringLiteral("Fridge"));
        QCOMPARE(changes[0].when, ChangeLog::fromStored(changed));
        // Asked with no time, all that is known: what came and went is still left out.
        QCOMPARE(ChangeLog::changesSince(Ostrel::DataPath, QDateTime()).size(), added.isEmpty() || !deleted ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TestChangeLog)
#include "test_changelog.moc"
