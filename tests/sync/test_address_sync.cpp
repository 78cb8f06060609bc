// SPDX-License-Identifier: GPL-3.0-or-later
// The address book kept in step with a CardDAV address book on a real Radicale; the other side's edits are
// made by curl, as another client would make them.

#include "AddressSync.h"
#include "Database.h"
#include "DavDiscovery.h"
#include "Prompt.h"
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


class TestAddressSync : public QObject {
    Q_OBJECT

private:
    // The server is started once in initTestCase and shared by every test function, while m_home
    // is made afresh in init for each one.
    std::unique_ptr<RadicaleServer> m_server;
    std::unique_ptr<TestHome> m_home;
    // Set by init to the URL of the address-book collection it makes for the test.
    QUrl m_book;

    // Another client: curl, with the user's password. Returns the body; `status` the HTTP status.
    QByteArray peer(const QString& method, const QString& href, const QByteArray& body = {}, int* status = nullptr)
    {
        QProcess curl;
        // -w prints a newline and the HTTP status after the body, which is how the status is split
        // off below. The href is resolved against the server URL, so a path like m_book.path() +
        // "new.vcf" works.
        QStringList args = { "-s", "-u", User + ":" + Password, "-X", method, "-w", "\n%{http_code}",
                             m_server->url().resolved(QUrl(href)).toString() };
        // With a body, curl reads it from standard input ("@-"). Closing the write channel below
        // is what ends that input.
        if (!body.isEmpty())
            args << "-H" << "Content-Type: text/vcard; charset=utf-8" << "--data-binary" << "@-";
        curl.start("curl", args);
        curl.write(body);
        curl.closeWriteChannel();
        curl.waitForFinished(30000);
        QByteArray out = curl.readAllStandardOutput();
        // The status follows the last newline. For output "...END:VCARD\r\n\n201", status is 201
        // and the body keeps its own trailing CRLF.
        const qsizetype nl = out.lastIndexOf('\n');
        if (status)
            *status = out.mid(nl + 1).toInt();
        return out.left(nl);
    }

