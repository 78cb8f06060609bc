// SPDX-License-Identifier: GPL-3.0-or-later
// Faults in the middle of a sync, against a real Radicale behind a proxy that fails requests as told: a
// server that answers 5xx, one that stops answering mid-sync (before or after it took a card), a card it
// refuses. Each gives a clear message, leaves the book as the last finished step left it, and the next sync
// with the server healthy again ends with both sides alike, field by field.

#include "AddressSync.h"
#include "Database.h"
#include "DavDiscovery.h"
#include "FaultProxy.h"
#include "RadicaleServer.h"
#include "SyncTestBook.h"
#include "Schema.h"
#include "TestSupport.h"

#include <QDirIterator>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace SyncTestBook;

namespace {

// The book's addresses as "name|home phone|cell phone|email", sorted.
QStringList bookSide()
{
    // The SELECT has no ORDER BY, so the list is sorted to compare with serverSide().
    QStringList out = rows("SELECT NAME, HOMEPHONE, CELLPHONE, EMAIL FROM ADDRESS");
    out.sort();
    return out;
}

// The value of a card's property (the first line of that name, folding undone, parameters dropped).
QString cardValue(const QByteArray& card, const QByteArray& name, const QByteArray& type = {})
{
    // Undoes folding by dropping CRLF followed by a space, then turns the remaining CRLFs into
    // '\n'. For example, "FN:Ann\r\n Lee" becomes "FN:AnnLee".
    const QString text = QString::fromUtf8(card).replace("\r\n ", "").replace("\r\n", "\n");
    for (const QString& line : text.split('\n')) {
        // head is the text before the first colon, for example "TEL;TYPE=HOME" from
        // "TEL;TYPE=HOME:111". Its part before ';' must equal name, and type may appear anywhere
        // in head, ignoring case. The value is everything after the first colon.
        const QString head = line.section(':', 0, 0);
        if (head.section(';', 0, 0).compare(QString::fromLatin1(name), Qt::CaseInsensitive) == 0
            && (type.isEmpty() || head.contains(QString::fromLatin1(type), Qt::CaseInsensitive)))
            return line.section(':', 1);
    }
    // Empty when no line matches, which leaves that field blank in serverSide's row.
    return {};
}

} // namespace

class TestSyncFaults : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<RadicaleServer> m_server;
    std::unique_ptr<FaultProxy> m_proxy;
    // Reset in cleanup and made again in init, so each data row starts from a new home and
    // database.
    std::unique_ptr<TestHome> m_home;
    // Kept as a server URL, but sync() uses only its path, resolved against whichever base it is
    // given.
    QUrl m_book; // on the server itself
    // Counts collections so each init makes a new "Book N" on the shared server; no row sees
    // another's cards.
    int m_collections = 0;

    // Another client writing straight to the server.
    QByteArray peer(const QString& method, const QString& href, const QByteArray& body = {}, int* status = nullptr)
    {
        QProcess curl;
        // -w appends a newline and the HTTP status code after the body, and the code below splits
        // them apart.
        QStringList args = { "-s",   "-u", User + ":" + Password, "-X",
                             method, "-w", "\n%{http_code}",      m_server->url().resolved(QUrl(href)).toString() };
        // The body goes in on stdin through @-, and only when there is one.
        if (!body.isEmpty())
            args << "-H"
                 << "Content-Type: text/vcard; charset=utf-8"
                 << "--data-binary"
                 << "@-";
        curl.start("curl", args);
        curl.write(body);
        curl.closeWriteChannel();
        curl.waitForFinished(30000);
        QByteArray out = curl.readAllStandardOutput();
        // Splits at the last newline: for "…END:VCARD\r\n\n201", the status is 201 and the body is
        // everything before that newline.
        const qsizetype nl = out.lastIndexOf('\n');
        if (status)
            *status = out.mid(nl + 1).toInt();
        return out.left(nl);
    }

    // The server's cards read from Radicale's storage, as the book side is listed.
    QStringList serverSide()
    {
        QStringList out;
        QDirIterator it(m_server->storage(), { "*.vcf" }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.contains(m_book.path()))
                continue;
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            const QByteArray card = f.readAll();
            // The fields are in bookSide's order: FN, home TEL, cell TEL, EMAIL. A missing
            // property leaves an empty field, for example "Flo Gray||777|".
            out << QStringList { cardValue(card, "FN"), cardValue(card, "TEL", "home"), cardValue(card, "TEL", "cell"),
                                 cardValue(card, "EMAIL") }
                       .join('|');
        }
        out.sort();
        return out;
    }

    QString hrefOf(const QString& name)
    {
        // Each row is "href|name"; the name is everything after the first '|'. An unknown name
        // gives an empty href.
        for (const QString& r : rows("SELECT s.HREF, a.NAME FROM ostrel_sync s JOIN ADDRESS a ON a.ID = s.ID"))
            if (r.section('|', 1) == name)
                return r.section('|', 0, 0);
        return {};
    }

    // A sync through the proxy (`viaProxy`) or straight to the server.
    SyncReport sync(bool viaProxy)
    {
        // Both routes reach the same collection, because only the book's path is resolved against
        // the chosen base.
        const QUrl base = viaProxy ? m_proxy->url() : m_server->url();
        DavClient client({ base, User, Password });
        return syncAddresses(client, Ostrel::DataPath, base.resolved(QUrl(m_book.path())), true);
    }

