// SPDX-License-Identifier: GPL-3.0-or-later
// The e-mail window against a real SMTP server on 127.0.0.1: the validation lines, the send with the
// page picture saved as "EmailFile.jpg" and the extra file, "Mail Error" with the server's reason, a
// picture that cannot be written, the password asked at send time, and the preview's E-Mail button.

#include "EmailWindow.h"
#include "MailSettings.h"
#include "Player.h"
#include "PreviewWindow.h"
#include "PrintTestSupport.h"
#include "ProgramFolder.h"
#include "Prompt.h"
#include "Schema.h"
#include "Settings.h"
#include "ShownPage.h"
#include "SmtpTestServer.h"
#include "TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

namespace {

QString serverScript()
{
    // The SMTP test server runs this script from the source tree.
    return testSourceDir() + QStringLiteral("/tests/mail/smtp_server.py");
}

// Builds a 300 × 400 white page with a 60 × 60 red square at the top left and a blue one covering
// x 240–299, y 340–399. Its size is what the window's Page2 shows.
QImage samplePage()
{
    QImage image(300, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            image.setPixelColor(x, y, Qt::red);
            image.setPixelColor(299 - x, 399 - y, Qt::blue);
        }
    return image;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so a missing file shows up as a failed
    // comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The decoded body of the part whose headers contain `marker`.
QByteArray partBody(const QByteArray& raw, const QByteArray& marker)
{
    // The body starts after the blank line that follows the marker and ends at the next boundary
    // line. Its CRLF line breaks are removed before base64 decoding, so a part holding "bW9yZQ=="
    // decodes to "more".
    const qsizetype at = raw.indexOf(marker);
    if (at < 0)
        return QByteArray();
    const qsizetype start = raw.indexOf("\r\n\r\n", at) + 4;
    const qsizetype end = raw.indexOf("\r\n--", start);
    QByteArray body = raw.mid(start, end - start);
    return QByteArray::fromBase64(body.replace("\r\n", ""));
}

QColor statusColour(EmailWindow& w)
{
    // The status text colour: blue (0, 0, 255) for "Ready" and for a sent message.
    return w.lblMessage->palette().color(QPalette::WindowText);
}

} // namespace

class TestEmailWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;
    // Each test slot gets a new home and a new prompt in init, and cleanup drops them again.
    std::unique_ptr<ScriptedPrompt> m_prompt;

    void configure(int port, MailSecurity security = MailSecurity::None, const QString& user = QString())
    {
        MailSettings s;
        s.server = QStringLiteral("127.0.0.1");
        s.port = port;
        s.security = security;
        s.user = user;
        s.from = QStringLiteral("me@example.org");
        QVERIFY(saveMailSettings(s));
    }

    // Fills the recipient, subject and body, the fields the settings do not supply.
    void fill(EmailWindow& w)
    {
        w.txt_email_to->setText(QStringLiteral("friend@example.net"));
        w.txt_subject->setText(QStringLiteral("Page 1"));
        w.txt_message_text->setPlainText(QStringLiteral("Here it is."));
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        // The records database is created in the fresh home before any window opens.
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        m_prompt = std::make_unique<ScriptedPrompt>();
    }
    void cleanup()
    {
        // The prompt goes before the home, the reverse of the order they were made in.
        m_prompt.reset();
        m_home.reset();
    }

