#include "Startup.h"

#include "DbHelpers.h"
#include "Globals.h"
#include "ProgramFolder.h"
#include "Settings.h"
#include "Upgrade.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

void DetectDateFormats(const QLocale& locale)
{
    // Which comes first in the locale's short date: the day or the month.
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    const int day = pattern.indexOf(QLatin1Char('d'));
    const int month = pattern.indexOf(QLatin1Char('M'));
    const bool dayFirst = day >= 0 && month >= 0 && day < month;
    if (dayFirst) {
        Ostrel::ShortDateFormat = QStringLiteral("dd/mm/yyyy");
        Ostrel::MediumDateFormat = QStringLiteral("dd mmm yyyy");
    } else {
        Ostrel::ShortDateFormat = QStringLiteral("mm/dd/yyyy");
        Ostrel::MediumDateFormat = QStringLiteral("mmm dd yyyy");
    }
    if (Ostrel::ShortDateFormat.size() < 10)
        Ostrel::ShortDateFormat = QStringLiteral("mm/dd/yyyy");
    if (Ostrel::MediumDateFormat.isEmpty())
        Ostrel::MediumDateFormat = QStringLiteral("mmm dd yyyy");
}

QString resetDatabasePath(const QString& key, const QString& fileName)
{
    const QString value = readSetting(key, QString());
    if (value.trimmed().isEmpty() || !QFileInfo(value).isFile()) {
        const QString path = programFile(fileName);
        writeSetting(key, path);
        return path;
    }
    return value;
}

void InitialiseGlobals()
{
    Ostrel::IniFile = programFile(QStringLiteral("OL.ini"));
    Ostrel::PasswordConnect = QStringLiteral(";pwd=") + readSetting(QStringLiteral("PasswordsDatabasePassword"));
    Ostrel::ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    const QString display = readSetting(QStringLiteral("DateDisplay"), QString());
    Ostrel::DateDisplayFormat = display.isEmpty() ? Ostrel::ShortDateFormat : display;
    Ostrel::DefaultBackColour = QStringLiteral("16777215");
    Ostrel::CalendarDate = QDate::currentDate();
}

void ResetDatabasePaths()
{
    Ostrel::DataPath = resetDatabasePath(QStringLiteral("DataPath"), QStringLiteral("OSTREL.MDB"));
    Ostrel::DataPDBPath = resetDatabasePath(QStringLiteral("DataPDBPath"), QStringLiteral("OLP.MDB"));
}

bool CheckDatabases()
{
    QCoreApplication::processEvents();
    DetectDateFormats();
    if (DatabaseVersion(Ostrel::DataPath) < Ostrel::CurrentSchemaVersion) {
        const UpgradeResult result = UpgradeRecordsDatabase(Ostrel::DataPath, Ostrel::CurrentSchemaVersion);
        if (result == UpgradeResult::Cancelled)
            return false;
        CompactDatabaseFile(Ostrel::DataPath);
    }
    if (DatabaseVersion(Ostrel::DataPDBPath) < Ostrel::CurrentSchemaVersion) {
        if (UpgradePasswordsDatabase(Ostrel::DataPDBPath, Ostrel::CurrentSchemaVersion) == UpgradeResult::Cancelled)
            return false;
    }
    return true;
}

QString contactsFolder()
{
    const QString configured = readSetting(QStringLiteral("ContactsFolder"), QString());
    if (!configured.trimmed().isEmpty())
        return configured;
    return QDir::homePath() + QStringLiteral("/.local/share/contacts");
}

QString calvaroSettingsFile()
{
    return readSetting(QStringLiteral("CalvaroSettingsFile"));
}

void ProbeImportSources()
{
    Ostrel::OutlookInstalled = QFileInfo(contactsFolder()).isDir();
    Ostrel::CalvaroInstalled = QFileInfo(calvaroSettingsFile()).isFile();
}

int programRevision()
{
    return OSTREL_REVISION;
}
