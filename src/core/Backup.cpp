// SPDX-License-Identifier: GPL-3.0-or-later
#include "Backup.h"
#include "BackupFiles.h"
#include "BookSecurity.h"

#include "CommandLine.h"
#include "Files.h"
#include "Globals.h"
#include "InstanceLock.h"
#include "ProgramFolder.h"
#include "SealedBook.h"
#include "SealedFile.h"
#include "Progress.h"
#include "Settings.h"
#include "Startup.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <memory>

namespace Backup {

namespace {

// A path relative to the program folder when `path` lies inside it, else empty.
QString insideProgramFolder(const QString& path)
{
    // Gives an empty result for an empty path.
    if (path.isEmpty())
        return {};
    // A relative value is resolved against the program folder, while an absolute one is kept as it
    // is. Either way it must name an existing regular file.
    const QFileInfo info(QDir(programFolder()).absoluteFilePath(path));
    if (!info.isFile())
        return {};
    // Canonical paths resolve symlinks and "..", so the prefix test sees real locations. For
    // example, a root of /h/o and a file of /h/o/pics/a.png give "pics/a.png". The trailing slash
    // keeps /h/o2/x from matching, and an empty canonical path is rejected.
    const QString root = QDir(programFolder()).canonicalPath();
    const QString file = info.canonicalFilePath();
    if (root.isEmpty() || file.isEmpty() || !file.startsWith(root + QLatin1Char('/')))
        return {};
    return file.mid(root.size() + 1);
}

// Every picture file that a line of the settings file names and that lies in the program folder.
QStringList settingsPictures()
{
    // An unreadable settings file yields an empty list.
    QStringList out;
    QFile ini(Ostrel::IniFile);
    if (!ini.open(QIODevice::ReadOnly))
        return out;
    while (!ini.atEnd()) {
        const QString line = QString::fromUtf8(ini.readLine()).trimmed();
        const int eq = line.indexOf(QLatin1Char('='));
        // Section headers are skipped, as are lines with no "=" and lines that start with "=" (no
        // key).
        if (eq <= 0 || line.startsWith(QLatin1Char('[')))
            continue;
        const QString value = line.mid(eq + 1).trimmed();
        // Only values whose suffix, lowercased, is a picture suffix are considered, whatever their
        // key.
        if (!PictureSuffixes.contains(QFileInfo(value).suffix().toLower()))
            continue;
        const QString rel = insideProgramFolder(value);
        // Two keys naming the same picture give one member.
        if (!rel.isEmpty() && !out.contains(rel))
            out << rel;
    }
    return out;
}

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SqlitePtr = std::unique_ptr<sqlite3, SqliteCloser>;

// Opens a SQLite database with the given flags. It returns null on failure and fills `error` when
// it is given.
SqlitePtr openSqlite(const QString& path, int flags, QString* error)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    // The handle is wrapped before the result is checked, because sqlite3_open_v2 can return a
    // handle even on failure, and it must still be closed.
    SqlitePtr db(raw);
    if (rc != SQLITE_OK) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path),
                                                 QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
        return {};
    }
    // Other connections holding a lock are waited for up to 5000 ms before a call reports busy.
    sqlite3_busy_timeout(raw, 5000);
    return db;
}

// A consistent copy of a live database through SQLite's online backup.
bool copyDatabase(const QString& source, const QString& target, QString* error)
{
    // The source is opened read-only, and the target is created when it is missing.
    SqlitePtr from = openSqlite(source, SQLITE_OPEN_READONLY, error);
    if (!from)
        return false;
    SqlitePtr to = openSqlite(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!to)
        return false;
    // Copies the "main" database of the source onto the "main" database of the target.
    sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (!backup) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(to.get()));
        return false;
    }
    int rc;
    do {
        // A step of -1 asks for all remaining pages at once. On BUSY or LOCKED the loop sleeps 50
        // ms and retries, and any other code ends the loop.
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(50);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    // The backup is finished on every path so its resources are released. Only SQLITE_DONE counts
    // as a complete copy.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(source), QString::fromUtf8(sqlite3_errstr(rc)));
        return false;
    }
    return true;
}
struct ArchiveWriteDeleter {
    void operator()(archive* a) const { archive_write_free(a); }
};

