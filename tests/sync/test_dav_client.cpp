// SPDX-License-Identifier: GPL-3.0-or-later
// The WebDAV client against a real Radicale on 127.0.0.1: discovery from the address as typed, collections
// made with extended MKCOL, the PUT and DELETE preconditions, the sync-collection report and multiget, and
// the faults a user meets (a wrong password, no server, plain http to another machine, a certificate that
// cannot be verified).

#include "DavClient.h"
#include "DavDiscovery.h"
#include "DavXml.h"
#include "RadicaleServer.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

namespace {

// A minimal vCard with UID card-1. writesWithPreconditions PUTs it, then a copy with FN changed.
const QByteArray Card = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:card-1\r\nFN:Ann Lee\r\nN:Lee;Ann;;;\r\nEND:VCARD\r\n";

} // namespace

class TestDavClient : public QObject {
    Q_OBJECT

private:
    // Held by pointer so the server is only built after initTestCase's availability check passes.
    std::unique_ptr<RadicaleServer> m_server;

    // Resolves the path against the test server's URL; an absolute path replaces the server's
    // path. faults passes a different password.
    DavAccount account(const QString& path = QStringLiteral("/"), const QString& password = QStringLiteral("s3cret pw"))
    {
        return { m_server->url().resolved(QUrl(path)), QStringLiteral("ann"), password };
    }

private slots:
    void initTestCase()
    {
        if (!RadicaleServer::available())
            QSKIP("radicale or htpasswd is not installed");
        m_server = std::make_unique<RadicaleServer>();
        QVERIFY2(m_server->start(), qPrintable(m_server->error()));
    }

