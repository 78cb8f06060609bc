// SPDX-License-Identifier: GPL-3.0-or-later
// Dates by Month kept in step with a CalDAV calendar on a real Radicale (which reads every event we send):
// yearly events for birthdays and anniversaries, the other occasions as chosen, an event added by another
// client (curl) brought in, and a second sync that asks once and writes nothing.

#include "DateEvents.h"
#include "DateSync.h"
#include "Database.h"
#include "DavDiscovery.h"
#include "RadicaleServer.h"
#include "SyncTestBook.h"
#include "Schema.h"
#include "TestSupport.h"

#include <QDirIterator>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace SyncTestBook;

class TestDateSync : public QObject {
    Q_OBJECT

private:
    RadicaleServer m_server;

    // Walks every .ics file under the server's storage, keeps those whose path contains the
    // calendar's URL path, and maps each parsed event's name to the raw file bytes. Files the
    // parser rejects are left out, and two events with the same name keep only the last one read.
    // QMap orders its keys, so the callers can compare keys against a sorted list.
    QMap<QString, QByteArray> events(const QUrl& calendar)
    {
        QMap<QString, QByteArray> out;
        QDirIterator it(m_server.storage(), { "*.ics" }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // This is a substring test on the file system path, so it relies on Radicale's storage
            // layout repeating the collection's URL path.
            if (path.contains(calendar.path())) {
                QFile f(path);
                f.open(QIODevice::ReadOnly);
                const QByteArray data = f.readAll();
                DateEvents::Event e;
                if (DateEvents::fromICalendar(data, &e))
                    out.insert(e.name, data);
            }
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        if (!RadicaleServer::available())
            QSKIP("radicale or htpasswd is not installed");
        // The one server is started once and shared by every slot; events() reads its storage
        // directly.
        QVERIFY2(m_server.start("ann", "s3cret pw"), qPrintable(m_server.error()));
    }

    // An event read back gives the record it was written from; another client's event gives its summary
    // and category.
    void eventRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("ics");
        // The expected column joins four fields with '|', with yearly written as "1" or "0", so
        // one string compare checks all of them.
        QTest::addColumn<QString>("expected"); // date|name|occasion|yearly
        // A record dated 29 February 1604 is written by toICalendar and read back. The date must
        // return unchanged, and the event must come back yearly.
        DateEvents::Event ours { QDate(1604, 2, 29), "Ann Lee", "Birthday", "u-1", true, false };
        QTest::newRow("ours, year unknown") << DateEvents::toICalendar(ours) << "1604-02-29|Ann Lee|Birthday|1";
        // Another client's event with two categories gives the occasion Anniversary, not Family.
        // Its RRULE makes it yearly.
        QTest::newRow("other client, category")
            << QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:a\r\nDTSTAMP:20240101T000000Z\r\n"
                          "DTSTART;VALUE=DATE:20100612\r\nSUMMARY:Lee wedding\r\nCATEGORIES:Anniversary,Family\r\n"
                          "RRULE:FREQ=YEARLY\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
            << "2010-06-12|Lee wedding|Anniversary|1";
        // This event has no categories and no RRULE. The occasion Birthday comes from the summary
        // text, the date is the date part of a UTC date-time, and yearly is 0.
        QTest::newRow("other client, summary only")
            << QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:b\r\nDTSTAMP:20240101T000000Z\r\n"
                          "DTSTART:20240305T090000Z\r\nSUMMARY:Mum's Birthday party\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
            << "2024-03-05|Mum's Birthday party|Birthday|0";
    }

    void eventRoundTrip()
    {
        QFETCH(QByteArray, ics);
        QFETCH(QString, expected);
        DateEvents::Event e;
        // On failure, the message is the raw iCalendar text that would not parse.
        QVERIFY2(DateEvents::fromICalendar(ics, &e), ics.constData());
        // Builds the same date|name|occasion|yearly string as the data column.
        QCOMPARE(QStringList({ e.date.toString(Qt::ISODate), e.name, e.occasion, e.yearly ? "1" : "0" }).join('|'),
                 expected);
    }

