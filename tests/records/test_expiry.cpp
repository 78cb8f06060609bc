// SPDX-License-Identifier: GPL-3.0-or-later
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

// The values are bound by position in their order, one for each '?' in the statement. On failure
// the QVERIFYs return from this helper only.
void exec(const QString& sql, const QVariantList& values = {})
{
    DbConnection conn(Ostrel::DataPath);
    QSqlQuery q(conn.db());
    QVERIFY(q.prepare(sql));
    for (const QVariant& v : values)
        q.addBindValue(v);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

// A fixed text form of an item: its ISO date, or "unreadable" in its place, then category, name, "
// / " and caption, with " (past)" for a date that has run out. For example: "2026-12-01 Warranty
// Fridge / Warranty Expiry Date (past)".
QString line(const Expiry::Item& i)
{
    return (i.readable ? i.date.toString(Qt::ISODate) : QStringLiteral("unreadable")) + QLatin1Char(' ') + i.category()
        + QLatin1Char(' ') + i.name() + QStringLiteral(" / ") + i.caption() + (i.past ? QStringLiteral(" (past)") : QString());
}

} // namespace

// Each function that needs a book makes its own TestHome and records book. Expiry then reads from
// that book.
class TestExpiry : public QObject {
    Q_OBJECT

private slots:
    // The date patterns are global, and comingUpReadsAsReadDate changes DateDisplayFormat, so each
    // test starts again from these three.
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
        // With a day-first display pattern, the month-first text 12/31/2027 is still expected to
        // read as 31 December.
        QTest::newRow("display pattern") << "31/12/2027" << QDate(2027, 12, 31);
        QTest::newRow("the other display pattern") << "12/31/2027" << QDate(2027, 12, 31);
        QTest::newRow("ISO") << "2027-03-05" << QDate(2027, 3, 5);
        QTest::newRow("one-digit day and month") << "5/3/2027" << QDate(2027, 3, 5);
        QTest::newRow("leap day") << "29/02/2028" << QDate(2028, 2, 29);
        QTest::newRow("no leap day in 2027") << "29/02/2027" << QDate();
        // A card's MM/YY stands for the month's last day. 02/27 gives 28 February 2027, and 02/28
        // gives the 29th because 2028 is a leap year.
        QTest::newRow("card MM/YY: the month's last day") << "02/27" << QDate(2027, 2, 28);
        QTest::newRow("card in a leap year") << "02/28" << QDate(2028, 2, 29);
        QTest::newRow("card MM/YYYY") << "11/2029" << QDate(2029, 11, 30);
        QTest::newRow("card month 13") << "13/27" << QDate();
        QTest::newRow("two-digit year") << "31/12/27" << QDate(2027, 12, 31);
        QTest::newRow("dots and dashes") << "01.02-2027" << QDate(2027, 2, 1);
        QTest::newRow("31 days in a month of 30") << "31/04/2027" << QDate();
        // 2000 is a leap year because it divides by 400. 2100 divides by 100 but not by 400, so it
        // has no 29 February and its card month ends on the 28th.
        QTest::newRow("leap day of a fourth century") << "29/02/2000" << QDate(2000, 2, 29);
        QTest::newRow("no leap day in 2100") << "29/02/2100" << QDate();
        QTest::newRow("card of February 2100") << "02/2100" << QDate(2100, 2, 28);
        QTest::newRow("words") << "lifetime" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void readDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(Expiry::readDate(text), date);
    }

    // Every day of two centuries, written as the screens write it, reads back as itself.
    void readsEveryDay()
    {
        // That is 200 years with 49 leap days, 1904 to 2096 including 2000, so 73,049 days. QFAIL
        // stops at the first day that does not read back. Qt's "MM" here is the month, unlike the
        // app's "mm" patterns.
        for (QDate d(1901, 1, 1); d <= QDate(2100, 12, 31); d = d.addDays(1)) {
            const QString text = d.toString(QStringLiteral("dd/MM/yyyy"));
            if (Expiry::readDate(text) != d)
                QFAIL(qPrintable(text));
        }
    }

    void readPolicyEnd_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        // A date range gives its second date. Text with one date gives that date, and text with no
        // date gives an invalid QDate.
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
        // The setting must be written before comingUp, because it decides when the oil changes
        // come due.
        writeSetting(QStringLiteral("OilChangeDays"), QStringLiteral("100"));
        // Seen from 2026-12-13 with 30 days, the window ends on 2027-01-12. Harbour Bank's 12/26
        // (31 December) falls inside it. North Bank's 15 January and Far Bank's June fall outside,
        // and "soon" cannot be read.
        exec(QStringLiteral("INSERT INTO BankCards (COMPANYNAME, EXPIRYDATE) VALUES (?,?), (?,?), (?,?), (?,?)"),
             { "Harbour Bank", "12/26", "North Bank", "15/01/2027", "Far Bank", "01/06/2027", "Odd Bank", "soon" });
        exec(QStringLiteral("INSERT INTO Warranty (NAME, WARRANTYEXPIRES) VALUES (?,?), (?,?)"),
             { "Fridge", "01/12/2026", "Gone", "02/01/2027" });
        exec(QStringLiteral("INSERT INTO Insurance (INSURANCETYPE, POLICYDATES) VALUES (?,?)"),
             { "Home", "05/01/2026 to 05/01/2027" });
        // The second car's warranty is stored as ISO and read as such. Its oil changes of 1 June
        // and 25 September are both for the same car.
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
        QCOMPARE(items.first().what(), QStringLiteral("warranty ends"));
        QCOMPARE(items.last().text(), QStringLiteral("soon"));

        // A longer look ahead reaches the far card.
        QVERIFY(Expiry::comingUp(Ostrel::DataPath, QDate(2026, 12, 13), 200, &items));
        // With 200 days the window reaches July 2027. Far Bank's June date then becomes the latest
        // readable item, just before the unreadable one.
        QCOMPARE(items.at(items.size() - 2).name(), QStringLiteral("Far Bank"));
    }

    // One card in the book and one day to look from: the edges of reading and of the window of days.
    void comingUpEdges_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("expected"); // the list's line, "" when nothing is listed
        const QDate dec20(2026, 12, 20);
        QTest::newRow("leap day in the window") << "29/02/2028" << QDate(2028, 2, 1) << 30 << "2028-02-29";
        QTest::newRow("card 02/27: the last of February") << "02/27" << QDate(2027, 2, 10) << 30 << "2027-02-28";
        // A window of 0 days still holds today itself.
        QTest::newRow("card 02/28: a leap February") << "02/28" << QDate(2028, 2, 29) << 0 << "2028-02-29";
        QTest::newRow("the other display format") << "12/31/2026" << dec20 << 30 << "2026-12-31";
        QTest::newRow("across the year's end") << "05/01/2027" << dec20 << 30 << "2027-01-05";
        // From 20 December, 30 days is 11 days to 31 December plus 19 into January. The 19th is
        // therefore the last day inside, and the 20th falls out.
        QTest::newRow("the window's last day") << "19/01/2027" << dec20 << 30 << "2027-01-19";
        QTest::newRow("one day past the window") << "20/01/2027" << dec20 << 30 << "";
        QTest::newRow("today is not yet past") << "20/12/2026" << dec20 << 0 << "2026-12-20";
        QTest::newRow("already run out") << "19/12/2026" << dec20 << 30 << "2026-12-19 (past)";
        QTest::newRow("run out years ago") << "01/2019" << dec20 << 30 << "2019-01-31 (past)";
        QTest::newRow("not a date") << "not yet" << dec20 << 30 << "unreadable";
        // A stored text of blanks only gives no item at all, not an unreadable one.
        QTest::newRow("blank") << "   " << dec20 << 30 << "";
    }
    void comingUpEdges()
    {
        QFETCH(QString, stored);
        QFETCH(QDate, today);
        QFETCH(int, days);
        QFETCH(QString, expected);
        TestHome home;
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        exec(QStringLiteral("INSERT INTO BankCards (COMPANYNAME, EXPIRYDATE) VALUES (?, ?)"), { "Harbour Bank", stored });
        QList<Expiry::Item> items;
        QVERIFY(Expiry::comingUp(Ostrel::DataPath, today, days, &items));
        QString got;
        if (!items.isEmpty())
            got = (items[0].readable ? items[0].date.toString(Qt::ISODate) : QStringLiteral("unreadable"))
                + (items[0].past ? QStringLiteral(" (past)") : QString());
        // At most one item is expected, since the book holds a single card.
        QCOMPARE(items.size() > 1, false);
        QCOMPARE(got, expected);
    }

    // The list reads each stored text as readDate (a policy as readPolicyEnd) does, whichever display pattern is
    // in use: the common forms it reads straight from the book's bytes and everything else.
    void comingUpReadsAsReadDate_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("day first") << "dd/mm/yyyy";
        QTest::newRow("month first") << "mm/dd/yyyy";
        QTest::newRow("year first") << "yyyy/mm/dd";
        QTest::newRow("month in words") << "dd-mmm-yyyy";
    }
    void comingUpReadsAsReadDate()
    {
        QFETCH(QString, pattern);
        Ostrel::DateDisplayFormat = pattern;
        // Each text is stored under the name "card N", where N is its index. The item names lead
        // back to the stored text below.
        const QStringList cards { "31/12/2027", "12/31/2027", "05/03/2027", "29/02/2028", "29/02/2027", "31/04/2027",
                                  "29/02/2100", "31/12/0000", "02/27", "13/27", "00/27", "02.28", "11/2029", "2027-03-05",
                                  "2027/03/05", " 31/12/2027", "31/12/2027 ", "31/12/27", "5/3/2027", "31-12-2027",
                                  "31/12/202x", "31/12/2027x", "lifetime", "31/12/2027\t", "\u00a031/12/27",
                                  "02/2100", "31/12/1950" };
        const QStringList policies { "01/01/2026 to 31/12/2026", "01/01/2026 to 31/04/2026", "01/01/2026 to 12/31/2026",
                                     "01/01/2026  31/12/2026", "01/01/2026\t31/12/2026", "to 31/12/2026 ",
                                     "31/12/2026", "01/01/2026-30/06/2026", "x31/12/2026", "yearly" };
        TestHome home;
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        for (qsizetype i = 0; i < cards.size(); ++i)
            exec(QStringLiteral("INSERT INTO BankCards (COMPANYNAME, EXPIRYDATE) VALUES (?, ?)"),
                 { QStringLiteral("card %1").arg(i), cards[i] });
        for (qsizetype i = 0; i < policies.size(); ++i)
            exec(QStringLiteral("INSERT INTO Insurance (INSURANCETYPE, POLICYDATES) VALUES (?, ?)"),
                 { QStringLiteral("policy %1").arg(i), policies[i] });
        QList<Expiry::Item> items;
        // everyExpiry has no window of days, so it is expected to give exactly one item per stored
        // card and policy.
        QVERIFY(Expiry::everyExpiry(Ostrel::DataPath, QDate(2026, 12, 13), &items));
        QCOMPARE(items.size(), cards.size() + policies.size());
        // Dates a century apart are sorted as well as close ones: by date, the unreadable ones last.
        for (qsizetype k = 1; k < items.size(); ++k)
            QVERIFY(!items[k].readable || (items[k - 1].readable && items[k - 1].date <= items[k].date));
        for (const Expiry::Item& item : std::as_const(items)) {
            const QStringList words = item.name().split(QLatin1Char(' '));
            const bool policy = words.first() == QLatin1String("policy");
            // "card N" or "policy N" gives the source list and the index of the stored text.
            const QString text = (policy ? policies : cards).at(words.last().toInt());
            const QDate expected = policy ? Expiry::readPolicyEnd(text) : Expiry::readDate(text);
            // The list's reading must equal readDate's, or readPolicyEnd's for a policy, for every
            // pattern. That covers both whether the text can be read and which date it gives.
            QVERIFY2(item.readable == expected.isValid() && (!item.readable || item.date == expected),
                     qPrintable(QStringLiteral("%1 \"%2\": %3").arg(pattern, text, item.date.toString(Qt::ISODate))));
        }
    }

    // The command line's lines: tab-separated, the stored text added when it cannot be read, no tab or line
    // break from a name splitting a line.
    void listLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        // 12/26 is read as the card month's last day, 2026-12-31. The four fields are joined by
        // tabs.
        QTest::newRow("readable") << "Harbour Bank" << "12/26" << "2026-12-31\tBankcards\tHarbour Bank\tDate";
        QTest::newRow("unreadable") << "Odd Bank" << "soon" << "unreadable\tBankcards\tOdd Bank\tDate\tsoon";
        // The tab and the line break in the name become spaces, so the line still has four fields.
        QTest::newRow("tab and line break in the name") << "Two\tline\nBank" << "12/26"
                                                        << "2026-12-31\tBankcards\tTwo line Bank\tDate";
    }
    void listLine()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, line);
        TestHome home;
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        exec(QStringLiteral("INSERT INTO BankCards (COMPANYNAME, EXPIRYDATE) VALUES (?, ?)"), { name, text });
        QList<Expiry::Item> items;
        QVERIFY(Expiry::comingUp(Ostrel::DataPath, QDate(2026, 12, 13), 30, &items));
        QCOMPARE(items.size(), 1);
        QCOMPARE(Expiry::listLine(items[0]), line);
    }

    void messageLine_data()
    {
        QTest::addColumn<QStringList>("cards"); // expiry dates of the cards
        QTest::addColumn<QString>("line");
        // Seen from 2026-12-13, December 2030 is outside the 30 days, and nothing listed gives an
        // empty line.
        QTest::newRow("nothing") << QStringList { "12/2030" } << "";
        QTest::newRow("one soon") << QStringList { "12/26" }
                                  << "  1 thing runs out in the next 30 days: click here to see them";
        // Of these, 31 December and 20 December fall within the 30 days, 1 January 2026 and
        // February 2020 have run out, and "?" cannot be read. That gives 2, 2 and 1.
        QTest::newRow("soon, past and unreadable")
            << QStringList { "12/26", "20/12/2026", "01/01/2026", "02/2020", "?" }
            << "  2 things run out in the next 30 days, 2 have run out, 1 date cannot be read: click here to see them";
    }
    void messageLine()
    {
        QFETCH(QStringList, cards);
        QFETCH(QString, line);
        TestHome home;
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        for (const QString& c : cards)
            exec(QStringLiteral("INSERT INTO BankCards (COMPANYNAME, EXPIRYDATE) VALUES ('Bank', ?)"), { c });
        QList<Expiry::Item> items;
        QVERIFY(Expiry::comingUp(Ostrel::DataPath, QDate(2026, 12, 13), 30, &items));
        QCOMPARE(Expiry::messageLine(items, 30), line);
    }

    // "Add to Dates by Month": one dated record in the dates table, in its month's list, not added twice;
    // it stays when the record it came from is deleted, which leaves the coming-up list.
    void reminderInDatesByMonth()
    {
        TestHome home;
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        // The card 02/27 is read as 2027-02-28, within 30 days of 1 February.
        exec(QStringLiteral("INSERT INTO BankCards (COMPANYNAME, EXPIRYDATE) VALUES ('Harbour Bank', '02/27')"));
        QList<Expiry::Item> items;
        QVERIFY(Expiry::comingUp(Ostrel::DataPath, QDate(2027, 2, 1), 30, &items));
        QCOMPARE(items.size(), 1);
        QString error;
        QCOMPARE(Expiry::addReminder(Ostrel::DataPath, items[0], &error), Expiry::ReminderResult::Added);
        // A second add of the same item finds the reminder already in DATES and does not add
        // another.
        QCOMPARE(Expiry::addReminder(Ostrel::DataPath, items[0], &error), Expiry::ReminderResult::AlreadyThere);
        {
            DbConnection conn(Ostrel::DataPath);
            QSqlQuery q(conn.db());
            QVERIFY(q.exec(QStringLiteral("SELECT [DATE], [NAME], [OCCASION] FROM [DATES] WHERE MONTH([DATE]) = 2")));
            QVERIFY(q.next());
            // Only the first ten characters are compared, the date part of the stored value.
            QCOMPARE(q.value(0).toString().left(10), QStringLiteral("2027-02-28"));
            QCOMPARE(q.value(1).toString(), QStringLiteral("Harbour Bank"));
            QCOMPARE(q.value(2).toString(), QStringLiteral("Card expires"));
            QVERIFY(!q.next());
        }
        exec(QStringLiteral("DELETE FROM BankCards"));
        QVERIFY(Expiry::comingUp(Ostrel::DataPath, QDate(2027, 2, 1), 30, &items));
        // Deleting the card takes it off the coming-up list. The reminder already made stays in
        // DATES, as the count of 1 below shows.
        QVERIFY(items.isEmpty());
        DbConnection conn(Ostrel::DataPath);
        QSqlQuery q(conn.db());
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM [DATES]")) && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        // A text that is no date cannot become a reminder.
        Expiry::Item odd;
        odd.readable = false;
        // The item is built by hand: the stored text "soon" is 4 bytes, and textLength 4 lets
        // text() give it back whole.
        auto* texts = new Expiry::ListTexts;
        texts->bytes = QByteArrayLiteral("soon");
        odd.texts = QExplicitlySharedDataPointer<const Expiry::ListTexts>(texts);
        odd.textLength = 4;
        QCOMPARE(odd.text(), QStringLiteral("soon"));
        QCOMPARE(Expiry::addReminder(Ostrel::DataPath, odd, &error), Expiry::ReminderResult::Failed);
    }

    void unreadableBookIsSaid()
    {
        TestHome home;
        QList<Expiry::Item> items;
        QString error;
        // A book that cannot be opened makes comingUp return false and fill the error text.
        QVERIFY(!Expiry::comingUp(home.file(QStringLiteral("missing.mdb")), QDate(2026, 12, 13), 30, &items, &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_MAIN(TestExpiry)
#include "test_expiry.moc"
