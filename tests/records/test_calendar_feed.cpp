// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar feed of a real book read back by an outside iCalendar reader (Python's icalendar, with
// dateutil to unfold the yearly rules): birthdays and anniversaries yearly (a 29th of February on the last day
// of February in other years, an unknown year from a fixed one), what runs out all-day with its reminder at
// the lead time (across the year's end), events keeping their identity from one export to the next, and the
// unreadable dates left out and counted.

#include "CalendarFeed.h"
#include "Database.h"
#include "Globals.h"
#include "Schema.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

const QString Python = QStringLiteral("/usr/bin/python3");

// Each event as the reader sees it: uid, summary, start, end, rule, the reminder's days before the start,
// the day the reminder comes, categories, and the first occurrences in 2027 and 2028 of a yearly one.
const char* const Reader = R"(
import sys, json, datetime
from icalendar import Calendar
from dateutil.rrule import rrulestr
cal = Calendar.from_ical(open(sys.argv[1], 'rb').read())
out = {'prodid': str(cal.get('prodid')), 'version': str(cal.get('version')), 'events': []}
for ev in cal.walk('VEVENT'):
    start = ev.decoded('dtstart')
    e = {'uid': str(ev['uid']), 'summary': str(ev['summary']), 'start': start.isoformat(),
         'allday': not isinstance(start, datetime.datetime),
         'end': ev.decoded('dtend').isoformat(), 'categories': [str(c) for c in ev['categories'].cats]}
    if 'rrule' in ev:
        rule = rrulestr(ev['rrule'].to_ical().decode(), dtstart=datetime.datetime.combine(start, datetime.time()))
        e['rule'] = ev['rrule'].to_ical().decode()
        e['in2027'] = rule.after(datetime.datetime(2027, 1, 1), inc=True).date().isoformat()
        e['in2028'] = rule.after(datetime.datetime(2028, 1, 1), inc=True).date().isoformat()
    alarms = ev.walk('VALARM')
    if alarms:
        trigger = alarms[0].decoded('trigger')
        e['leadDays'] = -trigger.days
        e['alarmOn'] = (start + trigger).isoformat()
        e['alarmAction'] = str(alarms[0]['action'])
    out['events'].append(e)
print(json.dumps(out))
)";

bool readBack(const QString& path, QJsonObject* feed)
{
    QProcess p;
    p.start(Python, { QStringLiteral("-c"), QString::fromUtf8(Reader), path });
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning().noquote() << p.readAllStandardError();
        return false;
    }
    *feed = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    return true;
}

QJsonObject eventNamed(const QJsonObject& feed, const QString& summary)
{
    for (const QJsonValue& v : feed.value(QStringLiteral("events")).toArray())
        if (v.toObject().value(QStringLiteral("summary")).toString() == summary)
            return v.toObject();
    return {};
}

void exec(const QString& sql)
{
    DbConnection conn(Ostrel::DataPath);
    QSqlQuery q(conn.db());
    QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
}

} // namespace

class TestCalendarFeed : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestHome> m_home;
    QJsonObject m_feed;
    CalendarFeed::Counts m_counts;

    void exportFeed()
    {
        const QString path = m_home->file(QStringLiteral("out/dates.ics"));
        QDir().mkpath(QFileInfo(path).path());
        QString error;
        QVERIFY2(CalendarFeed::exportTo(Ostrel::DataPath, path, QDate(2026, 12, 13), &m_counts, &error),
                 qPrintable(error));
        QVERIFY(readBack(path, &m_feed));
    }

