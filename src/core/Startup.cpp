// SPDX-License-Identifier: GPL-3.0-or-later
#include "Startup.h"

#include "ChangeLog.h"

#include "ImportSources.h"

#include "BookEncryption.h"
#include "BookPassphrase.h"
#include "BookSecurity.h"
#include "DbHelpers.h"
#include "Files.h"
#include "Globals.h"
#include "ProgramFolder.h"
#include "Progress.h"
#include "Prompt.h"
#include "Settings.h"
#include "Upgrade.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

// Day-first holds only when both letters are found and 'd' comes before 'M'. "dd.MM.yyyy" has d at
// 0 and M at 3, so it is day-first. "M/d/yy" is month-first, and so is any pattern that lacks
// either letter.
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

// The key is read with an empty default, not the table's. A blank value, or one that names no
// regular file, is replaced by the program folder's file and written back, so later reads agree.
// The write's result is not checked. The path returned is the one to use.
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

// Returns false only on Cancel or when the copy could not be put back; true lets start-up go on.
// When the book exists nothing is asked. The search in the book's folder is case-sensitive and
// sorted by QDir::Time, newest first. Side files are skipped, so the first remaining name is the
// newest set-aside database.
bool OfferSetAsideBook()
{
    QString path = readSetting(QStringLiteral("DataPath"), QString());
    if (path.trimmed().isEmpty())
        path = programFile(QStringLiteral("OSTREL.MDB"));
    const QFileInfo book(path);
    if (book.exists())
        return true;
    // The newest copy a restore set aside (its side files are not copies of their own).
    QString newest;
    const QDir dir = book.absoluteDir();
    const QString prefix = book.fileName() + QStringLiteral(".before-restore-");
    for (const QString& name : dir.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::CaseSensitive, QDir::Time)) {
        if (name.endsWith(QLatin1String("-journal")) || name.endsWith(QLatin1String("-wal"))
            || name.endsWith(QLatin1String("-shm")))
            continue;
        newest = dir.filePath(name);
        break;
    }
    if (newest.isEmpty())
        return true;
    const QString question =
        QCoreApplication::translate("Startup", "The records database %1 is missing, but a copy of it that a restore set aside was found:\n"
                       "%2 (last changed %3).\n\nYes puts that copy back in place.\nNo starts with a new, empty book "
                       "(the copy stays where it is).\nCancel ends the program without changing anything.")
            .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(newest),
                 QLocale().toString(QFileInfo(newest).lastModified(), QLocale::ShortFormat));
    switch (ask(question, PromptButtons::YesNoCancel, PromptIcon::Exclamation, QString(), PromptAnswer::Yes)) {
    case PromptAnswer::Yes: {
        // "-journal" and "-wal" are moved along to the book's name before the main file; "-shm" is
        // not moved.
        for (const QString& side : {QStringLiteral("-journal"), QStringLiteral("-wal")})
            if (QFileInfo::exists(newest + side))
                renameOver(newest + side, path + side);
        QString err;
        if (!renameOver(newest, path, &err)) {
            tell(QCoreApplication::translate("Startup", "%1 could not be put back: %2").arg(QDir::toNativeSeparators(newest), err),
                 PromptIcon::Critical);
            return false;
        }
        return true;
    }
    case PromptAnswer::No:
        return true;
    default:
        return false;
    }
}

// Sets IniFile first, because every readSetting below reads that file. DateDisplayFormat falls
// back to the "dd/mm/yyyy" set here. A later DetectDateFormats changes ShortDateFormat but leaves
// DateDisplayFormat as it is.
void InitialiseGlobals()
{
    Ostrel::IniFile = settingsFile();
    Ostrel::PasswordConnect = QStringLiteral(";pwd=") + readSetting(QStringLiteral("PasswordsDatabasePassword"));
    Ostrel::ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    const QString display = readSetting(QStringLiteral("DateDisplay"), QString());
    Ostrel::DateDisplayFormat = display.isEmpty() ? Ostrel::ShortDateFormat : display;
    Ostrel::DefaultBackColour = QStringLiteral("16777215");
    Ostrel::CalendarDate = QDate::currentDate();
}

