// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupInfo.h"

#include "Database.h"
#include "DatePatterns.h"
#include "Globals.h"
#include "ProgramFolder.h"
#include "Settings.h"
#include "Utilities.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QSqlQuery>

namespace {

// The fixed date 25 December has a day above 12, so the sample never leaves day and month in
// doubt; QLocale() writes it in the user's locale, so month names in the medium pattern come out
// in the user's language.
QString sampleDate(const QString& pattern)
{
    return QLocale().toString(QDate(2003, 12, 25), toQtDatePattern(pattern));
}

} // namespace

// The order is the one dateEntry uses in LoadSetupInfo and SaveSetupInfo: index 0 is the short
// pattern, index 1 the medium.
QStringList dateDisplayEntries()
{
    return { sampleDate(Ostrel::ShortDateFormat), sampleDate(Ostrel::MediumDateFormat) };
}

QStringList emailClients()
{
    return { QStringLiteral("Outlook"), QStringLiteral("Outlook Express"), QStringLiteral("Other") };
}

// A missing path or one that is not a regular file returns empty without opening a connection. A
// failed query, a missing row and a null column all read as empty, so callers cannot tell them
// apart.
QString readMailServer(const QString& databasePath)
{
    if (databasePath.isEmpty() || !QFileInfo(databasePath).isFile())
        return {};
    DbConnection connection(databasePath, DbConnection::ReadOnly);
    if (!connection.isOpen())
        return {};
    QSqlQuery q(connection.db());
    if (!q.exec(QStringLiteral("SELECT [MailServer] FROM [Setup] ORDER BY rowid LIMIT 1;")) || !q.next())
        return {};
    return q.value(0).isNull() ? QString() : q.value(0).toString();
}

// The first row is found by rowid and then updated; an empty table gets an inserted row instead.
// finish() releases the SELECT before the same query object is prepared again. The value is cut to
// MailServerLength, so an 80-character name keeps its first 70.
bool writeMailServer(const QString& databasePath, const QString& server)
{
    if (databasePath.isEmpty() || !QFileInfo(databasePath).isFile())
        return false;
    DbConnection connection(databasePath, DbConnection::ReadWrite);
    if (!connection.isOpen())
        return false;
    QSqlQuery q(connection.db());
    if (!q.exec(QStringLiteral("SELECT rowid FROM [Setup] ORDER BY rowid LIMIT 1;")))
        return false;
    const bool hasRow = q.next();
    const QVariant row = hasRow ? q.value(0) : QVariant();
    q.finish();
    if (hasRow) {
        q.prepare(QStringLiteral("UPDATE [Setup] SET [MailServer] = ? WHERE rowid = ?;"));
        q.addBindValue(server.left(MailServerLength));
        q.addBindValue(row);
    } else {
        q.prepare(QStringLiteral("INSERT INTO [Setup] ([MailServer]) VALUES (?);"));
        q.addBindValue(server.left(MailServerLength));
    }
    return q.exec();
}

// The thirteen keys come from monthPictureKey(1) to monthPictureKey(13), with an empty default, so
// a missing key stays empty. maximised holds only when "Screen" trims to exactly 2; "0", "1" or
// text give false. dateEntry is 0 only when the current display format equals the short pattern,
// so any other stored format shows as entry 1.
SetupInfo LoadSetupInfo()
{
    SetupInfo info;
    EnsurePicturesFolder();
    info.desktopLink = bIsLink(LinkDestination::Desktop, QString::fromLatin1(LauncherName));
    info.startupLink = bIsLink(LinkDestination::StartUp, QString::fromLatin1(LauncherName));
    info.dateEntry = Ostrel::DateDisplayFormat == Ostrel::ShortDateFormat ? 0 : 1;
    const QString email = readSetting(QStringLiteral("EmailClient"), QString());
    info.emailClient = email.isEmpty() ? QStringLiteral("Outlook Express") : email;
    for (int i = 1; i <= 13; ++i)
        info.pictures << readSetting(monthPictureKey(i), QString());
    info.mailServer = readMailServer(Ostrel::DataPath);
    info.splashScreen = SettingTrue(readSetting(QStringLiteral("ShowSplashScreen"), QStringLiteral("1")), true);
    info.calendarStart = SettingTrue(readSetting(QStringLiteral("CalendarStart"), QStringLiteral("True")), true);
    info.promptScreen = SettingTrue(readSetting(QStringLiteral("PromptScreen"), QStringLiteral("True")), true);
    info.maximised = readSetting(QStringLiteral("Screen"), QStringLiteral("2")).trimmed().toInt() == 2;
    return info;
}

// Each result is ANDed into written after the write has run, so every key is still written after
// an earlier failure. The mail server's result is not counted. The list is padded to 13 so that
// indices 0 to 12 exist. "TRUE"/"FALSE" and "1"/"0" both read back through SettingTrue.
bool SaveSetupInfo(SetupInfo& info, QString* failedFile)
{
    bool written = true;
    const auto write = [&written](const char* key, const QString& value) {
        written = writeSetting(QString::fromLatin1(key), value) && written;
    };
    write("EmailClient", info.emailClient);
    while (info.pictures.size() < 13)
        info.pictures << QString();
    for (int i = 0; i < 12; ++i) // the calculator's picture (index 12) is left as it is
        if (info.pictures[i].trimmed().isEmpty() || !QFileInfo(info.pictures[i]).isFile())
            info.pictures[i] = programFile(QStringLiteral("DefaultL.jpg"));
    for (int i = 0; i < 13; ++i)
        written = writeSetting(monthPictureKey(i + 1), info.pictures[i]) && written;
    writeMailServer(Ostrel::DataPath, info.mailServer);
    write("Screen", info.maximised ? QStringLiteral("2") : QStringLiteral("0"));
    write("PromptScreen", info.promptScreen ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    write("CalendarStart", info.calendarStart ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    write("ShowSplashScreen", info.splashScreen ? QStringLiteral("1") : QStringLiteral("0"));
    // The entry is told by its place in the list, not by the length of its text, which depends on
    // the language of the month names.
    Ostrel::DateDisplayFormat = info.dateEntry == 0 ? Ostrel::ShortDateFormat : Ostrel::MediumDateFormat;
    write("DateDisplay", Ostrel::DateDisplayFormat);
    Ostrel::CurrentSelection.clear();
    if (!written && failedFile)
        *failedFile = Ostrel::IniFile;
    return written;
}

// The "--home" argument and the working folder both carry programFolder(), so the launcher opens
// the same book wherever it is started from.
Launcher ostrelLauncher(const QString& icon)
{
    Launcher l;
    l.name = QString::fromLatin1(LauncherName);
    l.program = QCoreApplication::applicationFilePath();
    l.arguments = QStringList { QStringLiteral("--home"), programFolder() };
    l.icon = icon;
    l.workingFolder = programFolder();
    l.comment = QStringLiteral("Household records organiser");
    return l;
}

// Returns the result of CreateLink or DeleteLink. The removal finds the launcher by LauncherName
// alone.
bool setLauncher(LinkDestination destination, bool present, const QString& icon)
{
    if (present)
        return CreateLink(destination, ostrelLauncher(icon));
    return DeleteLink(destination, QString::fromLatin1(LauncherName));
}