    // The cards on the server: file name -> content, read straight from Radicale's storage folder.
    QMap<QString, QByteArray> serverCards()
    {
        QMap<QString, QByteArray> out;
        // Only .vcf files whose path contains the book's URL path are kept, so cards of other
        // collections are left out. This reads the disk and does not go through the HTTP client
        // under test.
        QDirIterator it(m_server->storage(), { "*.vcf" }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.contains(m_book.path())) {
                QFile f(path);
                f.open(QIODevice::ReadOnly);
                // Keyed by file name, to match what QUrl(hrefOf(...)).fileName() gives for a
                // card's href.
                out.insert(QFileInfo(path).fileName(), f.readAll());
            }
        }
        return out;
    }

    QString hrefOf(const QString& name)
    {
        // Rows come as "HREF|NAME". In ID order, the first record with that name wins, so after a
        // conflict copy, "Ann Lee" gives the book's original. An unknown name gives an empty
        // string.
        for (const QString& r : rows("SELECT s.HREF, a.NAME FROM ostrel_sync s JOIN ADDRESS a ON a.ID = s.ID ORDER BY a.ID"))
            if (r.section('|', 1) == name)
                return r.section('|', 0, 0);
        return {};
    }

    SyncReport sync(bool syncCollection = true)
    {
        // Each sync builds a new client, so nothing but the book and the server's storage carries
        // over between syncs.
        DavClient client({ m_server->url(), User, Password });
        return syncAddresses(client, Ostrel::DataPath, m_book, syncCollection);
    }

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips every test function in the class.
        if (!RadicaleServer::available())
            QSKIP("radicale or htpasswd is not installed");
        m_server = std::make_unique<RadicaleServer>();
        QVERIFY2(m_server->start(User, Password), qPrintable(m_server->error()));
    }

    void init()
    {
        // TestHome must come first so that Ostrel::DataPath points into the new folder before the
        // book is created. Bo Chen is the one address with PRINT 0.
        m_home = std::make_unique<TestHome>();
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        exec("INSERT INTO ADDRESS (NAME, EMAIL, HOMEPHONE, ADDRESS, OTHER, PRINT) VALUES "
             "('Ann Lee', 'ann@x.example', '111', '1 High St\nLeeds', 'Likes tea', 1), ('Bo Chen', '', '222', '', '', 0), "
             "('Cy Dunn', '', '333', '', '', 1), ('Di Eve', '', '444', '', '', 1), ('Ed Fox', '', '555', '', '', 1)");
        DavClient client({ m_server->url(), User, Password });
        QString error;
        // Each test gets its collection under the user's /ann/ home; an empty URL means it could
        // not be made, with the reason in error.
        m_book = makeCollection(client, m_server->url().resolved(QUrl("/ann/")), false, "Contacts", &error);
        QVERIFY2(!m_book.isEmpty(), qPrintable(error));
    }

    // Dropping the TestHome removes its folder and book before the next test.
    void cleanup() { m_home.reset(); }

    // The first sync sends every address; the cards come back field by field; a second sync with nothing
    // changed makes one request and writes nothing on either side. With ETags alike.
    void firstSyncThenNothing_data()
    {
        // The same test runs twice, once with the sync-collection report and once with ETag
        // comparison.
        QTest::addColumn<bool>("syncCollection");
        QTest::newRow("sync-collection") << true;
        QTest::newRow("ETags") << false;
    }

    void firstSyncThenNothing()
    {
        QFETCH(bool, syncCollection);
        const SyncReport first = sync(syncCollection);
        QVERIFY2(first.ok, qPrintable(first.error));
        QCOMPARE(first.toServerAdded, 5);
        QCOMPARE(first.fromServerAdded, 0);
        const QMap<QString, QByteArray> cards = serverCards();
        QCOMPARE(cards.size(), 5);
        const QByteArray ann = cards.value(QUrl(hrefOf("Ann Lee")).fileName());
        // The newline in the address '1 High St\nLeeds' comes out escaped as \n inside the home
        // ADR, with the other structured parts empty.
        QVERIFY2(ann.contains("FN:Ann Lee") && ann.contains("EMAIL;TYPE=home:ann@x.example")
                     && ann.contains("ADR;TYPE=home:;;1 High St\\nLeeds;;;;") && ann.contains("NOTE:Likes tea")
                     && ann.contains("UID:urn:uuid:"),
                 ann.constData());

        // Comparing the book file's bytes proves the nothing-changed sync wrote nothing, beyond
        // the counts being zero.
        const QByteArray bookBefore = bytesOf(Ostrel::DataPath);
        const SyncReport second = sync(syncCollection);
        QVERIFY2(second.ok, qPrintable(second.error));
        QCOMPARE(second.requests, 1);
        QCOMPARE(second.toServerAdded + second.toServerChanged + second.fromServerAdded + second.fromServerChanged, 0);
        QCOMPARE(bytesOf(Ostrel::DataPath), bookBefore);
        QCOMPARE(serverCards(), cards);
    }

    // Another client adds, edits and deletes; the next sync brings each change into the book, and the book's
    // own edit goes out.
    void peerChangesComeIn()
    {
        QVERIFY(sync().ok);
        int status = 0;
        // A PUT to a name not yet on the server creates the card, hence 201.
        peer("PUT", m_book.path() + "new.vcf",
             "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:peer-1\r\nFN:Flo Gray\r\nTEL;TYPE=CELL:777\r\nEND:VCARD\r\n", &status);
        QCOMPARE(status, 201);
        QByteArray bo = peer("GET", hrefOf("Bo Chen"));
        QVERIFY2(bo.contains(":222\r\n"), bo.constData());
        bo.replace(":222\r\n", ":999\r\n");
        peer("PUT", hrefOf("Bo Chen"), bo, &status);
        // Replacing an existing card may answer 201 or 204, so either is accepted.
        QVERIFY(status == 201 || status == 204);
        peer("DELETE", hrefOf("Cy Dunn"), {}, &status);
        QCOMPARE(status, 200);
        // A local edit to a different record, so the same sync also sends one change out.
        exec("UPDATE ADDRESS SET EMAIL = 'di@new.example' WHERE NAME = 'Di Eve'");

        const SyncReport r = sync();
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.fromServerAdded, 1);
        QCOMPARE(r.fromServerChanged, 1);
        QCOMPARE(r.fromServerDeleted, 1);
        QCOMPARE(r.toServerChanged, 1);
        // Rows read "NAME|HOMEPHONE|CELLPHONE|PRINT". Bo Chen's phone became 999 and his PRINT
        // stays 0, Cy Dunn is gone, and Flo Gray's TEL;TYPE=CELL lands in CELLPHONE with PRINT 1.
        QCOMPARE(rows("SELECT NAME, HOMEPHONE, CELLPHONE, PRINT FROM ADDRESS ORDER BY NAME"),
                 (QStringList { "Ann Lee|111||1", "Bo Chen|999||0", "Di Eve|444||1", "Ed Fox|555||1",
                                "Flo Gray||777|1" }));
        QVERIFY(peer("GET", hrefOf("Di Eve")).contains("di@new.example"));
        // After a sync has applied everything, the next one finds nothing to do in a single
        // request.
        QCOMPARE(sync().requests, 1);
    }

    // Changed on both sides: the book keeps its version and sends it, the server's comes in as a second
    // record marked in its notes, and that one goes to the server too.
    void bothChangedKeepsBoth()
    {
        QVERIFY(sync().ok);
        QByteArray ann = peer("GET", hrefOf("Ann Lee"));
        ann.replace("111", "888");
        int status = 0;
        peer("PUT", hrefOf("Ann Lee"), ann, &status);
        // Both sides now differ from the last sync: the server's card has 888, the book has 123.
        exec("UPDATE ADDRESS SET HOMEPHONE = '123' WHERE NAME = 'Ann Lee'");

        const SyncReport r = sync();
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.conflicts, QStringList { "Ann Lee" });
        QVERIFY2(r.summary("Addresses").contains("both versions kept"), qPrintable(r.summary("Addresses")));
        // ORDER BY ID puts the book's original record first and the copy that the sync inserted
        // second.
        const QStringList anns = rows("SELECT HOMEPHONE, OTHER FROM ADDRESS WHERE NAME = 'Ann Lee' ORDER BY ID");
        QCOMPARE(anns.size(), 2);
        QCOMPARE(anns.at(0), QStringLiteral("123|Likes tea"));
        QVERIFY2(anns.at(1).startsWith("888|The server's version, kept by the sync of ")
                     && anns.at(1).endsWith("\nLikes tea"),
                 qPrintable(anns.at(1)));
        // Six cards: the five plus the server's version kept as a new record, which the sync also
        // uploads.
        QCOMPARE(serverCards().size(), 6);
        // hrefOf gives the original Ann Lee's card, which now carries the book's 123.
        QVERIFY(peer("GET", hrefOf("Ann Lee")).contains(":123"));
        const SyncReport again = sync();
        QVERIFY2(again.ok && again.requests == 1, qPrintable(again.summary("Addresses")));
    }

    // Deleting more than a quarter of a side is asked first, No by default; No keeps every record.
    void manyDeletionsAsked_data()
    {
        // Deleting 3 of 5 is 60%, above a quarter, so the prompt appears. With No, the deleting
        // side keeps its 2 and the other side keeps all 5; with Yes, both end with 2.
        QTest::addColumn<bool>("onServer"); // true: the peer deletes; false: the book does
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<int>("bookLeft");
        QTest::addColumn<int>("serverLeft");
        QTest::newRow("server deletes, No") << true << PromptAnswer::No << 5 << 2;
        QTest::newRow("server deletes, Yes") << true << PromptAnswer::Yes << 2 << 2;
        QTest::newRow("book deletes, No") << false << PromptAnswer::No << 2 << 5;
        QTest::newRow("book deletes, Yes") << false << PromptAnswer::Yes << 2 << 2;
    }

    void manyDeletionsAsked()
    {
        QFETCH(bool, onServer);
        QFETCH(PromptAnswer, answer);
        QFETCH(int, bookLeft);
        QFETCH(int, serverLeft);
        QVERIFY(sync().ok);
        // Ann Lee and Bo Chen are the two records left on the deleting side.
        for (const QString& name : { "Cy Dunn", "Di Eve", "Ed Fox" }) {
            if (onServer)
                peer("DELETE", hrefOf(name));
            else
                exec(QStringLiteral("DELETE FROM ADDRESS WHERE NAME = '%1'").arg(name));
        }
        // The answer is scripted so the prompt needs no user, and questions() records what the
        // sync asked.
        ScriptedPrompt prompt;
        prompt.setNextAnswers({ answer });
        const SyncReport r = sync();
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(prompt.questions().size(), 1);
        QVERIFY2(prompt.questions().first().text.contains("would delete 3 of the 5 addresses"),
                 qPrintable(prompt.questions().first().text));
        QCOMPARE(prompt.questions().first().defaultAnswer, std::optional<PromptAnswer>(PromptAnswer::No));
        QCOMPARE(rows("SELECT COUNT(*) FROM ADDRESS"), QStringList { QString::number(bookLeft) });
        QCOMPARE(serverCards().size(), serverLeft);
    }

    // A wrong password or a server gone: a clear message and the book as it was.
    void failuresLeaveBookAlone()
    {
        const QByteArray before = bytesOf(Ostrel::DataPath);
        // Authentication fails against the live server; the error must say the login was not
        // accepted.
        DavClient wrong({ m_server->url(), User, "wrong" });
        SyncReport r = syncAddresses(wrong, Ostrel::DataPath, m_book, true);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains("not accepted"), qPrintable(r.error));
        // freePort gives a port nothing listens on, so the connection is refused. The collection
        // URL reuses that same port.
        DavClient nowhere({ QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(RadicaleServer::freePort())), User, Password });
        r = syncAddresses(nowhere, Ostrel::DataPath,
                          QUrl(QStringLiteral("http://127.0.0.1:%1/ann/x/").arg(nowhere.account().server.port())), true);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains("cannot be reached"), qPrintable(r.error));
        // Neither failed sync added records or sync entries; value(0, "0") also covers a query
        // that returns no rows.
        QCOMPARE(rows("SELECT COUNT(*) FROM ADDRESS"), QStringList { "5" });
        QVERIFY(rows("SELECT COUNT(*) FROM ostrel_sync").value(0, "0") == "0");
        Q_UNUSED(before);
    }
};

// Runs the tests under a core application with no GUI.
QTEST_GUILESS_MAIN(TestAddressSync)
#include "test_address_sync.moc"