    // Whether a password may go to an address: https anywhere, plain http to this machine only.
    void passwordOnlyOverSafeRoutes_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://dav.example.org/" << true;
        QTest::newRow("http elsewhere") << "http://dav.example.org/" << false;
        QTest::newRow("http to a LAN address") << "http://192.168.1.5:5232/" << false;
        QTest::newRow("http loopback v4") << "http://127.0.0.1:5232/" << true;
        QTest::newRow("http loopback 127/8") << "http://127.1.2.3/" << true;
        QTest::newRow("http localhost") << "http://localhost:5232/" << true;
        QTest::newRow("http loopback v6") << "http://[::1]:5232/" << true;
        // The host only begins with loopback digits and is really a domain name, so plain http to
        // it is refused.
        QTest::newRow("host named like loopback") << "http://127.0.0.1.example.org/" << false;
        // Neither http nor https, so it is refused even to loopback.
        QTest::newRow("ftp") << "ftp://127.0.0.1/" << false;
    }

    void passwordOnlyOverSafeRoutes()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(DavClient::secureEnough(QUrl(url)), allowed);
        if (allowed)
            return;
        // Refused before anything is sent.
        DavClient client({ QUrl(url), QStringLiteral("ann"), QStringLiteral("pw") });
        const DavResponse r = client.propfind(QUrl(url), 0, DavXml::principalQuery());
        QVERIFY(!r.ok());
        // A count of 0 shows the request never went out.
        QCOMPARE(client.requestCount(), 0);
        QVERIFY2(r.error.contains("password is sent only over https"), qPrintable(r.error));
    }

    // Discovery finds the address books and calendars, whether the user typed the server, the principal or
    // a well-known address; collections made with extended MKCOL carry their names and kinds.
    void discovery_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("server") << "/";
        QTest::newRow("principal") << "/ann/";
        QTest::newRow("well-known") << "/.well-known/carddav";
    }

    void discovery()
    {
        QFETCH(QString, typed);
        DavClient client(account(typed));
        // The typed path is resolved against the server by account(), so each row starts discovery
        // from a different URL.
        DavDiscovery d = discover(client);
        QVERIFY2(d.ok, qPrintable(d.error));
        // Radicale puts the principal and both homes at /ann/.
        QCOMPARE(d.principal.path(), QStringLiteral("/ann/"));
        QCOMPARE(d.addressbookHome.path(), QStringLiteral("/ann/"));
        QCOMPARE(d.calendarHome.path(), QStringLiteral("/ann/"));
        // Collections persist on the shared server between rows, so only the first row finds none
        // and makes one of each, then discovers again; later rows find them already there.
        if (d.addressBooks.isEmpty()) {
            QString error;
            QVERIFY2(!makeCollection(client, d.addressbookHome, false, "Family & friends", &error).isEmpty(),
                     qPrintable(error));
            QVERIFY2(!makeCollection(client, d.calendarHome, true, "Birthdays", &error).isEmpty(), qPrintable(error));
            d = discover(client);
            QVERIFY2(d.ok, qPrintable(d.error));
        }
        // Exactly one of each holds because QtTest runs slots in declaration order, so this runs
        // before writesWithPreconditions adds its Scratch address book.
        QCOMPARE(d.addressBooks.size(), 1);
        QCOMPARE(d.calendars.size(), 1);
        QCOMPARE(d.addressBooks.first().displayName, QStringLiteral("Family & friends"));
        QVERIFY(d.addressBooks.first().syncCollection);
        QCOMPARE(d.calendars.first().displayName, QStringLiteral("Birthdays"));
        QVERIFY(d.calendars.first().components.contains("VEVENT"));
    }

    // PUT, REPORT and DELETE with their preconditions, over one kept connection, off the calling thread.
    void writesWithPreconditions()
    {
        DavClient client(account());
        QString error;
        // Passing false makes an address book, the same as the discovery test's address book.
        const QUrl book = makeCollection(client, QUrl(m_server->url().resolved(QUrl("/ann/"))), false, "Scratch",
                                         &error);
        QVERIFY2(!book.isEmpty(), qPrintable(error));
        const QUrl card = book.resolved(QUrl("card-1.vcf"));
        const QByteArray vcard = "text/vcard; charset=utf-8";

        DavResponse created;
        // The first PUT runs on another thread and is joined before use. The final true makes it
        // create-only: repeating it gives 412 because the card exists.
        std::thread worker([&] { created = client.put(card, Card, vcard, {}, true); });
        worker.join();
        QVERIFY2(created.ok(), qPrintable(created.describe()));
        QCOMPARE(created.status, 201);
        // This ETag becomes the If-Match value that lets the replacing PUT through.
        const QString etag = created.etag();
        QVERIFY(!etag.isEmpty());
        QCOMPARE(client.put(card, Card, vcard, {}, true).status, 412); // already there
        // An ETag that doesn't match the stored card gives 412.
        QCOMPARE(client.put(card, Card, vcard, "\"stale\"").status, 412);
        QByteArray changed = Card;
        changed.replace("Ann Lee", "Ann Lee-Smith");
        const DavResponse replaced = client.put(card, changed, vcard, etag);
        QVERIFY2(replaced.ok(), qPrintable(replaced.describe()));

        // The member's ETag and data through PROPFIND and multiget.
        const DavXml::Multistatus listed = DavXml::parse(client.propfind(book, 1, DavXml::etagQuery()).body);
        QVERIFY2(listed.ok, qPrintable(listed.error));
        QString listedEtag;
        for (const DavXml::Resource& r : listed.resources)
            if (r.href.endsWith("card-1.vcf"))
                listedEtag = r.etag;
        // The replace changed the card, so its listed ETag must differ from the one the first PUT
        // returned.
        QVERIFY(!listedEtag.isEmpty() && listedEtag != etag);
        const DavXml::Multistatus got
            = DavXml::parse(client.report(book, 1, DavXml::addressbookMultiget({ card.path() })).body);
        QCOMPARE(got.resources.size(), 1);
        QVERIFY(got.resources.first().data.contains("FN:Ann Lee-Smith"));
        QCOMPARE(got.resources.first().etag, listedEtag);

        // sync-collection: everything at first, then only what changed after the token.
        const DavXml::Multistatus first = DavXml::parse(client.report(book, 0, DavXml::syncCollection({})).body);
        QVERIFY2(first.ok, qPrintable(first.error));
        QCOMPARE(first.resources.size(), 1);
        QVERIFY(!first.syncToken.isEmpty());
        // The same token with nothing changed since then returns no members.
        const DavXml::Multistatus none = DavXml::parse(client.report(book, 0, DavXml::syncCollection(first.syncToken)).body);
        QCOMPARE(none.resources.size(), 0);

        QCOMPARE(client.remove(card, "\"stale\"").status, 412);
        QVERIFY(client.remove(card, listedEtag).ok());
        // After the delete, the old token reports the card again, now with status 404.
        const DavXml::Multistatus gone = DavXml::parse(client.report(book, 0, DavXml::syncCollection(first.syncToken)).body);
        QCOMPARE(gone.resources.size(), 1);
        QCOMPARE(gone.resources.first().status, 404);
        // Eleven requests are made above (six PUT or DELETE, one PROPFIND, four REPORTs).
        // makeCollection accounts for the twelfth, so it used one request, and the PUT from the
        // worker thread counts on the same client.
        QCOMPARE(client.requestCount(), 12);
    }

    // The faults: each a clear message, nothing thrown.
    void faults_data()
    {
        QTest::addColumn<QString>("server"); // empty: the test's Radicale
        QTest::addColumn<QString>("password");
        // A piece of text that d.error must contain.
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password") << "" << "wrong" << "user name or password was not accepted";
        QTest::newRow("no server") << "closed" << "s3cret pw" << "cannot be reached";
        QTest::newRow("not a web address") << "nothing" << "s3cret pw" << "is not a web address";
    }

    void faults()
    {
        QFETCH(QString, server);
        QFETCH(QString, password);
        QFETCH(QString, message);
        DavAccount a = account("/", password);
        // A port from freePort, where nothing is expected to listen, so the connection is refused.
        if (server == "closed")
            a.server = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(RadicaleServer::freePort()));
        else if (server == "nothing")
            a.server = QUrl(QStringLiteral("dav"));
        DavClient client(a);
        const DavDiscovery d = discover(client);
        QVERIFY(!d.ok);
        QVERIFY2(d.error.contains(message), qPrintable(d.error));
    }

    // A certificate that does not lead to a known authority is refused; named as the authority, it is taken.
    void certificatesVerified()
    {
        if (QStandardPaths::findExecutable("openssl").isEmpty())
            QSKIP("openssl is not installed");
        QTemporaryDir dir;
        const QString cert = dir.filePath("cert.pem");
        const QString key = dir.filePath("key.pem");
        QProcess make;
        make.start("openssl", { "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                                "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert });
        QVERIFY(make.waitForFinished(60000) && make.exitCode() == 0);
        const int port = RadicaleServer::freePort();
        QProcess tls;
        // With -www, s_server answers a GET with a status page, which gives the trusted request
        // its 200.
        tls.start("openssl", { "s_server", "-quiet", "-accept", QString::number(port), "-cert", cert, "-key", key,
                               "-www" });
        QVERIFY(tls.waitForStarted());
        const QUrl url(QStringLiteral("https://127.0.0.1:%1/").arg(port));
        DavResponse r;
        // Tries up to 50 times at 100 ms intervals, about five seconds, each with a fresh client,
        // until the error is no longer a refused connection.
        for (int i = 0; i < 50; ++i) { // until the server listens
            DavClient client({ url, "ann", "pw" });
            r = client.request("GET", url);
            if (!r.error.contains("cannot be reached"))
                break;
            QThread::msleep(100);
        }
        // The certificate signs itself and leads to no known authority, so verification must fail.
        QVERIFY2(r.error.contains("certificate of 127.0.0.1 could not be verified"), qPrintable(r.describe()));
        DavAccount trusted { url, "ann", "pw" };
        // Naming the certificate itself as the authority lets the same server be verified.
        trusted.caFile = cert;
        DavClient client(trusted);
        r = client.request("GET", url);
        QVERIFY2(r.error.isEmpty() && r.status == 200, qPrintable(r.describe()));
        // The TLS server is stopped and reaped before the temporary directory holding its key goes
        // away.
        tls.kill();
        tls.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestDavClient)
#include "test_dav_client.moc"