// What went wrong in libarchive, with the system's reason ("The disk is full") when there is one.
QString archiveError(archive* a)
{
    // For disk-level errno values (full disk, quota, I/O, read-only, permission), the system's own
    // text is given. Otherwise libarchive's message is used, with a generic sentence when that is
    // empty.
    const int err = archive_errno(a);
    const QString text = QString::fromUtf8(archive_error_string(a));
    if (err == ENOSPC || err == EDQUOT || err == EIO || err == EROFS || err == EACCES || err == EPERM)
        return systemErrorText(err);
    return text.isEmpty() ? QCoreApplication::translate("Backup", "the archive could not be written") : text;
}

// Adds `file` to the archive under `name`. `error` must not be null. The header's size is taken
// from the file before any data is written, so the data that follows has to match it.
bool addMember(archive* a, const QString& name, const QString& file, QString* error)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QCoreApplication::translate("Backup", "%1 could not be read: %2").arg(QDir::toNativeSeparators(file), f.errorString());
        return false;
    }
    std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
    archive_entry_set_size(entry.get(), f.size());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    // Members are written with mode 0600 and with the file's own modification time.
    archive_entry_set_perm(entry.get(), 0600);
    archive_entry_set_mtime(entry.get(), QFileInfo(file).lastModified().toSecsSinceEpoch(), 0);
    if (archive_write_header(a, entry.get()) != ARCHIVE_OK) {
        *error = archiveError(a);
        return false;
    }
    // The file is copied in 64 KiB chunks. A read error or a short write from archive_write_data
    // fails the member, and the error text comes from whichever side failed.
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    while (!f.atEnd()) {
        const qint64 n = f.read(buffer.data(), buffer.size());
        if (n < 0 || archive_write_data(a, buffer.constData(), size_t(n)) != n) {
            *error = n < 0 ? f.errorString() : archiveError(a);
            return false;
        }
    }
    return true;
}

// Same as addMember, but the member's bytes come from memory and its modification time is the
// current time.
bool addMemberData(archive* a, const QString& name, const QByteArray& data, QString* error)
{
    std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
    archive_entry_set_size(entry.get(), data.size());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0600);
    archive_entry_set_mtime(entry.get(), QDateTime::currentSecsSinceEpoch(), 0);
    if (archive_write_header(a, entry.get()) != ARCHIVE_OK
        || archive_write_data(a, data.constData(), size_t(data.size())) != data.size()) {
        *error = archiveError(a);
        return false;
    }
    return true;
}

// The manifest, then every file under its member name; false with `error`, which names the archive when a
// file cannot be added.
bool addManifestAndFiles(archive* a, const Manifest& manifest, const QMap<QString, QString>& files, Progress& shown,
                         const QString& archivePath, QString* error)
{
    // The manifest is written first, so it leads the archive and comes before every file it
    // describes.
    if (!addMemberData(a, ManifestName, manifestJson(manifest), error))
        return false;
    shown.setStep(QCoreApplication::translate("Backup", "Writing the archive"), int(files.size()));
    int done = 0;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        // The value is set before each file, so the progress shows how many files are already
        // done.
        shown.setValue(done++);
        if (!addMember(a, it.key(), it.value(), error)) {
            *error = QCoreApplication::translate("Backup", "%1 cannot be written: %2").arg(QDir::toNativeSeparators(archivePath), *error);
            return false;
        }
    }
    return true;
}


