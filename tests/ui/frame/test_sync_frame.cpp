// SPDX-License-Identifier: GPL-3.0-or-later
// Setup's Sync frame on the offscreen platform against a real Radicale: the collections found off the window
// thread and offered with "Make a new one", the choice saved to the settings. File > Sync now in the main
// window: the sync runs off the window thread with a progress window whose Cancel stops it leaving the book
// whole; the timer that syncs every N minutes, and the sync at start-up.

#include "Database.h"
#include "FaultProxy.h"
#include "Globals.h"
#include "MainWindow.h"
#include "Prompt.h"
#include "RadicaleServer.h"
#include "SyncTestBook.h"
#include "Schema.h"
#include "Settings.h"
#include "SyncFrame.h"
#include "TestSupport.h"
#include "DavDiscovery.h"

#include <QAction>
#include <QCheckBox>
#include <QDirIterator>
#include <QProgressDialog>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

using namespace SyncTestBook;

namespace {

void addAddresses(int from, int count)
{
    DbConnection conn(Ostrel::DataPath);
    QSqlQuery q(conn.db());
    for (int i = from; i < from + count; ++i)
        QVERIFY(q.exec(QStringLiteral("INSERT INTO ADDRESS (NAME, HOMEPHONE, PRINT) VALUES ('Person %1', '%1', 1)").arg(i)));
}

} // namespace

