// SPDX-License-Identifier: GPL-3.0-or-later
// The SMTP sender against a real server on 127.0.0.1: the message with its picture, STARTTLS and TLS
// with a certificate made here, logins, every fault reported with the server's reason, headers that a
// CR LF cannot add to, and the address checks.

#include "MailMessage.h"
#include "SmtpSender.h"
#include "SmtpTestServer.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString serverScript()
{
    // The script is found from the source tree, so the tests do not depend on the working
    // directory.
    return testSourceDir() + QStringLiteral("/tests/mail/smtp_server.py");
}

MailMessage sampleMessage()
{
    MailMessage m;
    m.from = QStringLiteral("sender@example.org");
    m.to = QStringLiteral("friend@example.net");
    m.subject = QStringLiteral("Booklet page");
    m.body = QStringLiteral("The page you asked for.\nRegards");
    // 3000 bytes of char(i * 7). Since 7 and 256 share no factor, every byte value occurs, so the
    // picture only survives if binary data is carried intact through base64. The prepend makes it
    // 3004 bytes.
    for (int i = 0; i < 3000; ++i)
        m.picture.append(char(i * 7));
    m.picture.prepend("\xFF\xD8\xFF\xE0");
    return m;
}

// The MIME parts of a raw message: content type header line and decoded body, in order.
struct Part {
    // headers is everything before the part's first blank CR LF line; body is what follows it,
    // base64-decoded when the part's headers say so.
    QByteArray headers;
    QByteArray body;
};

QList<Part> parts(const QByteArray& raw)
{
    QList<Part> out;
    // The boundary is taken from the first boundary= parameter in the message, quoted or not. A
    // message with none gives an empty list.
    const QRegularExpression boundaryRx(QStringLiteral("boundary=\"?([^\";\\r\\n]+)\"?"));
    const auto match = boundaryRx.match(QString::fromLatin1(raw));
    if (!match.hasMatch())
        return out;
    const QByteArray boundary = "--" + match.captured(1).toLatin1();
    const QList<QByteArray> chunks = raw.split('\n');
    QByteArray all = raw;
    qsizetype pos = all.indexOf(boundary);
    // Each pass takes the text from the line after one boundary up to the next boundary
    // occurrence. The walk ends at the closing boundary, the one followed by two dashes, or when
    // no later boundary exists.
    while (pos >= 0) {
        const qsizetype start = all.indexOf('\n', pos) + 1;
        const qsizetype next = all.indexOf(boundary, start);
        if (next < 0 || start <= 0)
            break;
        QByteArray chunk = all.mid(start, next - start);
        const qsizetype split = chunk.indexOf("\r\n\r\n");
        Part p;
        p.headers = chunk.left(split);
        QByteArray body = chunk.mid(split + 4);
        if (p.headers.toLower().contains("content-transfer-encoding: base64"))
            body = QByteArray::fromBase64(body.replace("\r\n", ""));
        p.body = body;
        out << p;
        pos = next;
        if (all.mid(next + boundary.size(), 2) == "--")
            break;
    }
    return out;
}

// The header block of a raw message.
QByteArray headerBlock(const QByteArray& raw)
{
    // Keeps the CR LF that ends the last header, so each header can be matched together with its
    // own line end. Without a blank line, indexOf gives -1 and only the first byte is returned.
    return raw.left(raw.indexOf("\r\n\r\n") + 2);
}

} // namespace

class TestSmtp : public QObject {
    Q_OBJECT

    QTemporaryDir m_certs;
    bool m_haveCerts = false;

    MailAccount account(const SmtpTestServer& server, MailSecurity security = MailSecurity::None)
    {
        MailAccount a;
        a.server = QStringLiteral("127.0.0.1");
        a.port = server.port();
        a.security = security;
        a.caFile = m_certs.filePath(QStringLiteral("ca.pem"));
        a.connectTimeout = 10;
        a.idleTimeout = 20;
        return a;
    }