private slots:
    void initTestCase()
    {
        QProcess check;
        check.start(Python, { QStringLiteral("-c"), QStringLiteral("import icalendar, dateutil") });
        if (!check.waitForFinished(30000) || check.exitCode() != 0)
            QFAIL("python3-icalendar is needed (scripts/setup.sh installs it)");
    }

    void init()
    {
        m_home = std::make_unique<TestHome>();
        Ostrel::DateDisplayFormat = QStringLiteral("dd/mm/yyyy");
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        exec(QStringLiteral("INSERT INTO BankCards (COMPANYNAME, EXPIRYDATE) VALUES ('Harbour Bank', '12/26'), "
                            "('Odd Bank', 'soon')"));
        exec(QStringLiteral("INSERT INTO Insurance (INSURANCETYPE, POLICYDATES) VALUES ('Home', "
                            "'05/01/2026 to 05/01/2027')"));
        exec(QStringLiteral("INSERT INTO Auto (NAME, OIL1_YEARMAKEMODEL, OIL1_DATE) VALUES ('Club', 'Roadster', "
                            "'01/06/2026')"));
        exec(QStringLiteral("INSERT INTO DATES ([DATE], NAME, OCCASION) VALUES ('1980-07-14', 'Ann Lee', 'Birthday'), "
                            "('2000-02-29', 'Leap Lou', 'birthday'), ('1604-09-03', 'Ann & Bo', 'Anniversary'), "
                            "('2026-12-31', 'Harbour Bank', 'Card expires')"));
    }
    void cleanup() { m_home.reset(); }

    void readByAnOutsideReader()
    {
        exportFeed();
        QCOMPARE(m_feed.value(QStringLiteral("version")).toString(), QStringLiteral("2.0"));
        QVERIFY(!m_feed.value(QStringLiteral("prodid")).toString().isEmpty());
        // Two birthdays and an anniversary; the reminder the user keeps in Dates by Month is not a yearly date.
        QCOMPARE(m_counts.dates, 3);
        QCOMPARE(m_counts.expiries, 3);
        QCOMPARE(m_counts.unreadable, 1);
        QCOMPARE(m_feed.value(QStringLiteral("events")).toArray().size(), 6);
    }

    void events_data()
    {
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("in2027"); // a yearly event's day in 2027 ("" for one day only)
        QTest::addColumn<QString>("in2028");
        QTest::addColumn<int>("leadDays"); // -1: no reminder
        QTest::addColumn<QString>("alarmOn");
        QTest::addColumn<QString>("category");
        QTest::newRow("birthday") << "Ann Lee: birthday" << "1980-07-14" << "2027-07-14" << "2028-07-14" << -1 << ""
                                  << "Birthday";
        QTest::newRow("born on a 29th of February") << "Leap Lou: birthday" << "2000-02-29" << "2027-02-28"
                                                    << "2028-02-29" << -1 << "" << "Birthday";
        QTest::newRow("year not known") << "Ann & Bo: anniversary" << "1970-09-03" << "2027-09-03" << "2028-09-03"
                                        << -1 << "" << "Anniversary";
        QTest::newRow("card: the month's last day") << "Harbour Bank: card expires" << "2026-12-31" << "" << ""
                                                    << 30 << "2026-12-01" << "Bankcards";
        QTest::newRow("reminder across the year's end") << "Home: policy ends" << "2027-01-05" << "" << "" << 30
                                                        << "2026-12-06" << "Insurance";
        QTest::newRow("oil change, the interval after the last") << "Roadster: oil change due" << "2026-11-30" << ""
                                                                 << "" << 14 << "2026-11-16" << "Auto";
    }
    void events()
    {
        QFETCH(QString, summary);
        QFETCH(QString, start);
        QFETCH(QString, in2027);
        QFETCH(QString, in2028);
        QFETCH(int, leadDays);
        QFETCH(QString, alarmOn);
        QFETCH(QString, category);
        exportFeed();
        const QJsonObject e = eventNamed(m_feed, summary);
        QVERIFY2(!e.isEmpty(), qPrintable(QJsonDocument(m_feed).toJson()));
        QCOMPARE(e.value("start").toString(), start);
        QVERIFY(e.value("allday").toBool());
        QCOMPARE(e.value("end").toString(), QDate::fromString(start, Qt::ISODate).addDays(1).toString(Qt::ISODate));
        QCOMPARE(e.value("in2027").toString(), in2027);
        QCOMPARE(e.value("in2028").toString(), in2028);
        QCOMPARE(e.value("leadDays").toInt(-1), leadDays);
        QCOMPARE(e.value("alarmOn").toString(), alarmOn);
        QCOMPARE(e.value("categories").toArray().first().toString(), category);
    }

    // A calendar program taking the file again finds the same events: every one keeps its identity when its
    // date changes, and the oil change stays one event when a later change is recorded in another slot.
    void sameEventsNextTime()
    {
        exportFeed();
        auto uids = [this] {
            QMap<QString, QString> bySummary;
            for (const QJsonValue& v : m_feed.value(QStringLiteral("events")).toArray())
                bySummary.insert(v.toObject().value("summary").toString(), v.toObject().value("uid").toString());
            return bySummary;
        };
        const QMap<QString, QString> before = uids();
        QCOMPARE(QSet<QString>(before.begin(), before.end()).size(), before.size()); // each one its own
        exec(QStringLiteral("UPDATE BankCards SET EXPIRYDATE = '03/29' WHERE COMPANYNAME = 'Harbour Bank'"));
        exec(QStringLiteral("UPDATE DATES SET [DATE] = '1980-07-15' WHERE NAME = 'Ann Lee'"));
        exec(QStringLiteral("UPDATE Auto SET OIL2_YEARMAKEMODEL = 'Roadster', OIL2_DATE = '01/12/2026'"));
        exportFeed();
        QCOMPARE(uids(), before);
        QCOMPARE(eventNamed(m_feed, "Harbour Bank: card expires").value("start").toString(), "2029-03-31");
        QCOMPARE(eventNamed(m_feed, "Roadster: oil change due").value("start").toString(), "2027-06-01");
    }
};

QTEST_GUILESS_MAIN(TestCalendarFeed)
#include "test_calendar_feed.moc"