private slots:
    void initTestCase()
    {
        if (!RadicaleServer::available())
            QSKIP("radicale or htpasswd is not installed");
        m_server = std::make_unique<RadicaleServer>();
        QVERIFY2(m_server->start(User, Password), qPrintable(m_server->error()));
        m_proxy = std::make_unique<FaultProxy>();
        // The proxy forwards to the server's port and counts and fails requests by the rules it is
        // given.
        QVERIFY2(m_proxy->start(m_server->port()), qPrintable(m_proxy->error()));
    }

    // A synced book, then changes on both sides: here one edited, one added, one deleted; on the server one
    // added and one edited.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        // Five contacts; only Ann Lee has an email address.
        exec(
            "INSERT INTO ADDRESS (NAME, EMAIL, HOMEPHONE, PRINT) VALUES ('Ann Lee', 'ann@x.example', '111', 1), "
            "('Bo Chen', '', '222', 1), ('Cy Dunn', '', '333', 1), ('Di Eve', '', '444', 1), ('Ed Fox', '', '555', 1)");
        DavClient client({ m_server->url(), User, Password });
        QString error;
        m_book = makeCollection(client, m_server->url().resolved(QUrl("/ann/")), false,
                                QStringLiteral("Book %1").arg(++m_collections), &error);
        QVERIFY2(!m_book.isEmpty(), qPrintable(error));
        // Rules left by an earlier row are dropped, so the proxy passes everything until the row
        // sets its own.
        m_proxy->setRules({});
        // The first sync goes straight to the server and must send all five contacts.
        const SyncReport first = sync(false);
        QVERIFY2(first.ok && first.toServerAdded == 5, qPrintable(first.summary("Addresses")));

        // The local changes: Di Eve edited, Gus Hale added, Cy Dunn deleted.
        exec("UPDATE ADDRESS SET HOMEPHONE = '4444' WHERE NAME = 'Di Eve'");
        exec("INSERT INTO ADDRESS (NAME, HOMEPHONE, PRINT) VALUES ('Gus Hale', '666', 1)");
        exec("DELETE FROM ADDRESS WHERE NAME = 'Cy Dunn'");
        int status = 0;
        // Another client adds Flo Gray with only a cell phone.
        peer("PUT", m_book.path() + "flo.vcf",
             "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:peer-flo\r\nFN:Flo Gray\r\nTEL;TYPE=CELL:777\r\nEND:VCARD\r\n",
             &status);
        QCOMPARE(status, 201);
        // Bo Chen's card is found through its href in ostrel_sync, its phone is changed from 222
        // to 999, and it is written back. Either 201 or 204 is accepted for the replace.
        QByteArray bo = peer("GET", hrefOf("Bo Chen"));
        QVERIFY2(bo.contains(":222\r\n"), bo.constData());
        bo.replace(":222\r\n", ":999\r\n");
        peer("PUT", hrefOf("Bo Chen"), bo, &status);
        QVERIFY(status == 201 || status == 204);
    }

    void cleanup() { m_home.reset(); }

    void faultThenResume_data()
    {
        QTest::addColumn<QByteArray>("rules");
        // False means the sync still reports ok, yet names the item it could not send.
        QTest::addColumn<bool>("fails"); // false: the sync ends, telling of the item it could not send
        QTest::addColumn<QStringList>("told"); // pieces of the message
        QTest::addColumn<bool>("serverChangesIn"); // whether the step that takes in the server's changes ended

        QTest::newRow("listing answered 503")
            << QByteArray(R"({"rules": [{"method": "REPORT", "status": 503}]})") << true
            << QStringList { "addresses on the server could not be read", "503", "the server failed" } << false;
        // With skip 1, the first matching REPORT passes and the next fails, which these rows name
        // as reading the cards rather than the listing.
        QTest::newRow("cards answered 500")
            << QByteArray(R"({"rules": [{"method": "REPORT", "skip": 1, "status": 500}]})") << true
            << QStringList { "changed addresses could not be read from the server", "500" } << false;
        QTest::newRow("server stops while reading")
            << QByteArray(R"({"rules": [{"method": "REPORT", "skip": 1, "drop": "before"}]})") << true
            << QStringList { "could not be read", "without answering" } << false;
        QTest::newRow("PUT answered 503") << QByteArray(R"({"rules": [{"method": "PUT", "status": 503}]})") << true
                                          << QStringList { "server stopped taking the addresses", "503" } << true;
        QTest::newRow("server stops while sending")
            << QByteArray(R"({"rules": [{"method": "PUT", "skip": 1, "drop": "before"}]})") << true
            << QStringList { "server stopped taking the addresses", "without answering" } << true;
        // The server stores Gus Hale's card, but the answer is dropped, so the resumed sync must
        // not send a duplicate; the ostrel_sync count of 6 checks this.
        QTest::newRow("answer lost after the server took the card")
            << QByteArray(R"({"rules": [{"method": "PUT", "body": "Gus Hale", "drop": "after"}]})") << true
            << QStringList { "server stopped taking the addresses", "without answering" } << true;
        QTest::newRow("DELETE answered 502") << QByteArray(R"({"rules": [{"method": "DELETE", "status": 502}]})")
                                             << true << QStringList { "stopped taking the deletions", "502" } << true;
        // A refusal of one card gives fails false: the sync ends ok, but the summary names the
        // card and the reason.
        QTest::newRow("card refused 415")
            << QByteArray(R"({"rules": [{"method": "PUT", "body": "Gus Hale", "status": 415}]})") << false
            << QStringList { "The server refused Gus Hale", "415", "refused its contents" } << true;
        QTest::newRow("card too large 413")
            << QByteArray(R"({"rules": [{"method": "PUT", "body": "Gus Hale", "status": 413}]})") << false
            << QStringList { "The server refused Gus Hale", "413", "too large" } << true;
    }

    void faultThenResume()
    {
        QFETCH(QByteArray, rules);
        QFETCH(bool, fails);
        QFETCH(QStringList, told);
        QFETCH(bool, serverChangesIn);

        // Checks the state init left: Cy Dunn gone, Di Eve and Gus Hale changed locally, and the
        // server's changes not yet in.
        const QStringList before = bookSide();
        QCOMPARE(before,
                 (QStringList { "Ann Lee|111||ann@x.example", "Bo Chen|222||", "Di Eve|4444||", "Ed Fox|555||",
                                "Gus Hale|666||" }));
        m_proxy->setRules(rules);
        const SyncReport faulty = sync(true);
        const QString summary = faulty.summary("Addresses");
        QCOMPARE(faulty.ok, !fails);
        for (const QString& piece : told)
            QVERIFY2(summary.contains(piece), qPrintable(summary));
        // If the step that takes in the server's changes finished before the fault, Bo Chen's 999
        // and Flo Gray are already in the book. Otherwise the book must be exactly as it was
        // before the sync.
        if (serverChangesIn)
            QCOMPARE(bookSide(),
                     (QStringList { "Ann Lee|111||ann@x.example", "Bo Chen|999||", "Di Eve|4444||", "Ed Fox|555||",
                                    "Flo Gray||777|", "Gus Hale|666||" }));
        else
            QCOMPARE(bookSide(), before);

        m_proxy->setRules({});
        // With the rules cleared, the next sync must end with no problems and no conflicts.
        const SyncReport resumed = sync(true);
        QVERIFY2(resumed.ok && resumed.problems.isEmpty() && resumed.conflicts.isEmpty(),
                 qPrintable(resumed.summary("Addresses")));
        const QStringList both { "Ann Lee|111||ann@x.example",
                                 "Bo Chen|999||",
                                 "Di Eve|4444||",
                                 "Ed Fox|555||",
                                 "Flo Gray||777|",
                                 "Gus Hale|666||" };
        QCOMPARE(bookSide(), both);
        QCOMPARE(serverSide(), both);
        // Six tracked items, one per contact, so the faulty run left no duplicate or stale entry.
        QCOMPARE(rows("SELECT COUNT(*) FROM ostrel_sync"), QStringList { "6" });

        // In step: nothing more to do on either side.
        const QByteArray book = bytesOf(Ostrel::DataPath);
        const SyncReport again = sync(true);
        // Once both sides are in step, one request is enough, and the database file must stay byte
        // for byte the same.
        QVERIFY2(again.ok && again.requests == 1, qPrintable(again.summary("Addresses")));
        QCOMPARE(bytesOf(Ostrel::DataPath), book);
    }
};

QTEST_GUILESS_MAIN(TestSyncFaults)
#include "test_sync_faults.moc"