    QStringList tlsArguments(const QString& mode)
    {
        return { QStringLiteral("--tls"),  mode,
                 QStringLiteral("--cert"), m_certs.filePath(QStringLiteral("server.pem")),
                 QStringLiteral("--key"),  m_certs.filePath(QStringLiteral("server.key")) };
    }

private slots:
    // Runs once before the tests. A missing aiosmtpd fails the run instead of skipping it, and the
    // certificates go into m_certs, which lasts as long as the test object.
    void initTestCase()
    {
        if (pythonWithAiosmtpd().isEmpty())
            QFAIL("python3-aiosmtpd is needed (scripts/setup.sh installs it)");
        QString error;
        m_haveCerts = makeTestCertificates(m_certs.path(), &error);
        QVERIFY2(m_haveCerts, qPrintable(error));
    }

    // Runs the whole path: the envelope's sender and recipient, three headers, and three parts in
    // order, namely text, the picture named EmailFile.jpg, and the extra file byte for byte.
    void messageArrivesWithThePictureAndTheExtraFile()
    {
        SmtpTestServer server(serverScript(), {});
        QVERIFY2(server.isRunning(), qPrintable(server.error()));
        QTemporaryDir dir;
        const QString extra = dir.filePath(QStringLiteral("notes.txt"));
        {
            QFile f(extra);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("extra file\r\n");
        }
        MailMessage m = sampleMessage();
        m.attachment = extra;
        QStringList statuses;
        // The status callback keeps non-empty texts and returns true so the send carries on.
        const MailResult r = sendMail(account(server), m, [&](const QString& s) {
            if (!s.isEmpty())
                statuses << s;
            return true;
        });
        QVERIFY2(r.ok, qPrintable(r.text()));
        QVERIFY(!statuses.isEmpty());
        QCOMPARE(server.messageCount(), 1);
        const QJsonObject env = server.envelope(1);
        QCOMPARE(env.value(QStringLiteral("mail_from")).toString(), m.from);
        QCOMPARE(env.value(QStringLiteral("rcpt_tos")).toArray().first().toString(), m.to);
        const QByteArray raw = server.message(1);
        const QByteArray headers = headerBlock(raw);
        QVERIFY(headers.contains("Subject: Booklet page\r\n"));
        QVERIFY(headers.contains("From: sender@example.org\r\n"));
        QVERIFY(headers.contains("To: friend@example.net\r\n"));
        const QList<Part> ps = parts(raw);
        QCOMPARE(ps.size(), 3);
        QVERIFY(ps[0].headers.contains("text/plain"));
        // The body's lone LF must arrive as CR LF.
        QVERIFY(ps[0].body.contains("The page you asked for.\r\nRegards"));
        QVERIFY(ps[1].headers.contains("Content-Type: image/jpeg"));
        QVERIFY(ps[1].headers.contains("filename=\"EmailFile.jpg\""));
        QCOMPARE(ps[1].body, m.picture);
        QVERIFY(ps[2].headers.contains("filename=\"notes.txt\""));
        QCOMPARE(ps[2].body, QByteArray("extra file\r\n"));
    }

    void blankAttachSendsOnlyThePicture()
    {
        SmtpTestServer server(serverScript(), {});
        QVERIFY2(server.isRunning(), qPrintable(server.error()));
        MailMessage m = sampleMessage();
        // With an empty body and no attachment, two parts arrive, and the picture is still the
        // second one.
        m.body.clear();
        const MailResult r = sendMail(account(server), m);
        QVERIFY2(r.ok, qPrintable(r.text()));
        const QList<Part> ps = parts(server.message(1));
        QCOMPARE(ps.size(), 2);
        QCOMPARE(ps[1].body, m.picture);
    }