// libarchive's write callback: it appends each block to the QByteArray passed as client data and
// reports every byte as taken.
la_ssize_t appendToBuffer(archive*, void* buffer, const void* data, size_t size)
{
    static_cast<QByteArray*>(buffer)->append(static_cast<const char*>(data), qsizetype(size));
    return la_ssize_t(size);
}

void wipe(QByteArray& data)
{
    // The bytes are overwritten with zeros before the buffer is released.
    data.fill('\0');
    data.clear();
}

// The backup of an encrypted book: the archive is made in memory from the files as they lie on disk (the
// databases and notes sealed already), then sealed as a whole under a salt of its own with the book's
// passphrase and written in one atomic step. No plain copy of anything reaches the disk.
bool createSealedBackup(const QString& archivePath, SealedBook* book, QString* error)
{
    QString err;
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    Progress shown(QStringLiteral("Back Up"), false);
    shown.setStep(QCoreApplication::translate("Backup", "Writing the databases"));
    // What the run holds in memory reaches the sealed files first.
    for (const QString& path : { Ostrel::DataPath, Ostrel::DataPDBPath }) {
        // Both databases are saved first, so the sealed files on disk hold everything this run has
        // changed before they are read.
        if (SealedBook* open = SealedBook::forPath(path); open && !open->save(&err))
            return fail(QCoreApplication::translate("Backup", "The book could not be written: %1").arg(err));
    }
    const QMap<QString, QString> files = backupSources();
    if (!files.contains(RecordsMember))
        return fail(QCoreApplication::translate("Backup", "There is no records database to back up."));
    Manifest manifest;
    manifest.programVersion = CommandLine::programVersion();
    manifest.time = QDateTime::currentDateTimeUtc();
    manifest.programFolder = programFolder();
    {
        // The version is checked against the book's image in memory, and the plain image is wiped
        // right after.
        QByteArray image = book->image();
        manifest.databaseVersion = checkedImageVersion(image, RecordsMember, &err);
        wipe(image);
    }
    // A negative version means the check failed, and `err` says why.
    if (manifest.databaseVersion < 0)
        return fail(err);
    shown.setStep(QCoreApplication::translate("Backup", "Checking the files"), int(files.size()));
    int done = 0;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        shown.setValue(done++);
        // Digests are taken of the files as they lie on disk, which for an encrypted book are the
        // sealed forms.
        const QString digest = sha256Of(it.value());
        if (digest.isEmpty())
            return fail(QCoreApplication::translate("Backup", "%1 could not be read.").arg(QDir::toNativeSeparators(it.value())));
        manifest.sha256.insert(it.key(), digest);
    }
    QByteArray tar;
    {
        std::unique_ptr<archive, ArchiveWriteDeleter> a(archive_write_new());
        // The archive is pax-restricted tar with gzip, built in memory. A last-block size of 1
        // leaves the final block unpadded.
        archive_write_set_format_pax_restricted(a.get());
        archive_write_add_filter_gzip(a.get());
        archive_write_set_bytes_in_last_block(a.get(), 1);
        // `tar` is the client data that appendToBuffer appends to. No open or close callbacks are
        // needed.
        if (archive_write_open(a.get(), &tar, nullptr, appendToBuffer, nullptr) != ARCHIVE_OK)
            return fail(archiveError(a.get()));
        if (!addManifestAndFiles(a.get(), manifest, files, shown, archivePath, &err))
            return fail(err);
        if (archive_write_close(a.get()) != ARCHIVE_OK)
            return fail(archiveError(a.get()));
    }
    // The archive gets a key of its own made from the book's passphrase. The plain archive is
    // wiped on every path from here on.
    const std::optional<SealKey> key = SealKey::make(book->passphrase());
    if (!key) {
        wipe(tar);
        return fail(QCoreApplication::translate("Backup", "The key for the archive could not be made (not enough memory?)."));
    }
    const bool written = writeSealedFile(archivePath, tar, *key, &err);
    wipe(tar);
    if (!written)
        return fail(QCoreApplication::translate("Backup", "%1 cannot be written: %2").arg(QDir::toNativeSeparators(archivePath), err));
    // The backup time is stored only after the sealed file was written, in the manifest's UTC ISO
    // form.
    writeSetting(QStringLiteral("LastBackup"), manifest.time.toString(Qt::ISODate));
    return true;
}

} // namespace