// Needs IniFile, so it runs after InitialiseGlobals. A missing database file's path is rewritten
// in the settings.
void ResetDatabasePaths()
{
    Ostrel::DataPath = resetDatabasePath(QStringLiteral("DataPath"), QStringLiteral("OSTREL.MDB"));
    Ostrel::DataPDBPath = resetDatabasePath(QStringLiteral("DataPDBPath"), QStringLiteral("OLP.MDB"));
}

// Each non-empty path is tested with openToOthers, and its mode is shown as four octal digits
// padded with zeros, so a mode of 0644 shows as "0644". removeDuplicates drops the second entry
// when two paths are the same, for example when both database keys name one file.
QStringList openBookFiles()
{
    QStringList open;
    for (const QString& path : {programFolder(), Ostrel::IniFile, Ostrel::DataPath, Ostrel::DataPDBPath}) {
        if (!path.isEmpty() && openToOthers(path))
            open << QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(path)).arg(fileMode(path), 4, 8, QLatin1Char('0'));
    }
    open.removeDuplicates();
    return open;
}

// Returns true only when the message was shown. The flag is written after it, so the message
// appears once. When no file is open to others the flag stays unset, so a later start can still
// tell.
bool TellOpenBookFiles()
{
    if (SettingTrue(readSetting(QStringLiteral("OpenFilesTold")), false))
        return false;
    const QStringList open = openBookFiles();
    if (open.isEmpty())
        return false;
    tell(QCoreApplication::translate("Startup", "Other users of this computer can read these parts of your book:\n\n%1\n\n"
                        "Ostrel leaves them as they are. To keep them to yourself, give the folder the mode 0700 "
                        "and the files 0600, for example:\nchmod 700 FOLDER\nchmod 600 FILE\n\n"
                        "This is said only once.")
             .arg(open.join(QLatin1Char('\n'))),
         PromptIcon::Exclamation);
    writeSetting(QStringLiteral("OpenFilesTold"), QStringLiteral("True"));
    return true;
}

// cleanPath removes a trailing separator and "." parts before the comparison with programFolder().
// Nothing is said when the folder is the program folder, has no OSTREL.MDB file, holds the
// portable marker, or when the user was already told.
bool TellBookBesideProgram(const QString& exeFolder)
{
    const QString folder = QDir::cleanPath(exeFolder);
    if (folder.isEmpty() || folder == programFolder() || !QFileInfo(folder + QStringLiteral("/OSTREL.MDB")).isFile()
        || QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(PortableMarker))
        || SettingTrue(readSetting(QStringLiteral("BookBesideProgramTold")), false))
        return false;
    tell(QCoreApplication::translate("Startup", "A book from an older version of Ostrel lies beside the program, in\n%1\n\nOstrel uses the "
                        "book in\n%2\nand leaves the other one as it is. To open it, start Ostrel with\n"
                        "ostrel --home \"%1\"\n\nThis is said only once.")
             .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(programFolder())));
    writeSetting(QStringLiteral("BookBesideProgramTold"), QStringLiteral("True"));
    return true;
}

// processEvents lets pending window events run before the long checks. A Refused opening stops
// start-up. Companions are opened a second time for a passwords database the check has just made;
// that second failure only warns.
bool CheckDatabases()
{
    QCoreApplication::processEvents();
    DetectDateFormats();
    // An upgrade is never stopped part-way: the window offers no Cancel.
    // An encrypted book is opened in memory before anything reads it; a wrong passphrase changes nothing.
    // The passwords database is sealed with it, under the same key.
    settleCompanions(Ostrel::DataPath, BookSecurity::companionsOf(Ostrel::DataPath));
    if (OpenEncryptedBook(Ostrel::DataPath) == BookOpening::Refused)
        return false;
    QString why;
    if (!BookSecurity::openCompanions(Ostrel::DataPath, &why)) {
        tell(why + QCoreApplication::translate("Startup", "\n\nThe file is kept as it is; nothing was changed."), PromptIcon::Critical);
        return false;
    }
    Progress progress(programTitle(), false);
    progress.setStep(QCoreApplication::translate("Startup", "Checking the records database"));
    if (!CheckDatabaseFile(Ostrel::DataPath, Ostrel::CurrentSchemaVersion, DatabaseKind::Records))
        return false;
    // When each record changes is kept from here on (again after an upgrade rebuilt the tables).
    ChangeLog::ensure(Ostrel::DataPath);
    progress.setStep(QCoreApplication::translate("Startup", "Checking the passwords database"));
    if (!CheckDatabaseFile(Ostrel::DataPDBPath, Ostrel::CurrentSchemaVersion, DatabaseKind::Passwords))
        return false;
    // A passwords database made just now for an encrypted book is sealed before any record goes into it.
    if (!BookSecurity::openCompanions(Ostrel::DataPath, &why))
        tell(why, PromptIcon::Exclamation);
    return true;
}

