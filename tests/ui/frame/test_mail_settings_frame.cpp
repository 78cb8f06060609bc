// SPDX-License-Identifier: GPL-3.0-or-later
// Setup's E-mail frame: it shows the stored mail settings, stores the server in the Setup table (adding
// the first row to an empty table) and the rest in OL.ini, and the preview's E-Mail button then appears.

#include "Database.h"
#include "MailSettings.h"
#include "MailSettingsFrame.h"
#include "Prompt.h"
#include "Schema.h"
#include "Settings.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Counts the rows of the Setup table through a read-only connection. A query that fails or returns
// no row gives -1, so a missing table reads differently from an empty one, which gives 0.
int setupRows()
{
    DbConnection conn(Ostrel::DataPath, DbConnection::ReadOnly);
    QSqlQuery q(conn.db());
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM [Setup]")) && q.next() ? q.value(0).toInt() : -1;
}

} // namespace

class TestMailSettingsFrame : public QObject {
    Q_OBJECT

private slots:
    // A freshly made records database has no Setup row, so the frame falls back to an empty
    // server, port 0 and the STARTTLS choice; the server box takes at most 70 characters.
    void freshInstallShowsTheDefaults()
    {
        TestHome home;
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        MailSettingsFrame frame;
        QCOMPARE(frame.title(), QStringLiteral(" E-mail "));
        QCOMPARE(frame.txtMailServer->text(), QString());
        QCOMPARE(frame.txtMailPort->value(), 0);
        QCOMPARE(frame.cboMailSecurity->currentText(), QStringLiteral("STARTTLS"));
        QCOMPARE(frame.txtMailServer->maxLength(), 70);
        // Every field is named by its label.
        for (QWidget* w : QList<QWidget*> { frame.txtMailServer, frame.txtMailPort, frame.cboMailSecurity,
                                            frame.txtMailUser, frame.txtMailFrom }) {
            QVERIFY(!w->accessibleName().isEmpty());
            // hasBuddy only turns true if some QLabel in the frame has this widget as its buddy,
            // which is what lets the label name the field and hand it the focus.
            bool hasBuddy = false;
            for (QLabel* label : frame.findChildren<QLabel*>())
                hasBuddy |= label->buddy() == w;
            QVERIFY(hasBuddy);
        }
    }

    // Forget Password needs a user name; without a desktop password store it says so in plain words.
    void forgetPasswordFollowsTheUser()
    {
        TestHome home;
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        ScriptedPrompt prompt;
        MailSettingsFrame frame;
        // With no user name the button is disabled; setting "ann" enables it at once, with no save
        // in between.
        QVERIFY(!frame.cmdForgetPassword->isEnabled());
        frame.txtMailUser->setText(QStringLiteral("ann"));
        QVERIFY(frame.cmdForgetPassword->isEnabled());
        frame.cmdForgetPassword->click();
        // Exactly one message is shown. Either wording passes, because whether a password store
        // can be reached depends on the desktop the run happens on.
        QCOMPARE(prompt.questions().size(), 1);
        const QString told = prompt.questions().first().text;
        QVERIFY2(told == QLatin1String("The remembered password is forgotten.") || told.contains(QLatin1String("keyring")),
                 qPrintable(told));
        // The message must not show the service or bus names behind the password store.
        QVERIFY2(!told.contains(QLatin1String("org.freedesktop")) && !told.contains(QLatin1String("DBus")),
                 qPrintable(told));
        // A name of only blanks counts as no name, so the name is trimmed before the button is
        // enabled.
        frame.txtMailUser->setText(QStringLiteral("  "));
        QVERIFY(!frame.cmdForgetPassword->isEnabled());
    }

    void savesAndLoadsEveryValue()
    {
        TestHome home;
        QVERIFY(createRecordsDatabase(Ostrel::DataPath));
        // Zero rows here means the save below has to insert the first Setup row rather than update
        // one.
        QCOMPARE(setupRows(), 0);
        {
            MailSettingsFrame frame;
            // The blanks around the server are dropped on save, as the comparison of
            // readMailServer shows.
            frame.txtMailServer->setText(QStringLiteral("  smtp.example.org "));
            frame.txtMailPort->setValue(2587);
            frame.cboMailSecurity->setCurrentIndex(frame.cboMailSecurity->findText(QStringLiteral("TLS")));
            frame.txtMailUser->setText(QStringLiteral("anne"));
            frame.txtMailFrom->setText(QStringLiteral("anne@example.org"));
            QVERIFY(frame.save());
        }
        QCOMPARE(setupRows(), 1);
        QCOMPARE(readMailServer(), QStringLiteral("smtp.example.org"));
        QCOMPARE(readSetting(QStringLiteral("MailPort")), QStringLiteral("2587"));
        QCOMPARE(readSetting(QStringLiteral("MailSecurity")), QStringLiteral("TLS"));
        QCOMPARE(readSetting(QStringLiteral("MailUser")), QStringLiteral("anne"));
        QCOMPARE(readSetting(QStringLiteral("MailFrom")), QStringLiteral("anne@example.org"));

        // A new frame reads everything back: the server from the Setup row, the rest from the
        // settings file.
        MailSettingsFrame again;
        QCOMPARE(again.txtMailServer->text(), QStringLiteral("smtp.example.org"));
        QCOMPARE(again.txtMailPort->value(), 2587);
        QCOMPARE(again.cboMailSecurity->currentText(), QStringLiteral("TLS"));
        QCOMPARE(again.txtMailUser->text(), QStringLiteral("anne"));
        QCOMPARE(again.txtMailFrom->text(), QStringLiteral("anne@example.org"));

        // A second save edits the first row instead of adding one; a quote is stored as it stands.
        again.txtMailServer->setText(QStringLiteral("mail'; DROP TABLE Setup; --"));
        QVERIFY(again.save());
        QCOMPARE(setupRows(), 1);
        QCOMPARE(readMailServer(), QStringLiteral("mail'; DROP TABLE Setup; --"));
        // The password is never among the settings.
        QVERIFY(!readSetting(QStringLiteral("MailPassword")).size());
    }

    // With no records database the save reports failure, yet the values kept in the settings file
    // are still written.
    void missingDatabaseKeepsTheOtherSettings()
    {
        TestHome home; // no records database
        MailSettingsFrame frame;
        frame.txtMailServer->setText(QStringLiteral("smtp.example.org"));
        frame.txtMailFrom->setText(QStringLiteral("anne@example.org"));
        QVERIFY(!frame.save());
        QCOMPARE(readSetting(QStringLiteral("MailFrom")), QStringLiteral("anne@example.org"));
    }
};

QTEST_MAIN(TestMailSettingsFrame)
#include "test_mail_settings_frame.moc"