    void opensReadyWithTheSettings()
    {
        // Nothing is sent in this test, so no server needs to listen on 2525.
        configure(2525);
        // The window takes samplePage as the source of its page picture.
        EmailWindow w(samplePage);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Email"));
        QCOMPARE(w.lblMessage->text(), QStringLiteral("Ready"));
        QCOMPARE(statusColour(w), QColor(0, 0, 255));
        QCOMPARE(w.txt_smtp_server->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(w.txt_email_from->text(), QStringLiteral("me@example.org"));
        QCOMPARE(w.Page2.size(), QSize(300, 400));
        QVERIFY(w.cmdSend->isEnabled());
        for (QLineEdit* e : { w.txt_smtp_server, w.txt_email_from, w.txt_email_to, w.txt_subject, w.txt_attach })
            QVERIFY(!e->accessibleName().isEmpty());
    }

    void validationLines_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QStringList>("errors");
        // Each row lists the errors from the top line down. "all four empty" shows all four
        // messages, with "no SMTP server" on top.
        QTest::newRow("all four empty") << ""
                                        << ""
                                        << ""
                                        << ""
                                        << QStringList { "no SMTP server", "no Email from", "no Email to",
                                                         "no Subject" };
        QTest::newRow("only the server empty") << ""
                                               << "a@example.org"
                                               << "b@example.org"
                                               << "Hi" << QStringList { "no SMTP server" };
        QTest::newRow("blanks only count as empty") << "127.0.0.1"
                                                    << "a@example.org"
                                                    << "  "
                                                    << "Hi" << QStringList { "no Email to" };
        QTest::newRow("recipient not an address") << "127.0.0.1"
                                                  << "a@example.org"
                                                  << "bob"
                                                  << "Hi" << QStringList { "Email to is not an e-mail address" };
        // A CRLF followed by a Bcc header makes the sender invalid and not just oddly spelled.
        QTest::newRow("sender with a line break") << "127.0.0.1"
                                                  << "a@example.org\r\nBcc: x@y.z"
                                                  << "b@example.org"
                                                  << "Hi" << QStringList { "Email from is not an e-mail address" };
    }
    void validationLines()
    {
        QFETCH(QString, server);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, subject);
        QFETCH(QStringList, errors);
        // A real server runs even though nothing should be sent, so the zero count at the end
        // shows that nothing reached it.
        SmtpTestServer smtp(serverScript(), {});
        QVERIFY2(smtp.isRunning(), qPrintable(smtp.error()));
        configure(smtp.port());
        EmailWindow w(samplePage);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.txt_smtp_server->setText(server);
        w.txt_email_from->setText(from);
        w.txt_email_to->setText(to);
        w.txt_subject->setText(subject);
        const QRect serverField = w.txt_smtp_server->geometry();
        const QSize windowSize = w.size();
        QTest::mouseClick(w.cmdSend, Qt::LeftButton);
        // However many error lines there are, the fields and the window keep their place and size.
        QApplication::processEvents();
        QCOMPARE(w.txt_smtp_server->geometry(), serverField);
        QCOMPARE(w.size(), windowSize);
        // Each error line goes above the earlier caption, which ends with a line break.
        // The checks run subject, recipient, sender, server: the last problem found is the top line.
        QString expected = QStringLiteral("Ready");
        // With the single error "no Email to" the loop gives "Error: no Email to.\r\nReady\r\n".
        // Each further error wraps the text again, adding one line on top and one more line break
        // at the end.
        for (qsizetype i = errors.size() - 1; i >= 0; --i)
            expected = QStringLiteral("Error: ") + errors.at(i) + QStringLiteral(".\r\n") + expected
                + QStringLiteral("\r\n");
        QCOMPARE(w.lblMessage->text(), expected);
        QVERIFY(w.lblMessage->text().contains(QLatin1String("Ready")));
        QVERIFY(w.cmdSend->isEnabled());
        QVERIFY(!w.isSending());
        // A failed check writes no picture file.
        QVERIFY(!QFile::exists(EmailWindow::pictureFile()));
        // The short wait gives any stray connection time to deliver before the count is read.
        QTest::qWait(200);
        QCOMPARE(smtp.messageCount(), 0);
    }

    void sendsThePagePictureAndTheExtraFile()
    {
        SmtpTestServer smtp(serverScript(), {});
        QVERIFY2(smtp.isRunning(), qPrintable(smtp.error()));
        configure(smtp.port());
        const QString extra = m_home->file(QStringLiteral("extra.txt"));
        {
            QFile f(extra);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("more");
        }
        EmailWindow w(samplePage);
        QSignalSpy finished(&w, &EmailWindow::sendFinished);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        fill(w);
        w.txt_attach->setText(extra);
        QTest::mouseClick(w.cmdSend, Qt::LeftButton);
        // Send turns off as soon as a send starts, before the server has answered.
        QVERIFY(!w.cmdSend->isEnabled());
        // The size check covers a signal that was emitted before wait() began listening.
        QVERIFY(finished.wait(30000) || finished.size() == 1);
        // The first argument of sendFinished is true for success.
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(w.lblMessage->text(), QStringLiteral("Message sent.\r\n"));
        QCOMPARE(statusColour(w), QColor(0, 0, 255));
        QVERIFY(m_prompt->questions().isEmpty());

        QCOMPARE(smtp.messageCount(), 1);
        // Messages are counted from 1.
        const QByteArray raw = smtp.message(1);
        const QByteArray jpeg = readFile(EmailWindow::pictureFile());
        // A JPEG file begins with the bytes FF D8 FF.
        QVERIFY(jpeg.startsWith("\xFF\xD8\xFF"));
        // The attached picture is byte for byte the file saved on disk.
        QCOMPARE(partBody(raw, "filename=\"EmailFile.jpg\""), jpeg);
        QVERIFY(raw.contains("Content-Type: image/jpeg"));
        QCOMPARE(partBody(raw, "filename=\"extra.txt\""), QByteArray("more"));
        QVERIFY(raw.contains("Here it is."));

        // Send waits for a change of the recipient, the subject or the attachment.
        QVERIFY(!w.cmdSend->isEnabled());
        w.txt_message_text->setPlainText(QStringLiteral("changed"));
        w.txt_email_from->setText(QStringLiteral("other@example.org"));
        QVERIFY(!w.cmdSend->isEnabled());
        w.txt_subject->setText(QStringLiteral("Page 2"));
        QVERIFY(w.cmdSend->isEnabled());
        w.cmdSend->setEnabled(false);
        w.txt_email_to->setText(QStringLiteral("x@example.net"));
        QVERIFY(w.cmdSend->isEnabled());
        w.cmdSend->setEnabled(false);
        w.txt_attach->clear();
        QVERIFY(w.cmdSend->isEnabled());
    }

    void serverRefusalIsMailErrorNeverMessageSent_data()
    {
        QTest::addColumn<QStringList>("serverArgs");
        QTest::addColumn<QString>("reason");
        // "refused" is not a server option: it is removed from the arguments below and only
        // chooses the port.
        QTest::newRow("5xx") << QStringList { "--fault", "data-5xx" } << "554 5.6.0 Message content rejected";
        QTest::newRow("rejected recipient") << QStringList { "--fault", "reject-rcpt" } << "550 5.1.1";
        QTest::newRow("refused connection") << QStringList { "refused" } << "connect";
    }
    void serverRefusalIsMailErrorNeverMessageSent()
    {
        QFETCH(QStringList, serverArgs);
        QFETCH(QString, reason);
        // removeAll returns how many entries it removed, so any count above zero marks the refused
        // row.
        const bool refused = serverArgs.removeAll(QStringLiteral("refused")) > 0;
        SmtpTestServer smtp(serverScript(), serverArgs);
        QVERIFY2(smtp.isRunning(), qPrintable(smtp.error()));
        // The refused row is pointed at closedPort() instead of the running server, and its
        // expected reason is "connect".
        configure(refused ? closedPort() : smtp.port());
        EmailWindow w(samplePage);
        QSignalSpy finished(&w, &EmailWindow::sendFinished);
        QStringList statuses;
        connect(w.lblMessage, &QObject::objectNameChanged, this, [] {});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        fill(w);
        QTest::mouseClick(w.cmdSend, Qt::LeftButton);
        QVERIFY(finished.wait(30000) || finished.size() == 1);
        QCOMPARE(finished.first().first().toBool(), false);
        // A refusal gives exactly one Critical "Mail Error" prompt whose text carries the server's
        // reason, such as "550 5.1.1".
        QCOMPARE(m_prompt->questions().size(), 1);
        const ScriptedPrompt::Question q = m_prompt->questions().first();
        QCOMPARE(q.title, QStringLiteral("Mail Error"));
        QCOMPARE(q.icon, PromptIcon::Critical);
        QVERIFY2(q.text.contains(reason), qPrintable(q.text));
        QVERIFY(!w.lblMessage->text().contains(QLatin1String("Message sent.")));
        // Send is enabled again after a failure, so the user can retry without editing a field.
        QVERIFY(w.cmdSend->isEnabled());
        QCOMPARE(smtp.messageCount(), 0);
    }

    void pictureThatCannotBeWrittenIsToldAndTheSendGoesOn()
    {
        SmtpTestServer smtp(serverScript(), {});
        QVERIFY2(smtp.isRunning(), qPrintable(smtp.error()));
        configure(smtp.port());
        // A folder at the picture's path makes writing the picture fail.
        QVERIFY(QDir().mkpath(EmailWindow::pictureFile())); // a folder in the file's place
        EmailWindow w(samplePage);
        QSignalSpy finished(&w, &EmailWindow::sendFinished);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        fill(w);
        QTest::mouseClick(w.cmdSend, Qt::LeftButton);
        QVERIFY(finished.wait(30000) || finished.size() == 1);
        QCOMPARE(m_prompt->questions().size(), 1);
        QCOMPARE(m_prompt->questions().first().text,
                 QStringLiteral("Failed to save the picture to the file: '") + EmailWindow::pictureFile()
                     + QStringLiteral("'"));
        // A failed save gives an Exclamation prompt, and the send still goes ahead.
        QCOMPARE(m_prompt->questions().first().icon, PromptIcon::Exclamation);
        QCOMPARE(w.lblMessage->text(), QStringLiteral("Message sent.\r\n"));
        QCOMPARE(smtp.messageCount(), 1);
        // The attachment is still a JPEG although the file on disk could not be written.
        QVERIFY(partBody(smtp.message(1), "filename=\"EmailFile.jpg\"").startsWith("\xFF\xD8\xFF"));
    }

    void passwordIsAskedAtSendTime_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::newRow("typed") << true;
        QTest::newRow("cancelled") << false;
    }
    void passwordIsAskedAtSendTime()
    {
        QFETCH(bool, answered);
        // The temporary folder holds the certificates made below and is removed when the test
        // ends.
        QTemporaryDir certs;
        QString error;
        QVERIFY2(makeTestCertificates(certs.path(), &error), qPrintable(error));
        // The server requires STARTTLS and PLAIN login as anne, with a password that contains a
        // space.
        SmtpTestServer smtp(serverScript(),
                            { "--tls", "starttls", "--cert", certs.filePath("server.pem"), "--key",
                              certs.filePath("server.key"), "--auth", "plain", "--user", "anne", "--password",
                              "pa55 word" });
        QVERIFY2(smtp.isRunning(), qPrintable(smtp.error()));
        configure(smtp.port(), MailSecurity::StartTls, QStringLiteral("anne"));
        // The MailCAFile setting points at the CA certificate made above.
        writeSetting(QStringLiteral("MailCAFile"), certs.filePath(QStringLiteral("ca.pem")));
        // The answer is queued before Send is clicked; std::nullopt stands for a cancelled
        // password request.
        if (answered)
            m_prompt->addPasswordAnswer(PasswordAnswer { QStringLiteral("pa55 word"), false });
        else
            m_prompt->addPasswordAnswer(std::nullopt);
        EmailWindow w(samplePage);
        QSignalSpy finished(&w, &EmailWindow::sendFinished);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        fill(w);
        QTest::mouseClick(w.cmdSend, Qt::LeftButton);
        QVERIFY(!m_prompt->questions().isEmpty());
        // The password question names the user it is asked for.
        QVERIFY(m_prompt->questions().first().text.contains(QLatin1String("anne")));
        if (answered) {
            QVERIFY(finished.wait(30000) || finished.size() == 1);
            QCOMPARE(w.lblMessage->text(), QStringLiteral("Message sent.\r\n"));
            QCOMPARE(smtp.envelope(1).value(QStringLiteral("login")).toString(), QStringLiteral("anne"));
        } else {
            // After a cancelled password request nothing is sent, Send stays enabled and the
            // status begins "Not sent".
            QVERIFY(!w.isSending());
            QVERIFY(w.cmdSend->isEnabled());
            QVERIFY(w.lblMessage->text().startsWith(QLatin1String("Not sent")));
            QCOMPARE(smtp.messageCount(), 0);
        }
        // The password is in no file of the program folder.
        for (const QString& name : QDir(m_home->path()).entryList(QDir::Files))
            QVERIFY2(!readFile(m_home->file(name)).contains("pa55 word"), qPrintable(name));
    }

    // A server that takes the message and never answers its end: Cancel ends the send, and closing the
    // window while a send is held does not wait for it.
    void cancelAndCloseWhileTheServerIsSilent()
    {
        // The server accepts the message data and then never answers.
        SmtpTestServer smtp(serverScript(), { QStringLiteral("--fault"), QStringLiteral("silent-after-data") });
        QVERIFY2(smtp.isRunning(), qPrintable(smtp.error()));
        configure(smtp.port());
        {
            EmailWindow w(samplePage);
            QSignalSpy finished(&w, &EmailWindow::sendFinished);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            fill(w);
            QTest::mouseClick(w.cmdSend, Qt::LeftButton);
            // The status text shows that the window is waiting for the server's answer before
            // Cancel is clicked.
            QTRY_VERIFY_WITH_TIMEOUT(w.lblMessage->text().contains(QLatin1String("Waiting for the mail server")), 20000);
            QVERIFY(w.cmdCancel->isVisible());
            QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000); // a hang guard, not a measure
            QCOMPARE(finished.first().first().toBool(), false);
            QVERIFY2(w.lblMessage->text().contains(QLatin1String("cancelled")), qPrintable(w.lblMessage->text()));
            // A cancel gives no prompt, unlike a server refusal.
            QVERIFY(m_prompt->questions().isEmpty());
            QVERIFY(w.cmdSend->isEnabled());
        }
        QElapsedTimer closing;
        {
            // The window is made on the heap so that its close and deletion can be timed.
            auto* w = new EmailWindow(samplePage);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            fill(*w);
            QTest::mouseClick(w->cmdSend, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(w->lblMessage->text().contains(QLatin1String("Waiting for the mail server")), 20000);
            closing.start();
            w->close();
            delete w;
            QVERIFY2(closing.elapsed() < 10000, "closing waited for the send"); // a hang guard
        }
        // The abandoned send ends on its own and reports to nobody.
        QTest::qWait(1500);
        // The silent server never completes a message, so none is counted.
        QCOMPARE(smtp.messageCount(), 0);
    }

    // The mailed picture is the whole page at its own resolution, whatever the preview's zoom.
    void mailedPageDoesNotDependOnTheZoom()
    {
        ScriptFolder folder;
        resetPrinter();
        // SCALEMODE = 6 makes the coordinates millimetres, matching dotsPerMm below. The boxes
        // span 0–30 mm and 170–200 × 240–270 mm.
        const QStringList script { QStringLiteral("SCALEMODE = 6"),
                                   QStringLiteral("LINE (0,0)-STEP(30,30),12,BF"),
                                   QStringLiteral("LINE (170,240)-STEP(30,30),9,BF"),
                                   QStringLiteral("ENDDOC") };
        writeScript(folder.file(QStringLiteral("PRINT.TMP")), script);
        QList<QImage> mailed;
        // PreviewShow calls this hook with the page loaded. The hook renders the mail picture once
        // at each of three zooms.
        Print::previewPlayer().showWindow = [&] {
            Print::PreviewWindow preview;
            preview.show();
            for (const QString& zoom : { QStringLiteral("WholePage"), QStringLiteral("200"), QStringLiteral("50") }) {
                preview.cboZoom->setCurrentIndex(preview.cboZoom->findData(zoom));
                QCoreApplication::processEvents();
                mailed << Print::renderShownPage(MailPictureDpi);
            }
            preview.PreviewClose();
        };
        Print::PreviewShow(folder.file(QStringLiteral("PRINT.TMP")), {}, Print::TargetScreen);
        // The hook is cleared so later tests get the normal preview.
        Print::previewPlayer().showWindow = nullptr;
        QCOMPARE(mailed.size(), 3);
        // Twips / 1440 gives inches and inches × dpi gives pixels. For example, 12240 twips is 8.5
        // in, which is 850 pixels at 100 dpi.
        const QSize page(int(std::lround(Print::Printer().pageWidthTwips() / 1440.0 * MailPictureDpi)),
                         int(std::lround(Print::Printer().pageHeightTwips() / 1440.0 * MailPictureDpi)));
        for (const QImage& image : mailed) {
            QCOMPARE(image.size(), page);
            // All three renders must equal the first, so zoom changes nothing in the picture.
            QCOMPARE(image, mailed.first());
        }
        // The red box at the top left and the blue one near the bottom right are both on the picture.
        const double dotsPerMm = MailPictureDpi / 25.4;
        // The points sampled, 15 mm and 185 × 255 mm, are the centres of the two boxes.
        const QColor red = mailed.first().pixelColor(int(15 * dotsPerMm), int(15 * dotsPerMm));
        const QColor blue = mailed.first().pixelColor(int(185 * dotsPerMm), int(255 * dotsPerMm));
        QVERIFY2(red.red() > 200 && red.blue() < 60, qPrintable(red.name()));
        QVERIFY2(blue.blue() > 200 && blue.red() < 60, qPrintable(blue.name()));
    }

    void previewEmailButtonMailsTheShownPage()
    {
        ScriptFolder folder;
        resetPrinter();
        SmtpTestServer smtp(serverScript(), {});
        QVERIFY2(smtp.isRunning(), qPrintable(smtp.error()));
        configure(smtp.port());
        // installEmailWindow() and the mailServerSetting hook are set before the preview opens.
        // The hook reads the server from the settings that configure() saved.
        installEmailWindow();
        Print::mailServerSetting = [] { return readMailServer(); };
        // Two pages, and the second has a 60 mm red box at its top left.
        const QStringList script { QStringLiteral("SCALEMODE = 6"),
                                   QStringLiteral("FONTSIZE = 20"),
                                   QStringLiteral("CPRINT 100,20, \"Page one\""),
                                   QStringLiteral("NEWPAGE"),
                                   QStringLiteral("LINE (0,0)-STEP(60,60),12,BF"),
                                   QStringLiteral("ENDDOC") };
        writeScript(folder.file(QStringLiteral("PRINT.TMP")), script);
        std::optional<QSize> sentSize;
        QImage shownBefore;
        Print::previewPlayer().showWindow = [&] {
            Print::PreviewWindow preview;
            preview.show();
            QVERIFY(preview.cmdEmail->isVisible());
            preview.PreviewGoToPage(3); // the page with the red box
            // A copy of the shown picture, compared once the e-mail window has closed.
            shownBefore = Print::previewPlayer().page;
            // Waits for the e-mail window's own event loop, then sends from it and closes it.
            QTimer poll;
            poll.setInterval(50);
            connect(&poll, &QTimer::timeout, this, [&] {
                // The E-Mail button blocks in the window's modal loop, so this timer runs inside
                // that loop and finds the window as the active modal widget.
                auto* w = qobject_cast<EmailWindow*>(QApplication::activeModalWidget());
                if (!w || !w->isVisible())
                    return;
                poll.stop();
                // The guard closes the window even when a check in the lambda returns early, which
                // ends the click below.
                auto closer = qScopeGuard([w] { w->close(); });
                fill(*w);
                QSignalSpy finished(w, &EmailWindow::sendFinished);
                QTest::mouseClick(w->cmdSend, Qt::LeftButton);
                QVERIFY(finished.wait(30000) || finished.size() == 1);
                // The size of the picture that was sent, checked after the preview closes.
                sentSize = w->Page2.size();
            });
            poll.start();
            // This click returns only after the e-mail window has closed.
            QTest::mouseClick(preview.cmdEmail, Qt::LeftButton);
            // The preview still shows its own page picture.
            QCOMPARE(Print::previewPlayer().page, shownBefore);
            preview.PreviewClose();
        };
        Print::PreviewShow(folder.file(QStringLiteral("PRINT.TMP")), {}, Print::TargetScreen);
        Print::previewPlayer().showWindow = nullptr;
        QVERIFY(sentSize.has_value());
        // The whole page at the mailed resolution.
        const double inchW = Print::Printer().pageWidthTwips() / 1440.0;
        QCOMPARE(sentSize->width(), int(std::lround(inchW * MailPictureDpi)));
        QCOMPARE(smtp.messageCount(), 1);
        // The attachment is decoded back into an image to check what it shows.
        const QImage mailed = QImage::fromData(partBody(smtp.message(1), "filename=\"EmailFile.jpg\""), "JPG");
        QVERIFY(!mailed.isNull());
        {
            // Half an inch in from the corner is 12.7 mm, inside the 60 mm red box.
            const QColor corner = mailed.pixelColor(int(MailPictureDpi * 0.5), int(MailPictureDpi * 0.5));
            QVERIFY2(corner.red() > 200 && corner.green() < 60, qPrintable(corner.name()));
        }
    }
};

QTEST_MAIN(TestEmailWindow)
#include "test_email_window.moc"