    void syncWithCalendar()
    {
        TestHome home;
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        {
            // The block ends the connection's lifetime before syncDates opens the same database.
            DbConnection c(Ostrel::DataPath);
            QSqlQuery q(c.db());
            // Three rows: a birthday, an anniversary in the year 1604, and a Term occasion that is
            // neither, which is sent once rather than yearly.
            QVERIFY(q.exec("INSERT INTO DATES (DATE, NAME, OCCASION) VALUES ('1980-03-10', 'Ann Lee', 'Birthday'), "
                           "('1604-06-12', 'Bo Chen', 'Anniversary'), ('2026-09-01', 'School starts', 'Term')"));
        }
        DavClient client({ m_server.url(), "ann", "s3cret pw" });
        QString error;
        // Passing true makes a calendar; the discovery test makes its calendar the same way. An
        // empty URL means failure, with the reason in error.
        const QUrl calendar = makeCollection(client, m_server.url().resolved(QUrl("/ann/")), true, "Dates", &error);
        QVERIFY2(!calendar.isEmpty(), qPrintable(error));

        // The first sync must send all three rows to the empty calendar.
        SyncReport r = syncDates(client, Ostrel::DataPath, calendar, true, false);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.toServerAdded, 3);
        const QMap<QString, QByteArray> sent = events(calendar);
        // The keys come back in QMap's sorted order.
        QCOMPARE(sent.keys(), (QStringList { "Ann Lee", "Bo Chen", "School starts" }));
        QVERIFY(sent.value("Ann Lee").contains("RRULE:FREQ=YEARLY"));
        // The stored date is sent as an all-day DTSTART.
        QVERIFY(sent.value("Ann Lee").contains("DTSTART;VALUE=DATE:19800310"));
        QVERIFY(sent.value("Bo Chen").contains("RRULE:FREQ=YEARLY"));
        QVERIFY(!sent.value("School starts").contains("RRULE")); // other occasions once, as chosen

        // curl PUTs an event straight into the calendar, bypassing DavClient, so the next sync
        // sees it only as a server-side addition.
        QProcess curl;
        curl.start("curl", { "-s", "-u", "ann:s3cret pw", "-X", "PUT", "-H", "Content-Type: text/calendar", "--data-binary",
                             "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:peer\r\nBEGIN:VEVENT\r\nUID:peer-1\r\n"
                             "DTSTAMP:20240101T000000Z\r\nDTSTART;VALUE=DATE:19500704\r\nSUMMARY:Mum's birthday\r\n"
                             "RRULE:FREQ=YEARLY\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
                             calendar.resolved(QUrl("peer-1.ics")).toString() });
        // Without -f, curl exits 0 even on an HTTP error status, so this only shows the request
        // completed. The fromServerAdded check confirms the event arrived.
        QVERIFY(curl.waitForFinished(30000) && curl.exitCode() == 0);
        r = syncDates(client, Ostrel::DataPath, calendar, true, false);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.fromServerAdded, 1);
        // ORDER BY ID puts the event from another client last. Its summary "Mum's birthday", in
        // lower case and with no category, still gives the occasion Birthday.
        QCOMPARE(rows("SELECT DATE, NAME, OCCASION FROM DATES ORDER BY ID"),
                 (QStringList { "1980-03-10|Ann Lee|Birthday", "1604-06-12|Bo Chen|Anniversary",
                                "2026-09-01|School starts|Term", "1950-07-04|Mum's birthday|Birthday" }));

        // A snapshot of the database file, compared byte for byte after the third sync.
        const QByteArray before = bytesOf(Ostrel::DataPath);
        r = syncDates(client, Ostrel::DataPath, calendar, true, false);
        QVERIFY2(r.ok, qPrintable(r.error));
        // With nothing changed on either side, the sync must cost exactly one request and write
        // nothing.
        QCOMPARE(r.requests, 1);
        QCOMPARE(bytesOf(Ostrel::DataPath), before);
    }
};

QTEST_GUILESS_MAIN(TestDateSync)
#include "test_date_sync.moc"
