// SPDX-License-Identifier: GPL-3.0-or-later
// What Setup loads and saves: the first-open values of a fresh folder, the round trip, the month
// pictures, the mail server in the "Setup" table, and a settings file that cannot be written.

#include "Database.h"
#include "Globals.h"
#include "ProgramFolder.h"
#include "Schema.h"
#include "Settings.h"
#include "SetupInfo.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QtTest>

namespace {

// A fresh records database: its "Setup" table has no row.
void createSetupTable(const QString& path)
{
    QString error;
    QVERIFY2(createRecordsDatabase(path, &error), qPrintable(error));
}

int setupRows(const QString& path)
{
    DbConnection c(path, DbConnection::ReadOnly);
    QSqlQuery q(c.db());
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM [Setup];")) || !q.next())
        return -1;
    return q.value(0).toInt();
}

} // namespace

class TestSetupInfo : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        qputenv("HOME", QFile::encodeName(m_home->path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home->file(QStringLiteral(".config"))));
        Ostrel::ShortDateFormat = QStringLiteral("dd/mm/yyyy");
        Ostrel::MediumDateFormat = QStringLiteral("dd mmm yyyy");
        Ostrel::DateDisplayFormat = Ostrel::ShortDateFormat;
        Ostrel::CurrentSelection = QStringLiteral("Bankcards");
    }

    void firstOpen()
    {
        const SetupInfo s = LoadSetupInfo();
        QVERIFY(s.promptScreen);
        QVERIFY(s.calendarStart);
        QVERIFY(s.splashScreen);
        QVERIFY(s.maximised);
        QVERIFY(!s.desktopLink);
        QVERIFY(!s.startupLink);
        QCOMPARE(s.emailClient, QStringLiteral("Outlook Express"));
        QCOMPARE(s.dateEntry, 0);
        QCOMPARE(s.pictures, QStringList(13, QString()));
        QCOMPARE(s.mailServer, QString());
        QVERIFY(QFileInfo(programFile(QStringLiteral("Pictures"))).isDir());
        QCOMPARE(dateDisplayEntries(), (QStringList { QStringLiteral("25/12/2003"), QStringLiteral("25 Dec 2003") }));

        // A display format other than the short one chooses the second entry.
        Ostrel::DateDisplayFormat = Ostrel::MediumDateFormat;
        QCOMPARE(LoadSetupInfo().dateEntry, 1);
    }

    // Closing without changes writes the same values back, except that month pictures naming no
    // file become "DefaultL.jpg" (the calculator's path is left alone).
    void closeWithoutChanges()
    {
        const QString march = m_home->file(QStringLiteral("march.jpg"));
        QFile(march).open(QIODevice::WriteOnly);
        writeSetting(QStringLiteral("MarPicFile"), march);
        writeSetting(QStringLiteral("AprPicFile"), m_home->file(QStringLiteral("gone.jpg")));
        writeSetting(QStringLiteral("CalPicFile"), m_home->file(QStringLiteral("gone-too.jpg")));

        SetupInfo s = LoadSetupInfo();
        QVERIFY(SaveSetupInfo(s));
        const QString fallback = programFile(QStringLiteral("DefaultL.jpg"));
        QCOMPARE(readSetting(QStringLiteral("MarPicFile")), march);
        QCOMPARE(readSetting(QStringLiteral("AprPicFile")), fallback);
        QCOMPARE(readSetting(QStringLiteral("JanPicFile")), fallback);
        QCOMPARE(readSetting(QStringLiteral("CalPicFile")), m_home->file(QStringLiteral("gone-too.jpg")));
        QCOMPARE(readSetting(QStringLiteral("PromptScreen")), QStringLiteral("TRUE"));
        QCOMPARE(readSetting(QStringLiteral("CalendarStart")), QStringLiteral("TRUE"));
        QCOMPARE(readSetting(QStringLiteral("ShowSplashScreen")), QStringLiteral("1"));
        QCOMPARE(readSetting(QStringLiteral("Screen")), QStringLiteral("2"));
        QCOMPARE(readSetting(QStringLiteral("EmailClient")), QStringLiteral("Outlook Express"));
        QCOMPARE(readSetting(QStringLiteral("DateDisplay")), QStringLiteral("dd/mm/yyyy"));
        QCOMPARE(Ostrel::CurrentSelection, QString());

        const SetupInfo again = LoadSetupInfo();
        QCOMPARE(again.promptScreen, s.promptScreen);
        QCOMPARE(again.pictures, s.pictures);
    }

    void changesRoundTrip()
    {
        SetupInfo s = LoadSetupInfo();
        s.promptScreen = false;
        s.calendarStart = false;
        s.splashScreen = false;
        s.maximised = false;
        s.emailClient = QStringLiteral("Other");
        s.dateEntry = 1;
        QVERIFY(SaveSetupInfo(s));
        QCOMPARE(readSetting(QStringLiteral("PromptScreen")), QStringLiteral("FALSE"));
        QCOMPARE(readSetting(QStringLiteral("ShowSplashScreen")), QStringLiteral("0"));
        QCOMPARE(readSetting(QStringLiteral("Screen")), QStringLiteral("0"));
        // The medium entry stores MediumDateFormat, which applies from now on.
        QCOMPARE(readSetting(QStringLiteral("DateDisplay")), QStringLiteral("dd mmm yyyy"));
        QCOMPARE(Ostrel::DateDisplayFormat, QStringLiteral("dd mmm yyyy"));

        const SetupInfo back = LoadSetupInfo();
        QVERIFY(!back.promptScreen);
        QVERIFY(!back.calendarStart);
        QVERIFY(!back.splashScreen);
        QVERIFY(!back.maximised);
        QCOMPARE(back.emailClient, QStringLiteral("Other"));
        QCOMPARE(back.dateEntry, 1);
    }

    // The "Setup" table gets its first row on the first save; later saves edit that row.
    void mailServer()
    {
        createSetupTable(Ostrel::DataPath);
        QCOMPARE(setupRows(Ostrel::DataPath), 0);
        SetupInfo s = LoadSetupInfo();
        QCOMPARE(s.mailServer, QString());
        s.mailServer = QStringLiteral("smtp.example.org");
        QVERIFY(SaveSetupInfo(s));
        QCOMPARE(setupRows(Ostrel::DataPath), 1);
        QCOMPARE(LoadSetupInfo().mailServer, QStringLiteral("smtp.example.org"));
        s.mailServer = QStringLiteral("mail.example.net'; DROP TABLE [Setup]; --");
        QVERIFY(SaveSetupInfo(s));
        QCOMPARE(setupRows(Ostrel::DataPath), 1);
        QCOMPARE(LoadSetupInfo().mailServer, s.mailServer);
    }

    // Without a database the other settings are still saved.
    void missingDatabase()
    {
        QFile::remove(Ostrel::DataPath);
        SetupInfo s = LoadSetupInfo();
        s.mailServer = QStringLiteral("smtp.example.org");
        s.promptScreen = false;
        QVERIFY(SaveSetupInfo(s));
        QCOMPARE(readSetting(QStringLiteral("PromptScreen")), QStringLiteral("FALSE"));
        QVERIFY(!QFileInfo::exists(Ostrel::DataPath));
    }

    // A settings file that cannot be written is reported, not swallowed.
    void settingsNotWritable()
    {
        QVERIFY(QDir().mkpath(Ostrel::IniFile)); // a folder where the file should be
        SetupInfo s = LoadSetupInfo();
        QString failed;
        QVERIFY(!SaveSetupInfo(s, &failed));
        QCOMPARE(failed, Ostrel::IniFile);
    }

    void launcherOfThisProgram()
    {
        const Launcher l = ostrelLauncher(QStringLiteral("org.example.Icon"));
        QCOMPARE(l.name, QStringLiteral("Ostrel"));
        QCOMPARE(l.program, QCoreApplication::applicationFilePath());
        QCOMPARE(l.arguments, (QStringList { QStringLiteral("--home"), programFolder() }));
        QCOMPARE(l.workingFolder, programFolder());
        QVERIFY(setLauncher(LinkDestination::StartUp, true, l.icon));
        QVERIFY(LoadSetupInfo().startupLink);
        QVERIFY(setLauncher(LinkDestination::StartUp, false, l.icon));
        QVERIFY(!LoadSetupInfo().startupLink);
    }

private:
    std::unique_ptr<TestHome> m_home;
};

QTEST_GUILESS_MAIN(TestSetupInfo)
#include "test_setupinfo.moc"
