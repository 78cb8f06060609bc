// SPDX-License-Identifier: GPL-3.0-or-later
// "ostrel --home DIR --sync" against a real Radicale: the account given on the command line, the password
// through a descriptor, an address book and a calendar made on an empty server, the backup before the
// sync, a run with nothing changed that is one request and writes nothing, runs that take up a change on
// either side, and the failures with their reason and exit code. The requests are counted by a proxy in
// front of the server (letting everything through).

#include "Database.h"
#include "FaultProxy.h"
#include "RadicaleServer.h"
#include "Schema.h"
#include "Settings.h"
#include "TestSupport.h"

#include <QDirIterator>
#include <QProcess>
#include <QSqlQuery>
#include <QtTest>

class TestSyncCommand : public QObject {
    Q_OBJECT

private:
    RadicaleServer m_server;
    FaultProxy m_proxy;

    int run(const QString& home, const QStringList& args, const QByteArray& stdinData, QString* out, QString* err)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("DBUS_SESSION_BUS_ADDRESS"); // no secret store to fall back on
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(OSTREL_BINARY), QStringList { "--home", home, "--sync" } + args);
        p.write(stdinData);
        p.closeWriteChannel();
        if (!p.waitForFinished(120000))
            return -1;
        *out = QString::fromLocal8Bit(p.readAllStandardOutput());
        *err = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QStringList storedCards()
    {
        QStringList out;
        QDirIterator it(m_server.storage(), { "*.vcf" }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next();
        return out;
    }

private slots:
    void initTestCase()
    {
        if (!RadicaleServer::available())
            QSKIP("radicale or htpasswd is not installed");
        QVERIFY2(m_server.start("ann", "s3cret pw"), qPrintable(m_server.error()));
        QVERIFY2(m_proxy.start(m_server.port()), qPrintable(m_proxy.error()));
    }

    void syncsHeadless()
    {
        QTemporaryDir home;
        {
            const QString book = home.filePath("OSTREL.MDB");
            QVERIFY(createRecordsDatabase(book));
            DbConnection c(book);
            QSqlQuery q(c.db());
            QVERIFY(q.exec("INSERT INTO ADDRESS (NAME, HOMEPHONE, PRINT) VALUES ('Ann Lee', '111', 1), "
                           "('Bo Chen', '222', 1)"));
        }
        QString out, err;
        const QStringList account = { "--server", m_proxy.url().toString(), "--user", "ann", "--password-fd", "0" };
        QCOMPARE(run(home.path(), account, "s3cret pw\n", &out, &err), 0);
        QVERIFY2(out.contains("to the server 2 added"), qPrintable(out + err));
        QCOMPARE(storedCards().size(), 2);
        QVERIFY(QFileInfo(home.filePath("OSTREL before sync.tar.gz")).size() > 0);
        const QString ini = home.filePath("OL.ini");
        QVERIFY(!ReadSetting(ini, "Settings", "SyncAddressBook", "").isEmpty());
        QVERIFY(!ReadSetting(ini, "Settings", "SyncCalendar", "").isEmpty()); // one of each made
        QVERIFY(!bytesOf(ini).contains("s3cret"));
        QVERIFY(!anyFileHolds(home.path(), "s3cret pw"));

        // The account is kept: the second run needs only the password; with nothing changed it is one request
        // (both collections' tokens in one answer) and the book stays byte for byte as it was.
        const QString bookPath = home.filePath("OSTREL.MDB");
        const QByteArray bookBefore = bytesOf(bookPath);
        int requests = m_proxy.requests();
        QCOMPARE(run(home.path(), { "--password-fd", "0" }, "s3cret pw\n", &out, &err), 0);
        QVERIFY2(out.contains("from the server 0 added, 0 changed, 0 deleted; to the server 0 added, 0 changed, 0 deleted")
                     && out.contains("Requests: 1\n"),
                 qPrintable(out));
        QCOMPARE(m_proxy.requests() - requests, 1);
        QCOMPARE(bytesOf(bookPath), bookBefore);

        // A change on either side is still seen: here one goes out, then one from another client comes in.
        {
            DbConnection c(bookPath);
            QSqlQuery q(c.db());
            QVERIFY(q.exec("UPDATE ADDRESS SET HOMEPHONE = '333' WHERE NAME = 'Bo Chen'"));
        }
        QCOMPARE(run(home.path(), { "--password-fd", "0" }, "s3cret pw\n", &out, &err), 0);
        QVERIFY2(out.contains("from the server 0 added, 0 changed, 0 deleted; to the server 0 added, 1 changed"),
                 qPrintable(out));
        const QUrl addressBook(ReadSetting(ini, "Settings", "SyncAddressBook", ""));
        QProcess peer;
        peer.start("curl", { "-s", "-f", "-u", "ann:s3cret pw", "-X", "PUT", "-H", "Content-Type: text/vcard",
                             "--data-binary", "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:peer-1\r\nFN:Cy Dunn\r\nEND:VCARD\r\n",
                             m_server.url().resolved(QUrl(addressBook.path() + "cy.vcf")).toString() });
        QVERIFY(peer.waitForFinished(30000) && peer.exitCode() == 0);
        QCOMPARE(run(home.path(), { "--password-fd", "0" }, "s3cret pw\n", &out, &err), 0);
        QVERIFY2(out.contains("from the server 1 added, 0 changed, 0 deleted; to the server 0 added, 0 changed"),
                 qPrintable(out));
        requests = m_proxy.requests();
        QCOMPARE(run(home.path(), { "--password-fd", "0" }, "s3cret pw\n", &out, &err), 0);
        QVERIFY2(out.contains("Requests: 1\n"), qPrintable(out));
        QCOMPARE(m_proxy.requests() - requests, 1);

        QCOMPARE(run(home.path(), { "--password-fd", "0" }, "wrong\n", &out, &err), 1);
        QVERIFY2(err.contains("the sync failed") && err.contains("not accepted"), qPrintable(err));
        QCOMPARE(run(home.path(), {}, {}, &out, &err), 1);
        QVERIFY2(err.contains("no password is kept"), qPrintable(err));
        QCOMPARE(run(home.path(), { "--server", "http://127.0.0.1:1/" }, {}, &out, &err), 2);
    }
};

QTEST_GUILESS_MAIN(TestSyncCommand)
#include "test_sync_command.moc"
