// What runs out and when: the stored forms of a date read through one table, and the coming-up list
// across the categories of a real book.

#include "Database.h"
#include "Expiry.h"
#include "Globals.h"
#include "Schema.h"
#include "Settings.h"
#include "TestSupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

void exec(const QString& sql, const QVariantList& values = {})
{
    DbConnection conn(Ostrel::DataPath);
    QSqlQuery q(conn.db());
    QVERIFY(q.prepare(sql));
    for (const QVariant& v : values)
        q.addBindValue(v);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

QString line(const Expiry::Item& i)
{
    return (i.readable ? i.date.toString(Qt::ISODate) : QStringLiteral("unreadable")) + QLatin1Char(' ') + i.category
        + QLatin1Char(' ') + i.name + QStringLiteral(" / ") + i.caption + (i.past ? QStringLiteral(" (past)") : QString());
}

} // namespace

class TestExpiry : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Ostrel::DateDisplayFormat = QStringLiteral("dd/mm/yyyy");
        Ostrel::ShortDateFormat = QStringLiteral("mm/dd/yyyy");
        Ostrel::MediumDateFormat = QStringLiteral("dd-mmm-yy");
    }

    void readDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("display pattern") << "31/12/2027" << QDate(2027, 12, 31);
        QTest::newRow("the other display pattern") << "12/31/2027" << QDate(2027, 12, 31);
        QTest::newRow("ISO") << "2027-03-05" << QDate(2027, 3, 5);
        QTest::newRow("one-digit day and month") << "5/3/2027" << QDate(2027, 3, 5);
        QTest::newRow("leap day") << "29/02/2028" << QDate(2028, 2, 29);
        QTest::newRow("no leap day in 2027") << "29/02/2027" << QDate();
        QTest::newRow("card MM/YY: the month's last day") << "02/27" << QDate(2027, 2, 28);
        QTest::newRow("card in a leap year") << "02/28" << QDate(2028, 2, 29);
        QTest::newRow("card MM/YYYY") << "11/2029" << QDate(2029, 11, 30);
        QTest::newRow("card month 13") << "13/27" << QDate();
        QTest::newRow("words") << "lifetime" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void readDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(Expiry::readDate(text), date);
    }

    void readPolicyEnd_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("from and to") << "01/01/2026 to 31/12/2026" << QDate(2026, 12, 31);
        QTest::newRow("dash between") << "01/01/2026-30/06/2026" << QDate(2026, 6, 30);
        QTest::newRow("one date") << "renews 15/08/2027" << QDate(2027, 8, 15);
        QTest::newRow("none") << "yearly" << QDate();
    }
    void readPolicyEnd()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(Expiry::readPolicyEnd(text), date);
    }

    // Every category the table names, over the year's end: what runs out within the days asked, what has run
    // out, sorted by date, the unreadable ones last and said as such; a deleted record is gone from the list.
    void comingUpAcrossTheBook()
    {
        TestHome home;
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        writeSetting(QStringLiteral("OilChangeDays"), QStringLiteral("100"));
        exec(QStringLiteral("INSERT INTO BankCards (COMPANYNAME, EXPIRYDATE) VALUES (?,?), (?,?), (?,?), (?,?)"),
             { "Harbour Bank", "12/26", "North Bank", "15/01/2027", "Far Bank", "01/06/2027", "Odd Bank", "soon" });
        exec(QStringLiteral("INSERT INTO Warranty (NAME, WARRANTYEXPIRES) VALUES (?,?), (?,?)"),
             { "Fridge", "01/12/2026", "Gone", "02/01/2027" });
        exec(QStringLiteral("INSERT INTO Insurance (INSURANCETYPE, POLICYDATES) VALUES (?,?)"),
             { "Home", "05/01/2026 to 05/01/2027" });
        exec(QStringLiteral("INSERT INTO Auto (NAME, EXPIRATIONDATE, AUTO2_MAKE, AUTO2_WARRANTYEXPIRES, "
                            "OIL1_YEARMAKEMODEL, OIL1_DATE, OIL2_YEARMAKEMODEL, OIL2_DATE) VALUES (?,?,?,?,?,?,?,?)"),
             { "Motor club", "10/01/2027", "Roadster", "2026-12-20", "Roadster", "01/06/2026", "Roadster",
               "25/09/2026" });
        exec(QStringLiteral("DELETE FROM Warranty WHERE NAME = 'Gone'"));

        QList<Expiry::Item> items;
        QString error;
        QVERIFY2(Expiry::comingUp(Ostrel::DataPath, QDate(2026, 12, 13), 30, &items, &error), qPrintable(error));
        QStringList got;
        for (const Expiry::Item& i : items)
            got << line(i);
        const QStringList expected {
            "2026-12-01 Warranty Fridge / Warranty Expiry Date (past)",
            "2026-12-20 Auto Roadster / Automobile #2 Warranty Expiry Date",
            "2026-12-31 Bankcards Harbour Bank / Date",
            // The oil change of 25/09/2026 with 100 days: the earlier one of June is not due again.
            "2027-01-03 Auto Roadster / Oil #2 Date",
            "2027-01-05 Insurance Home / Policy Dates",
            "2027-01-10 Auto Motor club / Expiration Date",
            "unreadable Bankcards Odd Bank / Date",
        };
        QCOMPARE(got, expected);
        QCOMPARE(items.first().what, QStringLiteral("warranty ends"));
        QCOMPARE(items.last().text, QStringLiteral("soon"));

        // A longer look ahead reaches the far card.
        QVERIFY(Expiry::comingUp(Ostrel::DataPath, QDate(2026, 12, 13), 200, &items));
        QCOMPARE(items.at(items.size() - 2).name, QStringLiteral("Far Bank"));
    }

    void unreadableBookIsSaid()
    {
        TestHome home;
        QList<Expiry::Item> items;
        QString error;
        QVERIFY(!Expiry::comingUp(home.file(QStringLiteral("missing.mdb")), QDate(2026, 12, 13), 30, &items, &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_MAIN(TestExpiry)
#include "test_expiry.moc"