// Maps each archive member name to the file it is read from. Since QMap keeps its keys sorted, the
// archive's members follow the order of their names.
QMap<QString, QString> backupSources()
{
    QMap<QString, QString> out;
    // The two databases are included only when their files exist.
    if (QFileInfo(Ostrel::DataPath).isFile())
        out.insert(RecordsMember, Ostrel::DataPath);
    if (QFileInfo(Ostrel::DataPDBPath).isFile())
        out.insert(PasswordsMember, Ostrel::DataPDBPath);
    for (const QString& name : ProgramFiles) {
        // The OL.ini member comes from the settings file wherever that lies, and every other
        // program file comes from programFile().
        const QString path = name == QLatin1String("OL.ini") ? settingsFile() : programFile(name);
        if (QFileInfo(path).isFile())
            out.insert(name, path);
    }
    // A picture named in the settings never replaces a member already taken.
    for (const QString& rel : settingsPictures())
        if (!out.contains(rel))
            out.insert(rel, QDir(programFolder()).filePath(rel));
    // The attachments as the store holds them (sealed already when the book is encrypted).
    for (const QString& rel : attachmentMembers())
        out.insert(rel, QDir(programFolder()).filePath(rel));
    return out;
}

// Writes the archive, then sets LastBackup. It returns false with `error` set on failure.
bool createBackup(const QString& archivePath, QString* error)
{
    QString err;
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // An open encrypted book takes the sealed path, which never writes plain copies to disk.
    if (SealedBook* book = SealedBook::forPath(Ostrel::DataPath))
        return createSealedBackup(archivePath, book, error);
    // An encrypted book that is not open cannot be archived without its passphrase.
    if (BookSecurity::isEncrypted(Ostrel::DataPath))
        return fail(QCoreApplication::translate("Backup", "The book is encrypted and not open; nothing was written."));
    // The work folder lies inside the program folder and is removed when `work` goes out of scope,
    // on every return.
    QTemporaryDir work(QDir(programFolder()).filePath(QStringLiteral(".backup-XXXXXX")));
    if (!work.isValid())
        return fail(QCoreApplication::translate("Backup", "The program folder cannot be written: %1").arg(work.errorString()));

    Progress shown(QStringLiteral("Back Up"), false);
    // The databases first, each copied consistently; every other member is read as it stands.
    QMap<QString, QString> files = backupSources();
    shown.setStep(QCoreApplication::translate("Backup", "Copying the databases"));
    // Each database is copied through SQLite's online backup into the work folder. Its map entry
    // is then pointed at the copy, so the digest and the archive both read the same consistent
    // bytes.
    for (const QString& db : {RecordsMember, PasswordsMember}) {
        if (!files.contains(db))
            continue;
        const QString copy = work.filePath(db);
        if (!copyDatabase(files.value(db), copy, &err))
            return fail(QCoreApplication::translate("Backup", "The database could not be copied: %1").arg(err));
        files.insert(db, copy);
    }
    // The records database is required, and checked only after copying because a missing source
    // file means it is absent from the map.
    if (!files.contains(RecordsMember))
        return fail(QCoreApplication::translate("Backup", "There is no records database to back up."));

    Manifest manifest;
    manifest.programVersion = CommandLine::programVersion();
    manifest.time = QDateTime::currentDateTimeUtc();
    manifest.programFolder = programFolder();
    // A negative version means the copied records database failed its check.
    manifest.databaseVersion = checkedDatabaseVersion(files.value(RecordsMember), &err);
    if (manifest.databaseVersion < 0)
        return fail(err);
    shown.setStep(QCoreApplication::translate("Backup", "Checking the files"), int(files.size()));
    int done = 0;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        shown.setValue(done++);
        const QString digest = sha256Of(it.value());
        if (digest.isEmpty())
            return fail(QCoreApplication::translate("Backup", "%1 could not be read.").arg(QDir::toNativeSeparators(it.value())));
        manifest.sha256.insert(it.key(), digest);
    }

    // The archive is written beside its target and renamed into place only when complete.
    QSaveFile out(archivePath);
    // Until commit(), the data goes to a temporary file. Any early return leaves the target
    // untouched, because an uncommitted QSaveFile is discarded.
    if (!out.open(QIODevice::WriteOnly))
        return fail(QCoreApplication::translate("Backup", "%1 cannot be written: %2").arg(QDir::toNativeSeparators(archivePath), out.errorString()));
    // It holds the whole book: private even where an earlier archive of that name was not.
    makeOpenFilePrivate(out.handle());
    std::unique_ptr<archive, ArchiveWriteDeleter> a(archive_write_new());
    archive_write_set_format_pax_restricted(a.get());
    archive_write_add_filter_gzip(a.get());
    // The archive is written straight to the save file's descriptor.
    if (archive_write_open_fd(a.get(), out.handle()) != ARCHIVE_OK)
        return fail(archiveError(a.get()));
    if (!addManifestAndFiles(a.get(), manifest, files, shown, archivePath, &err))
        return fail(err);
    // Closing flushes the gzip trailer and the last tar blocks, and must happen before commit.
    if (archive_write_close(a.get()) != ARCHIVE_OK)
        return fail(QCoreApplication::translate("Backup", "%1 cannot be written: %2").arg(QDir::toNativeSeparators(archivePath), archiveError(a.get())));
    // errno is cleared so that only a failure from commit itself is reported with the system's
    // text.
    errno = 0;
    if (!out.commit())
        return fail(QCoreApplication::translate("Backup", "%1 cannot be written: %2")
                        .arg(QDir::toNativeSeparators(archivePath), errno ? systemErrorText(errno) : out.errorString()));
    // The folder is synced after the rename so that the new name is also on disk.
    syncPath(QFileInfo(archivePath).absolutePath());
    writeSetting(QStringLiteral("LastBackup"), manifest.time.toString(Qt::ISODate));
    return true;
}

