// SPDX-License-Identifier: GPL-3.0-or-later
// "ostrel --home DIR --coming-up [DAYS]" run as the program itself on a real book: the lines it prints, the
// days it looks ahead, its mistakes and refusals, and an encrypted book read with its passphrase.

#include "Database.h"
#include "Schema.h"
#include "TestSupport.h"

#include <QDate>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Outcome of one run of the program; code stays -1 when the run timed out or did not exit
// normally, so neither case can pass for an exit code of 0.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

// Starts the built program with the given arguments, feeds it the input bytes on standard input,
// and waits for it to finish. DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are removed from the
// child's environment, so the program runs as it would with no display.
Run runProgram(const QStringList& arguments, const QByteArray& input = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(OSTREL_BINARY), arguments);
    if (!input.isEmpty())
        p.write(input);
    // The write channel is closed even when there is no input, so a program reading standard input
    // (as with --passphrase-fd 0) gets end of input instead of waiting.
    p.closeWriteChannel();
    Run r;
    // After two minutes the run is given up and an empty Run with code -1 is returned.
    if (!p.waitForFinished(120000))
        return r;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

// Today moved by the given number of days, as YYYY-MM-DD; iso(-3) is three days before the day the
// test runs. The expected lines are built with this same function, so they match the book on
// whatever day the tests run.
QString iso(int days)
{
    return QDate::currentDate().addDays(days).toString(Qt::ISODate);
}

// A book whose dates lie around today: 10 days ahead, 45 days ahead, 3 days ago, and one that is no date.
void fillBook(const QString& path)
{
    QVERIFY(createRecordsDatabase(path));
    DbConnection conn(path);
    QSqlQuery q(conn.db());
    // One prepared statement serves all three cards; each pass binds its two values in order and
    // executes.
    QVERIFY(q.prepare(QStringLiteral("INSERT INTO BankCards (COMPANYNAME, EXPIRYDATE) VALUES (?, ?)")));
    const QList<std::pair<QString, QString>> cards { { "Harbour Bank", iso(10) }, { "Far Bank", iso(45) },
                                                     { "Odd Bank", "not yet" } };
    for (const auto& [name, date] : cards) {
        q.addBindValue(name);
        q.addBindValue(date);
        QVERIFY(q.exec());
    }
    QVERIFY(q.exec(QStringLiteral("INSERT INTO Warranty (NAME, WARRANTYEXPIRES) VALUES ('Fridge', '%1')").arg(iso(-3))));
}

} // namespace

class TestExpiryCommand : public QObject {
    Q_OBJECT

private slots:
    // Each expected line is tab-separated: date, category, name and field caption. A value that is
    // not a date prints "unreadable" first and its raw text as a fifth field. The expired warranty
    // comes first in every row and the unreadable card last.
    void lines_data()
    {
        QTest::addColumn<QStringList>("days"); // the arguments after --coming-up
        QTest::addColumn<QStringList>("lines");
        const QStringList past { iso(-3) + "\tWarranty\tFridge\tWarranty Expiry Date" };
        const QString soon = iso(10) + "\tBankcards\tHarbour Bank\tDate";
        const QString far = iso(45) + "\tBankcards\tFar Bank\tDate";
        const QString odd = "unreadable\tBankcards\tOdd Bank\tDate\tnot yet";
        // With no number, the card 10 days ahead is listed and the one 45 days ahead is not, which
        // fits a default of 30 days.
        QTest::newRow("30 days when none are given") << QStringList {} << past + QStringList { soon, odd };
        QTest::newRow("60 days") << QStringList { "60" } << past + QStringList { soon, far, odd };
        // With 0, only the warranty that ran out 3 days ago and the unreadable card remain.
        QTest::newRow("0 days: only what has run out") << QStringList { "0" } << past + QStringList { odd };
    }
    void lines()
    {
        QFETCH(QStringList, days);
        QFETCH(QStringList, lines);
        QTemporaryDir home;
        fillBook(home.filePath("OSTREL.MDB"));
        // days is appended after --coming-up, so the empty list tests the option given with no
        // number.
        const Run r = runProgram(QStringList { "--home", home.path(), "--coming-up" } + days);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // SkipEmptyParts drops the empty piece after the final newline; the comparison is
        // order-sensitive.
        QCOMPARE(r.out.split('\n', Qt::SkipEmptyParts), lines);
    }

