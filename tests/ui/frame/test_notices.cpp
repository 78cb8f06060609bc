// SPDX-License-Identifier: GPL-3.0-or-later
// Desktop notices of what runs out, sent over a private session bus that the test starts (dbus-daemon) to a
// small notification service (Python's dbus): nothing when the bus has no service, the notice as the service
// receives it, none when Setup's switch is off or nothing is due, and again on a new day while running.

#include "Database.h"
#include "DesktopNotice.h"
#include "MainWindow.h"
#include "Schema.h"
#include "Settings.h"
#include "SetupDialog.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

namespace {

const QDate Today(2026, 12, 13);

void exec(const QString& sql)
{
    DbConnection conn(Ostrel::DataPath);
    QSqlQuery q(conn.db());
    QVERIFY(q.exec(sql));
}

} // namespace

class TestNotices : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_busDir;
    QProcess m_bus;
    QProcess m_service;
    std::unique_ptr<TestHome> m_home;

    QList<QJsonObject> received() const
    {
        QList<QJsonObject> notices;
        for (const QByteArray& line : bytesOf(m_busDir.filePath("notices.jsonl")).split('\n'))
            if (!line.isEmpty())
                notices << QJsonDocument::fromJson(line).object();
        return notices;
    }

    void startService()
    {
        m_service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_service.start(QStringLiteral("/usr/bin/python3"),
                        { testSourceDir() + QStringLiteral("/tests/ui/frame/notification_service.py"),
                          m_busDir.filePath("notices.jsonl") });
        QVERIFY(m_service.waitForReadyRead(20000));
        QCOMPARE(m_service.readLine().trimmed(), QByteArray("ready"));
    }

private slots:
    void initTestCase()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            QSKIP("dbus-daemon is not installed");
        QProcess check;
        check.start(QStringLiteral("/usr/bin/python3"), { "-c", "import dbus, gi" });
        if (!check.waitForFinished(20000) || check.exitCode() != 0)
            QSKIP("python3-dbus and python3-gi are needed for the notification service");
        // A bus of our own: it can start nothing and lets everyone talk.
        const QString config = m_busDir.filePath("bus.conf");
        QFile f(config);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                "<busconfig><type>session</type><listen>unix:dir="
                + m_busDir.path().toUtf8()
                + "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\"/>"
                  "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        f.close();
        m_bus.start(daemon, { "--nofork", "--print-address=1", "--config-file=" + config });
        QVERIFY(m_bus.waitForReadyRead(20000));
        const QByteArray address = m_bus.readLine().trimmed();
        QVERIFY(!address.isEmpty());
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    }
    void cleanupTestCase()
    {
        for (QProcess* p : { &m_service, &m_bus }) {
            p->terminate();
            p->waitForFinished(5000);
        }
    }

    void init()
    {
        m_home = std::make_unique<TestHome>();
        Ostrel::DateDisplayFormat = QStringLiteral("dd/mm/yyyy");
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        exec(QStringLiteral("INSERT INTO BankCards (COMPANYNAME, EXPIRYDATE) VALUES ('Harbour Bank', '12/26')"));
        exec(QStringLiteral("INSERT INTO Warranty (NAME, WARRANTYEXPIRES) VALUES ('Fridge', '01/12/2026')"));
    }
    void cleanup() { m_home.reset(); }

    // Runs first, while the bus has no notification service.
    void nothingWithoutService()
    {
        QVERIFY(!DesktopNotice::available());
        QVERIFY(!DesktopNotice::show(QStringLiteral("x"), QStringLiteral("y")));
        MainWindow main;
        QVERIFY(!main.noticeComingUp(Today));
        startService();
        QVERIFY(DesktopNotice::available());
        QVERIFY(received().isEmpty());
    }

    void noticeAsReceived()
    {
        MainWindow main;
        QVERIFY(main.noticeComingUp(Today));
        const QList<QJsonObject> got = received();
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0].value("app").toString(), QStringLiteral("Ostrel"));
        QCOMPARE(got[0].value("entry").toString(), QStringLiteral("org.ostrel.Ostrel"));
        QCOMPARE(got[0].value("summary").toString(), QStringLiteral("1 thing runs out in the next 30 days, 1 has run out"));
        QCOMPARE(got[0].value("body").toString(),
                 QStringLiteral("01/12/2026  Fridge: warranty ends\n31/12/2026  Harbour Bank: card expires"));
    }

    // Setup's switch and a book with nothing due: no notice. A new day while running: one more.
    void whenNotices()
    {
        const qsizetype before = received().size();
        MainWindow main;
        SetupDialog setup;
        auto* box = setup.findChild<QCheckBox*>(QStringLiteral("chkNotices"));
        QVERIFY(box && box->isChecked());
        box->click();
        QCOMPARE(readSetting(QStringLiteral("ExpiryNotifications")), QStringLiteral("False"));
        QVERIFY(!main.noticeComingUp(Today));
        box->click();
        exec(QStringLiteral("DELETE FROM BankCards"));
        exec(QStringLiteral("DELETE FROM Warranty"));
        QVERIFY(!main.noticeComingUp(Today));
        QCOMPARE(received().size(), before);

        exec(QStringLiteral("INSERT INTO BankCards (COMPANYNAME, EXPIRYDATE) VALUES ('Harbour Bank', '%1')")
                 .arg(QDate::currentDate().addDays(3).toString(QStringLiteral("dd/MM/yyyy"))));
        // The last notice was yesterday: the next look at the day gives one, and later looks the same day none.
        QVERIFY(main.noticeComingUp(QDate::currentDate().addDays(-1)));
        QCOMPARE(received().size(), before + 1);
        auto* daily = main.findChild<QTimer*>(QStringLiteral("tmrNotices"));
        QVERIFY(daily && daily->isActive());
        daily->setInterval(10);
        QTRY_COMPARE(received().size(), before + 2);
        QTest::qWait(100);
        QCOMPARE(received().size(), before + 2);
    }
};

QTEST_MAIN(TestNotices)
#include "test_notices.moc"