class TestSyncFrame : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<RadicaleServer> m_server;
    std::unique_ptr<FaultProxy> m_proxy;
    QUrl m_book; // the address book's path on the server

    // A book with `count` addresses and an account in the settings for a new address book and calendar on
    // the server, reached through the proxy; the password found by the sync is the right one.
    void setUpAccount(int count)
    {
        QString error;
        QVERIFY2(createRecordsDatabase(Ostrel::DataPath, &error), qPrintable(error));
        addAddresses(0, count);
        DavClient client({ m_server->url(), User, Password });
        static int made = 0;
        ++made;
        m_book = makeCollection(client, m_server->url().resolved(QUrl("/ann/")), false,
                                QStringLiteral("Book %1").arg(made), &error);
        const QUrl calendar = makeCollection(client, m_server->url().resolved(QUrl("/ann/")), true,
                                             QStringLiteral("Dates %1").arg(made), &error);
        QVERIFY2(!m_book.isEmpty() && !calendar.isEmpty(), qPrintable(error));
        writeSetting("SyncServer", m_proxy->url().toString());
        writeSetting("SyncUser", User);
        writeSetting("SyncAddressBook", m_proxy->url().resolved(QUrl(m_book.path())).toString());
        writeSetting("SyncAddressBookIncremental", "True");
        writeSetting("SyncCalendar", m_proxy->url().resolved(QUrl(calendar.path())).toString());
        writeSetting("SyncCalendarIncremental", "True");
        setSyncPasswordLookup([](const QString&, const QString&, QString*) { return std::optional<QString>(Password); });
    }

    // The cards in the address book, read from the server's storage.
    int serverCards()
    {
        int n = 0;
        QDirIterator it(m_server->storage(), { "*.vcf" }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            n += it.next().contains(m_book.path()) ? 1 : 0;
        return n;
    }

private slots:
    void initTestCase()
    {
        if (!RadicaleServer::available())
            return; // each test skips
        m_server = std::make_unique<RadicaleServer>();
        QVERIFY2(m_server->start(User, Password), qPrintable(m_server->error()));
        m_proxy = std::make_unique<FaultProxy>();
        QVERIFY2(m_proxy->start(m_server->port()), qPrintable(m_proxy->error()));
    }

    void cleanup()
    {
        setSyncPasswordLookup({});
        SyncTimer::setMinute(60000);
        if (m_proxy)
            m_proxy->setRules({});
    }

    void findPickAndSave()
    {
        if (!RadicaleServer::available())
            QSKIP("radicale or htpasswd is not installed");
        RadicaleServer server;
        QVERIFY2(server.start("ann", "s3cret pw"), qPrintable(server.error()));
        DavClient client({ server.url(), "ann", "s3cret pw" });
        QString error;
        const QUrl book = makeCollection(client, server.url().resolved(QUrl("/ann/")), false, "Family", &error);
        QVERIFY2(!book.isEmpty(), qPrintable(error));

        TestHome home;
        ScriptedPrompt prompt;
        SyncFrame frame;
        frame.load();
        frame.txtServer->setText(server.url().toString());
        frame.txtUser->setText("ann");
        frame.txtPassword->setText("s3cret pw");
        QSignalSpy found(&frame, &SyncFrame::collectionsFound);
        QTest::mouseClick(frame.cmdFind, Qt::LeftButton);
        QVERIFY2(found.wait(30000), qPrintable(frame.lblStatus->text()));
        QCOMPARE(frame.cboAddressBook->count(), 2);
        QCOMPARE(frame.cboAddressBook->itemText(0), QStringLiteral("Family"));
        QCOMPARE(frame.cboAddressBook->itemText(1), QStringLiteral("Make a new one"));
        QCOMPARE(frame.cboCalendar->count(), 1); // none yet: only "Make a new one"
        frame.chkAtStart->setChecked(true);
        frame.txtEveryMinutes->setValue(30);
        frame.save();
        QCOMPARE(readSetting("SyncServer"), server.url().toString());
        QCOMPARE(readSetting("SyncAddressBook"), book.toString());
        QCOMPARE(readSetting("SyncAddressBookIncremental"), QStringLiteral("True"));
        QCOMPARE(readSetting("SyncCalendar"), QString());
        QCOMPARE(readSetting("SyncEveryMinutes"), QStringLiteral("30"));
        QVERIFY(!bytesOf(Ostrel::IniFile).contains("s3cret"));

        // A wrong password is told in the frame, not thrown.
        frame.txtPassword->setText("wrong");
        QTest::mouseClick(frame.cmdFind, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(frame.lblStatus->text().contains("not accepted"), 30000);
    }

    // Sync now runs off the window thread (the window keeps answering while the server takes its time over
    // each card), shows its progress window, and Cancel stops it: told as stopped, the book whole and its
    // state matching the server; the next Sync now finishes the job.
    void syncNowShowsProgressAndCancels()
    {
        if (!m_server)
            QSKIP("radicale or htpasswd is not installed");
        TestHome home;
        ScriptedPrompt prompt;
        setUpAccount(20);
        const QStringList book = rows("SELECT ID, NAME, HOMEPHONE FROM ADDRESS ORDER BY ID");
        m_proxy->setRules(R"({"rules": [{"method": "PUT", "delay": 0.3}]})");
        MainWindow main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QAction* syncNow = main.findChild<QAction*>("mnuSyncNow");
        QVERIFY(syncNow);
        const int requestsBefore = m_proxy->requests();
        syncNow->trigger();
        QVERIFY(syncRunning());
        QProgressDialog* progress = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((progress = main.findChild<QProgressDialog*>("dlgSyncProgress")) && progress->isVisible(),
                                 10000);
        // Requests go out while this (the window's) thread runs its event loop, and the window tells how far.
        QTRY_VERIFY_WITH_TIMEOUT(m_proxy->requests() >= requestsBefore + 5, 10000);
        QTRY_VERIFY2(progress->labelText().contains(QRegularExpression("^Sending ([3-9]|1[0-9]) of 20 addresses")),
                     qPrintable(progress->labelText()));
        QVERIFY(syncRunning());
        QPushButton* cancel = progress->findChild<QPushButton*>();
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!syncRunning(), 10000);
        QTRY_VERIFY(!prompt.questions().isEmpty());
        const QString told = prompt.questions().last().text;
        QVERIFY2(told.contains("Stopped: what was done before is kept") && !told.contains("failed"), qPrintable(told));
        QCOMPARE(rows("SELECT ID, NAME, HOMEPHONE FROM ADDRESS ORDER BY ID"), book);
        QCOMPARE(rows("PRAGMA integrity_check"), QStringList { "ok" });
        // Each card the book knows as sent is on the server; the one under way when Cancel came may have
        // reached the server without its answer coming back (the next sync knows it by its UID).
        const int sent = serverCards();
        QVERIFY2(sent < 20, qPrintable(QString::number(sent)));
        const int known = rows("SELECT COUNT(*) FROM ostrel_sync WHERE TBL = 'ADDRESS'").value(0).toInt();
        QVERIFY2(known == sent || known == sent - 1, qPrintable(QStringLiteral("%1 %2").arg(known).arg(sent)));

        m_proxy->setRules({});
        prompt.clear();
        syncNow->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!syncRunning() && !prompt.questions().isEmpty(), 30000);
        QVERIFY2(prompt.questions().last().text.contains(QStringLiteral("to the server %1 added").arg(20 - sent)),
                 qPrintable(prompt.questions().last().text));
        QCOMPARE(serverCards(), 20);
        QCOMPARE(rows("SELECT ID, NAME, HOMEPHONE FROM ADDRESS ORDER BY ID"), book);
    }

    // The timer arms for Setup's N minutes and syncs when it fires; off (0), it syncs nothing and looks again
    // a minute later. "Sync when the program starts" syncs soon after the window opens.
    void timerAndStartUp()
    {
        if (!m_server)
            QSKIP("radicale or htpasswd is not installed");
        TestHome home;
        ScriptedPrompt prompt;
        setUpAccount(3);
        writeSetting("SyncEveryMinutes", "0");
        writeSetting("SyncAtStart", "False");
        SyncTimer::setMinute(200);
        {
            MainWindow main;
            QTimer* timer = main.findChild<QTimer*>("tmrSync");
            QVERIFY(timer);
            QVERIFY(timer->isActive());
            QCOMPARE(timer->interval(), 200);
            const int requests = m_proxy->requests();
            QTest::qWait(700);
            QCOMPARE(m_proxy->requests(), requests); // off: no sync
            QCOMPARE(serverCards(), 0);

            writeSetting("SyncEveryMinutes", "3");
            QTRY_COMPARE_WITH_TIMEOUT(serverCards(), 3, 10000);
            QTRY_COMPARE(timer->interval(), 600);
            QTRY_VERIFY_WITH_TIMEOUT(!syncRunning(), 10000);
            addAddresses(3, 1);
            QTRY_COMPARE_WITH_TIMEOUT(serverCards(), 4, 10000); // the next round
            QVERIFY2(prompt.questions().isEmpty(), qPrintable(prompt.questions().value(0).text)); // quiet

            // Setup saving a new interval arms the timer with it at once.
            SyncFrame frame;
            frame.load();
            frame.txtEveryMinutes->setValue(50);
            frame.save();
            QCOMPARE(timer->interval(), 50 * 200);
            QVERIFY(timer->isActive());
        }
        QTRY_VERIFY_WITH_TIMEOUT(!syncRunning(), 10000);
        writeSetting("SyncEveryMinutes", "0");
        writeSetting("SyncAtStart", "True");
        addAddresses(4, 1);
        QElapsedTimer opened;
        opened.start();
        MainWindow main;
        QTRY_COMPARE_WITH_TIMEOUT(serverCards(), 5, 20000);
        QVERIFY(opened.elapsed() >= SyncTimer::StartUpDelay);
        QTRY_VERIFY_WITH_TIMEOUT(!syncRunning(), 10000);
    }
};

QTEST_MAIN(TestSyncFrame)
#include "test_sync_frame.moc"
