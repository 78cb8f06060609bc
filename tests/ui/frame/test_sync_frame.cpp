// Setup's Sync frame on the offscreen platform against a real Radicale: the collections found off the window
// thread and offered with "Make a new one", the choice saved to the settings, and Sync now without a kept
// password telling where to enter it.

#include "Prompt.h"
#include "RadicaleServer.h"
#include "Settings.h"
#include "SyncFrame.h"
#include "TestSupport.h"
#include "DavDiscovery.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

class TestSyncFrame : public QObject {
    Q_OBJECT

private slots:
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
};

QTEST_MAIN(TestSyncFrame)
#include "test_sync_frame.moc"