QDateTime lastBackupTime()
{
    // A missing or unparsable setting gives an invalid QDateTime.
    return QDateTime::fromString(readSetting(QStringLiteral("LastBackup")), Qt::ISODate);
}

int reminderDays()
{
    bool ok = false;
    const int days = readSetting(QStringLiteral("BackupReminderDays")).toInt(&ok);
    // For example, "30" gives 30, while "abc", "-1" or "5000" fall back to 7.
    return ok && days >= 0 && days <= 3650 ? days : 7;
}

bool setReminderDays(int days)
{
    // The value is clamped before it is stored, so 5000 is saved as 3650 and -3 as 0.
    return writeSetting(QStringLiteral("BackupReminderDays"), QString::number(qBound(0, days, 3650)));
}

bool backupDue(const QDateTime& now)
{
    // Zero days turns the reminder off.
    const int days = reminderDays();
    if (days == 0)
        return false;
    const QDateTime last = lastBackupTime();
    // A book never backed up is always due. Otherwise it is due once strictly more than `days`
    // days have passed, so a 7-day reminder fires only after exactly a week.
    return !last.isValid() || last.addDays(days) < now;
}

bool isBackupCommand(const QStringList& arguments)
{
    // The program name is skipped, and either option counts wherever it appears in the rest.
    const QStringList rest = arguments.mid(1);
    return rest.contains(QStringLiteral("--backup")) || rest.contains(QStringLiteral("--restore"));
}