// Returns the names actually removed; a file or folder that cannot be removed is left out without
// notice. Matching is case-sensitive and includes hidden files. Symbolic links are skipped, so
// removeRecursively never works inside a link's target.
QStringList RemoveLeftovers(const QString& folder)
{
    QDir dir(folder);
    QStringList removed;
    static const QStringList files = {
        QStringLiteral("cdb*.TMP"),          QStringLiteral("cdb*.TMP-journal"), QStringLiteral("cdb*.TMP-wal"),
        QStringLiteral("cdb*.TMP-shm"),      QStringLiteral("cdb*.ldb"),         QStringLiteral("NEWDB.MDB"),
        QStringLiteral("NEWDB.MDB-journal"), QStringLiteral("NEWDB.MDB-wal"),    QStringLiteral("NEWDB.MDB-shm"),
        QStringLiteral("*.part"),            QStringLiteral(".ostrel-write-test-*"),
        QStringLiteral("*.encrypting"),      QStringLiteral("*.decrypting"),
    };
    for (const QString& name : dir.entryList(files, QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive)) {
        if (QFile::remove(dir.filePath(name)))
            removed << name;
    }
    // A killed backup's or restore's staging folder; a restore's is needed while its journal is there.
    QStringList staging{QStringLiteral(".backup-??????")};
    if (!dir.exists(QStringLiteral(".restore-journal")))
        staging << QStringLiteral(".restore-??????");
    for (const QString& name : dir.entryList(staging, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::CaseSensitive)) {
        const QString path = dir.filePath(name);
        if (!QFileInfo(path).isSymLink() && QDir(path).removeRecursively())
            removed << name;
    }
    for (const QString& name : dir.entryList({QString::fromLatin1(WorkFolder::namePattern)},
                                             QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::CaseSensitive)) {
        const QString path = dir.filePath(name);
        if (QFileInfo(path).isSymLink())
            continue;
        // A work folder whose lock a live process holds is in use; the lock of a dead one is stale and taken.
        QLockFile lock(WorkFolder::lockFileIn(path));
        // With a stale time of 0, age alone never makes the lock stale, so tryLock(0) takes only a
        // lock whose owning process is gone. The lock is released before the folder is removed,
        // since its file lies inside that folder.
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue;
        lock.unlock();
        if (QDir(path).removeRecursively())
            removed << name;
    }
    return removed;
}

// A configured value is returned untrimmed when it has any non-blank text. Otherwise the default
// is the home folder's ".local/share/contacts".
QString contactsFolder()
{
    const QString configured = readSetting(QStringLiteral("ContactsFolder"), QString());
    if (!configured.trimmed().isEmpty())
        return configured;
    return QDir::homePath() + QStringLiteral("/.local/share/contacts");
}

// A missing key reads as the table's default. A key stored with an empty value reads as empty.
QString calvaroSettingsFile()
{
    return readSetting(QStringLiteral("CalvaroSettingsFile"));
}

// Both flags only record whether the folder or file exists, not what it holds. The signal tells
// listeners to look at them again.
void ProbeImportSources()
{
    Ostrel::OutlookInstalled = QFileInfo(contactsFolder()).isDir();
    Ostrel::CalvaroInstalled = QFileInfo(calvaroSettingsFile()).isFile();
    emit ImportSourcesNotifier::instance()->changed();
}

// OSTREL_REVISION is fixed when the program is built.
int programRevision()
{
    return OSTREL_REVISION;
}