    // Each row puts a CR, an LF or both into the subject. The expected header shows every break
    // turned into one space, so "Hello\r\nBcc" becomes "Hello  Bcc". A subject with an accent is
    // expected to switch to the UTF-8 encoded-word form.
    void lineBreaksInTheSubjectAddNoHeader_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("CR LF then a header") << QStringLiteral("Hello\r\nBcc: victim@example.com")
                                             << QByteArray("Subject: Hello  Bcc: victim@example.com\r\n");
        QTest::newRow("lone LF") << QStringLiteral("A\nX-Evil: 1") << QByteArray("Subject: A X-Evil: 1\r\n");
        QTest::newRow("lone CR") << QStringLiteral("A\rX-Evil: 1") << QByteArray("Subject: A X-Evil: 1\r\n");
        QTest::newRow("accents, encoded")
            << QStringLiteral("Caf\u00e9\r\nBcc: x@y.z") << QByteArray("Subject: =?UTF-8?B?");
    }
    void lineBreaksInTheSubjectAddNoHeader()
    {
        QFETCH(QString, subject);
        QFETCH(QByteArray, expected);
        SmtpTestServer server(serverScript(), {});
        QVERIFY2(server.isRunning(), qPrintable(server.error()));
        MailMessage m = sampleMessage();
        m.subject = subject;
        const MailResult r = sendMail(account(server), m);
        QVERIFY2(r.ok, qPrintable(r.text()));
        const QByteArray headers = headerBlock(server.message(1));
        QVERIFY2(headers.contains(expected), headers.constData());
        // No header line may begin with an injected name. The envelope must list a single
        // recipient, so the text after the break never reached the recipient list.
        for (const QByteArray& line : headers.split('\n')) {
            QVERIFY2(!line.startsWith("Bcc:") && !line.startsWith("X-Evil:"), headers.constData());
        }
        QCOMPARE(server.envelope(1).value(QStringLiteral("rcpt_tos")).toArray().size(), 1);
    }

    void headerTextIsOneLine()
    {
        // Non-ASCII text with a CR LF and 80 accented letters must come out as encoded words of at
        // most 75 characters each, separated by spaces, with no line break. Plain ASCII is only
        // trimmed.
        const QByteArray encoded = headerText(QStringLiteral("Caf\u00e9 \u20ac\r\n") + QString(80, QChar(0x00e9)));
        QVERIFY(!encoded.contains('\r') && !encoded.contains('\n'));
        QVERIFY(encoded.startsWith("=?UTF-8?B?"));
        for (const QByteArray& word : encoded.split(' '))
            QVERIFY(word.size() <= 75);
        QCOMPARE(headerText(QStringLiteral(" plain text ")), QByteArray("plain text"));
    }

    // Rows cover dotted domains and an address literal, which are accepted, and a domain without a
    // dot, double dots, a blank, brackets, a comma, a CR LF with a command, and a label ending in
    // a hyphen, which are refused.
    void addresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "anne.smith@example.org" << true;
        QTest::newRow("plus and digits") << "a+b-9@mail2.example.co.uk" << true;
        QTest::newRow("address literal") << "me@[127.0.0.1]" << true;
        QTest::newRow("blank") << "" << false;
        QTest::newRow("no at") << "example.org" << false;
        QTest::newRow("no domain") << "anne@" << false;
        QTest::newRow("no local part") << "@example.org" << false;
        QTest::newRow("domain without dot") << "anne@localhost" << false;
        QTest::newRow("two dots") << "anne..smith@example.org" << false;
        QTest::newRow("blank inside") << "anne smith@example.org" << false;
        QTest::newRow("CR LF and a command") << "a@example.org\r\nRCPT TO:<b@example.org>" << false;
        QTest::newRow("angle brackets") << "<a@example.org>" << false;
        QTest::newRow("two addresses") << "a@example.org,b@example.org" << false;
        QTest::newRow("hyphen at label end") << "a@example-.org" << false;
    }
    void addresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, valid);
        QCOMPARE(isMailAddress(address), valid);
    }

    // Each row spoils one field. The send must fail with an error that names that field, and the
    // server must receive nothing.
    void badAddressOrServerIsNotSent_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("reason");
        QTest::newRow("recipient with CR LF") << "127.0.0.1"
                                              << "a@example.org"
                                              << "b@example.org\r\nX: y"
                                              << "recipient";
        QTest::newRow("sender not an address") << "127.0.0.1"
                                               << "nobody"
                                               << "b@example.org"
                                               << "sender";
        QTest::newRow("server with a path") << "127.0.0.1/x"
                                            << "a@example.org"
                                            << "b@example.org"
                                            << "mail server";
        QTest::newRow("server with CR LF") << "host\r\nQUIT"
                                           << "a@example.org"
                                           << "b@example.org"
                                           << "mail server";
    }
    void badAddressOrServerIsNotSent()
    {
        QFETCH(QString, server);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, reason);
        SmtpTestServer smtp(serverScript(), {});
        QVERIFY2(smtp.isRunning(), qPrintable(smtp.error()));
        MailAccount a = account(smtp);
        a.server = server;
        MailMessage m = sampleMessage();
        m.from = from;
        m.to = to;
        const MailResult r = sendMail(a, m);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(reason), qPrintable(r.error));
        QCOMPARE(smtp.messageCount(), 0);
    }

    // Rows pair the server's TLS mode with the account's security and login mechanism. The
    // "STARTTLS offered, none chosen" row expects the session to be upgraded even with no security
    // chosen, because the server offers it.
    void encryptedAndLoggedIn_data()
    {
        QTest::addColumn<QString>("tls");
        QTest::addColumn<int>("security");
        QTest::addColumn<QString>("auth");
        QTest::addColumn<bool>("encrypted");
        QTest::newRow("STARTTLS chosen") << "starttls" << int(MailSecurity::StartTls) << "none" << true;
        QTest::newRow("STARTTLS offered, none chosen") << "starttls" << int(MailSecurity::None) << "none" << true;
        QTest::newRow("implicit TLS") << "implicit" << int(MailSecurity::Tls) << "none" << false;
        QTest::newRow("AUTH LOGIN over STARTTLS") << "starttls" << int(MailSecurity::StartTls) << "login" << true;
        QTest::newRow("AUTH PLAIN over STARTTLS") << "starttls" << int(MailSecurity::StartTls) << "plain" << true;
        QTest::newRow("AUTH PLAIN over TLS") << "implicit" << int(MailSecurity::Tls) << "plain" << false;
    }
    void encryptedAndLoggedIn()
    {
        QFETCH(QString, tls);
        QFETCH(int, security);
        QFETCH(QString, auth);
        QFETCH(bool, encrypted);
        QStringList args = tlsArguments(tls);
        // The server demands a login only when auth is not "none", and the account is then given
        // the same user and password.
        if (auth != QLatin1String("none"))
            args << QStringLiteral("--auth") << auth << QStringLiteral("--user") << QStringLiteral("anne")
                 << QStringLiteral("--password") << QStringLiteral("s3cret pass");
        SmtpTestServer server(serverScript(), args);
        QVERIFY2(server.isRunning(), qPrintable(server.error()));
        MailAccount a = account(server, MailSecurity(security));
        if (auth != QLatin1String("none")) {
            a.user = QStringLiteral("anne");
            a.password = QStringLiteral("s3cret pass");
        }
        const MailResult r = sendMail(a, sampleMessage());
        QVERIFY2(r.ok, qPrintable(r.text()));
        QCOMPARE(server.messageCount(), 1);
        const QJsonObject env = server.envelope(1);
        // aiosmtpd notes STARTTLS sessions; an implicit TLS connection is encrypted from the start.
        if (encrypted)
            QVERIFY(env.value(QStringLiteral("tls")).toBool());
        if (auth != QLatin1String("none")) {
            QCOMPARE(env.value(QStringLiteral("login")).toString(), QStringLiteral("anne"));
            // The server notes the mechanism in upper case, so "plain" must appear as "PLAIN".
            QCOMPARE(env.value(QStringLiteral("mechanism")).toString(), auth.toUpper());
        }
        // value(1) yields an empty Part when fewer than two parts were found, so a missing picture
        // fails the comparison instead of indexing out of range.
        QCOMPARE(parts(server.message(1)).value(1).body, sampleMessage().picture);
    }

    void faultsGiveTheServersReason_data()
    {
        QTest::addColumn<QStringList>("serverArgs");
        QTest::addColumn<int>("security");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("reason");
        // "refused", "starttls" and "no-ca" in serverArgs are not server options. The test turns
        // them into account settings or TLS options before starting the server.
        const QStringList login { "--auth", "login", "--user", "anne", "--password", "right" };
        QTest::newRow("refused connection") << QStringList { "refused" } << int(MailSecurity::None) << ""
                                            << "connect";
        QTest::newRow("4xx reply") << QStringList { "--fault", "data-4xx" } << int(MailSecurity::None) << ""
                                   << "451 4.3.0 Mail server temporarily out of space";
        QTest::newRow("5xx reply") << QStringList { "--fault", "data-5xx" } << int(MailSecurity::None) << ""
                                   << "554 5.6.0 Message content rejected";
        QTest::newRow("dropped connection") << QStringList { "--fault", "drop" } << int(MailSecurity::None) << ""
                                            << "";
        QTest::newRow("STARTTLS refused")
            << QStringList { "--fault", "refuse-starttls" } << int(MailSecurity::StartTls) << ""
            << "454 4.7.0 TLS not available";
        QTest::newRow("STARTTLS chosen, not offered") << QStringList {} << int(MailSecurity::StartTls) << ""
                                                      << "STARTTLS";
        // The server demands a login but offers no TLS, so the send must fail before any password
        // is sent, with an error mentioning STARTTLS.
        QTest::newRow("password would go in the clear") << login << int(MailSecurity::None) << "anne"
                                                        << "STARTTLS";
        QTest::newRow("failed login") << (QStringList { "starttls" } + login) << int(MailSecurity::StartTls) << "anne"
                                      << "535";
        QTest::newRow("rejected recipient") << QStringList { "--fault", "reject-rcpt" } << int(MailSecurity::None) << ""
                                            << "550 5.1.1 <friend@example.net>: Recipient address rejected";
        QTest::newRow("untrusted certificate")
            << QStringList { "starttls", "no-ca" } << int(MailSecurity::StartTls) << ""
            << "certificate";
    }
    void faultsGiveTheServersReason()
    {
        QFETCH(QStringList, serverArgs);
        QFETCH(int, security);
        QFETCH(QString, user);
        QFETCH(QString, reason);
        // "no-ca" is removed here and later clears the account's CA file. "refused" stays on the
        // list until after the TLS check, then is removed and sends the account to a port nobody
        // listens on.
        const bool refused = serverArgs.contains(QLatin1String("refused"));
        const bool noCa = serverArgs.removeAll(QStringLiteral("no-ca")) > 0;
        QStringList args = serverArgs;
        // For example, "starttls" followed by the login options becomes the STARTTLS options
        // followed by the login options. The "refuse-starttls" row instead gets TLS mode "none"
        // with its fault option kept.
        if (args.removeAll(QStringLiteral("starttls")) > 0 || args.contains(QLatin1String("refuse-starttls")))
            args = tlsArguments(args.contains(QLatin1String("refuse-starttls")) ? QStringLiteral("none")
                                                                                : QStringLiteral("starttls"))
                + args;
        args.removeAll(QStringLiteral("refused"));
        SmtpTestServer server(serverScript(), args);
        QVERIFY2(server.isRunning(), qPrintable(server.error()));
        MailAccount a = account(server, MailSecurity(security));
        if (refused)
            a.port = closedPort();
        if (noCa)
            a.caFile.clear();
        // The password is "right" only without security, so that row shows the send stops before
        // any login is tried. Over STARTTLS it is "wrong", which the server must refuse with 535.
        if (!user.isEmpty()) {
            a.user = user;
            a.password = QStringLiteral("wrong");
            if (security == int(MailSecurity::None))
                a.password = QStringLiteral("right");
        }
        const MailResult r = sendMail(a, sampleMessage());
        QVERIFY(!r.ok);
        QVERIFY(!r.cancelled);
        QVERIFY(!r.error.isEmpty());
        QVERIFY2(r.text().contains(reason), qPrintable(r.text()));
        // Neither password may appear in what the sender reports.
        QVERIFY2(!r.text().contains(QLatin1String("right")) && !r.text().contains(QLatin1String("wrong")),
                 qPrintable(r.text()));
        QCOMPARE(server.messageCount(), 0);
        // Only the failed-login row must flag loginDenied.
        if (QTest::currentDataTag() == QLatin1String("failed login"))
            QVERIFY(r.loginDenied);
    }

    // A certificate signed by a trusted authority is still refused when it names another server.
    void certificateMustNameTheServer_data()
    {
        QTest::addColumn<QString>("tls");
        QTest::addColumn<int>("security");
        QTest::addColumn<QString>("certificate");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("accepted");
        const int startTls = int(MailSecurity::StartTls);
        const int tls = int(MailSecurity::Tls);
        QTest::newRow("STARTTLS, address matches") << "starttls" << startTls << "server" << "127.0.0.1" << true;
        QTest::newRow("STARTTLS, name matches") << "starttls" << startTls << "server" << "localhost" << true;
        QTest::newRow("STARTTLS, another name") << "starttls" << startTls << "other" << "127.0.0.1" << false;
        QTest::newRow("STARTTLS, another name by name") << "starttls" << startTls << "other" << "localhost" << false;
        QTest::newRow("TLS, address matches") << "implicit" << tls << "server" << "127.0.0.1" << true;
        QTest::newRow("TLS, another name") << "implicit" << tls << "other" << "127.0.0.1" << false;
    }
    void certificateMustNameTheServer()
    {
        QFETCH(QString, tls);
        QFETCH(int, security);
        QFETCH(QString, certificate);
        QFETCH(QString, host);
        QFETCH(bool, accepted);
        SmtpTestServer server(serverScript(),
                              { QStringLiteral("--tls"), tls, QStringLiteral("--cert"),
                                m_certs.filePath(certificate + QStringLiteral(".pem")), QStringLiteral("--key"),
                                m_certs.filePath(certificate + QStringLiteral(".key")) });
        QVERIFY2(server.isRunning(), qPrintable(server.error()));
        MailAccount a = account(server, MailSecurity(security));
        // The sender connects by the host under test, so the certificate is checked against that
        // name or address.
        a.server = host;
        const MailResult r = sendMail(a, sampleMessage());
        if (accepted) {
            QVERIFY2(r.ok, qPrintable(r.text()));
            QCOMPARE(server.messageCount(), 1);
        } else {
            QVERIFY(!r.ok);
            QCOMPARE(r.code, 60); // CURLE_PEER_FAILED_VERIFICATION
            QVERIFY2(r.text().contains(QLatin1String("name")), qPrintable(r.text()));
            QCOMPARE(server.messageCount(), 0);
        }
    }

    // Every reply is waited for a bounded time: a server that never answers the end of the message
    // ends the send with a time-out.
    void silentServerTimesOut()
    {
        SmtpTestServer server(serverScript(), { QStringLiteral("--fault"), QStringLiteral("silent-after-data") });
        QVERIFY2(server.isRunning(), qPrintable(server.error()));
        MailAccount a = account(server);
        // The reply bound of 2 seconds is much shorter than the idle bound, so a time-out within
        // the 30-second guard shows the reply bound ended the wait.
        a.replyTimeout = 2;
        a.idleTimeout = 120; // the reply's own bound ends the wait, not the stalled-transfer one
        QElapsedTimer timer;
        timer.start();
        const MailResult r = sendMail(a, sampleMessage());
        QVERIFY(!r.ok);
        QVERIFY(!r.cancelled);
        QCOMPARE(r.code, 28); // CURLE_OPERATION_TIMEDOUT
        QVERIFY2(timer.elapsed() < 30000, "the reply was waited for without a bound"); // a hang guard
    }

    // A cancel while the server holds the message's end is honoured: the send ends as cancelled.
    void cancelWhileTheServerIsSilent()
    {
        SmtpTestServer server(serverScript(), { QStringLiteral("--fault"), QStringLiteral("silent-after-data") });
        QVERIFY2(server.isRunning(), qPrintable(server.error()));
        MailSender sender;
        bool waiting = false;
        std::optional<MailResult> result;
        connect(&sender, &MailSender::status, this, [&](const QString& s) {
            // The flag stays true once any status says the sender is waiting for the server.
            waiting = waiting || s.contains(QLatin1String("Waiting for the mail server"));
        });
        connect(&sender, &MailSender::finished, this, [&](const MailResult& r) { result = r; });
        QVERIFY(sender.start(account(server), sampleMessage()));
        QTRY_VERIFY_WITH_TIMEOUT(waiting, 20000);
        // The pause confirms the send is held by the silent server and has not finished. The
        // cancel must then end it as cancelled, with the sender stopped and nothing delivered.
        QTest::qWait(300);
        QVERIFY(!result.has_value());
        sender.cancel();
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 10000); // a hang guard, not a measure
        QVERIFY(!result->ok);
        QVERIFY(result->cancelled);
        QVERIFY(!sender.isRunning());
        QCOMPARE(server.messageCount(), 0);
    }

    // A sender destroyed while its send is held does not wait for it; the send ends on its own.
    void senderGoesWithoutWaiting()
    {
        SmtpTestServer server(serverScript(), { QStringLiteral("--fault"), QStringLiteral("silent-after-data") });
        QVERIFY2(server.isRunning(), qPrintable(server.error()));
        auto* sender = new MailSender;
        bool waiting = false;
        bool reported = false;
        connect(sender, &MailSender::status, this, [&](const QString& s) {
            waiting = waiting || s.contains(QLatin1String("Waiting for the mail server"));
        });
        connect(sender, &MailSender::finished, this, [&] { reported = true; });
        QVERIFY(sender->start(account(server), sampleMessage()));
        QTRY_VERIFY_WITH_TIMEOUT(waiting, 20000);
        QElapsedTimer timer;
        timer.start();
        // Deleting the sender must return promptly even though its send is still held by the
        // silent server.
        delete sender;
        QVERIFY2(timer.elapsed() < 10000, "the sender waited for its send"); // a hang guard
        QTest::qWait(1500);
        // After the deletion, finished must not reach the test's handler.
        QVERIFY(!reported);
    }

    void sendCanBeCancelled()
    {
        SmtpTestServer server(serverScript(), {});
        QVERIFY2(server.isRunning(), qPrintable(server.error()));
        // The callback returns false, so the send stops as cancelled and the server receives no
        // message.
        const MailResult r = sendMail(account(server), sampleMessage(), [](const QString&) { return false; });
        QVERIFY(!r.ok);
        QVERIFY(r.cancelled);
        QCOMPARE(server.messageCount(), 0);
    }

    void senderRunsOnItsOwnThread()
    {
        SmtpTestServer server(serverScript(), {});
        QVERIFY2(server.isRunning(), qPrintable(server.error()));
        MailSender sender;
        QStringList statuses;
        std::optional<MailResult> result;
        connect(&sender, &MailSender::status, this, [&](const QString& s) { statuses << s; });
        connect(&sender, &MailSender::finished, this, [&](const MailResult& r) { result = r; });
        QVERIFY(sender.start(account(server), sampleMessage()));
        // start returns while the send is still running, and a second start during it is refused.
        // Only one message arrives.
        QVERIFY(sender.isRunning());
        QVERIFY(!sender.start(account(server), sampleMessage()));
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 30000);
        QVERIFY2(result->ok, qPrintable(result->text()));
        QVERIFY(!sender.isRunning());
        QVERIFY(!statuses.isEmpty());
        QCOMPARE(server.messageCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSmtp)
#include "test_smtp.moc"