// Returns 2 for usage errors, 1 when the work fails and 0 on success.
int runBackupCommand(const QStringList& arguments)
{
    const char* usage = "usage: ostrel [--home DIR] --backup FILE\n       ostrel [--home DIR] --restore FILE\n";
    QString command;
    QString file;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        QString home;
        QString why;
        // takeHomeOption consumes "--home" and its value itself. A non-empty `why` means the
        // option was malformed.
        if (takeHomeOption(arguments, i, &home, &why)) {
            if (!why.isEmpty()) {
                std::fprintf(stderr, "ostrel: %s\n%s", qPrintable(why), usage);
                return 2;
            }
        } else if (a == QLatin1String("--backup") || a == QLatin1String("--restore")) {
            // A missing value, or a following option, is refused, and only one of --backup and
            // --restore may be given.
            if (i + 1 >= arguments.size() || arguments[i + 1].startsWith(QLatin1String("--"))) {
                std::fprintf(stderr, "ostrel: %s needs a value\n%s", qPrintable(a), usage);
                return 2;
            }
            if (!command.isEmpty()) {
                std::fprintf(stderr, "ostrel: --backup and --restore cannot be given together\n%s", usage);
                return 2;
            }
            command = a;
            // The file is made absolute against the current directory before the program folder is
            // resolved.
            file = QFileInfo(arguments[++i]).absoluteFilePath();
        } else {
            std::fprintf(stderr, "ostrel: unknown argument \"%s\"\n%s", qPrintable(a), usage);
            return 2;
        }
    }
    resolveProgramFolder(arguments);
    // No window and no other backup or restore works on the folder meanwhile.
    InstanceLock lock(programFolder());
    if (!lock.acquireForCommand(QCoreApplication::translate("Backup", "Nothing was done.")))
        return 1;
    // An interrupted restore is finished before leftovers are removed and the globals are read
    // from the files it leaves.
    finishInterruptedRestore();
    RemoveLeftovers(programFolder());
    InitialiseGlobals();
    // A backup of a book that went missing would be a backup of a new, empty one.
    if (command == QLatin1String("--backup") && !OfferSetAsideBook()) {
        std::fprintf(stderr, "ostrel: the records database is missing; nothing was done\n");
        return 1;
    }
    ResetDatabasePaths();
    QString error;
    if (command == QLatin1String("--backup")) {
        if (!CheckDatabases()) {
            std::fprintf(stderr, "ostrel: the records database could not be checked\n");
            return 1;
        }
        if (!createBackup(file, &error)) {
            std::fprintf(stderr, "ostrel: %s\n", qPrintable(error));
            return 1;
        }
        std::fprintf(stderr, "ostrel: the book was backed up to %s\n", qPrintable(file));
        return 0;
    }
    Staged staged;
    // Staging failures leave the book as it was.
    if (!stageArchive(file, &staged, &error)) {
        std::fprintf(stderr, "ostrel: %s\nostrel: nothing was changed\n", qPrintable(error));
        return 1;
    }
    QStringList aside;
    if (!restoreStaged(staged, &aside, &error)) {
        // The staged files are discarded only when no restore journal was left behind, so an
        // interrupted restore keeps what finishInterruptedRestore needs on the next run.
        if (!QFileInfo::exists(restoreJournalPath()))
            discardStaging(staged);
        std::fprintf(stderr, "ostrel: %s\n", qPrintable(error));
        return 1;
    }
    for (const QString& a : aside)
        std::fprintf(stderr, "ostrel: kept the replaced file as %s\n", qPrintable(a));
    // The globals and paths are read again, because the restore replaced the files they come from.
    InitialiseGlobals();
    ResetDatabasePaths();
    if (!CheckDatabases()) {
        std::fprintf(stderr, "ostrel: the restored records database could not be checked\n");
        return 1;
    }
    std::fprintf(stderr, "ostrel: restored %s\n", qPrintable(file));
    return 0;
}

} // namespace Backup