    // Mistakes exit 2 before anything is read; a folder without a book exits 1 and makes none.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said");
        QTest::newRow("days not a number") << QStringList { "--coming-up", "soon" } << 2 << "DAYS";
        QTest::newRow("negative days") << QStringList { "--coming-up", "-5" } << 2 << "DAYS";
        QTest::newRow("unknown option") << QStringList { "--coming-up", "--loud" } << 2 << "unknown argument";
        QTest::newRow("no book") << QStringList { "--coming-up" } << 1 << "no book";
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, said);
        // The home folder starts empty, so "no book" gets past the arguments and fails when the
        // book is looked for.
        QTemporaryDir home;
        const Run r = runProgram(QStringList { "--home", home.path() } + arguments);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(said), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        // A refusal must not create the book file as a side effect.
        QVERIFY(!QFileInfo::exists(home.filePath("OSTREL.MDB")));
    }

    // --ics writes the calendar feed whole, alone or with the list; a folder that cannot take it exits 1.
    void calendarFeed()
    {
        QTemporaryDir home;
        fillBook(home.filePath("OSTREL.MDB"));
        const QString ics = home.filePath("feed.ics");
        Run r = runProgram({ "--home", home.path(), "--ics", ics });
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains("1 date(s)"), qPrintable(r.err)); // the card that is no date, left out
        const QByteArray feed = bytesOf(ics);
        QVERIFY(feed.startsWith("BEGIN:VCALENDAR"));
        // Three events: the two cards and the warranty; the card whose date is "not yet" gets
        // none.
        QCOMPARE(feed.count("BEGIN:VEVENT"), 3);
        QVERIFY(feed.contains("SUMMARY:Harbour Bank: card expires"));
        // With 5 days, the list holds only the expired warranty and the unreadable card, and the
        // feed is still written.
        r = runProgram({ "--home", home.path(), "--coming-up", "5", "--ics", ics });
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out.split('\n', Qt::SkipEmptyParts).size(), 2); // what has run out, and the unreadable
        r = runProgram({ "--home", home.path(), "--ics", home.filePath("no/such/folder/feed.ics") });
        QCOMPARE(r.code, 1);
        QVERIFY(!r.err.isEmpty());
        // --ics with no path after it counts as a usage mistake and exits 2.
        QCOMPARE(runProgram({ "--home", home.path(), "--ics" }).code, 2);
    }

    void encryptedBook()
    {
        QTemporaryDir home;
        fillBook(home.filePath("OSTREL.MDB"));
        // The passphrase is read from file descriptor 0, which runProgram fills with the given
        // bytes, newline included.
        QCOMPARE(runProgram({ "--home", home.path(), "--encrypt", "--passphrase-fd", "0" }, "household 1\n").code, 0);
        const Run right = runProgram({ "--home", home.path(), "--coming-up", "--passphrase-fd", "0" }, "household 1\n");
        QVERIFY2(right.code == 0, qPrintable(right.err));
        QVERIFY2(right.out.contains("\tHarbour Bank\t"), qPrintable(right.out));
        // The same book read with a different passphrase exits 1 and prints no lines.
        const Run wrong = runProgram({ "--home", home.path(), "--coming-up", "--passphrase-fd", "0" }, "household 2\n");
        QCOMPARE(wrong.code, 1);
        QVERIFY(wrong.out.isEmpty());
    }
};

// The test runs without a GUI application object.
QTEST_GUILESS_MAIN(TestExpiryCommand)
#include "test_expiry_command.moc"
