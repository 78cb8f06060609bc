#include "Backup.h"

#include "CommandLine.h"
#include "Files.h"
#include "Globals.h"
#include "ProgramFolder.h"
#include "Progress.h"
#include "Settings.h"
#include "Startup.h"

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

#include <cstdio>
#include <memory>

namespace Backup {

namespace {

const QStringList kProgramFiles = {QStringLiteral("OL.ini"), QStringLiteral("info2.txt"),
                                   QStringLiteral("Jotter.txt"), QStringLiteral("hints.txt")};
const QStringList kPictureSuffixes = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                      QStringLiteral("bmp"), QStringLiteral("gif")};
constexpr qint64 MaxMemberSize = qint64(4) * 1024 * 1024 * 1024; // a book never comes near this

QString stamp(const QDateTime& t = QDateTime::currentDateTime())
{
    return t.toString(QStringLiteral("yyyyMMdd-hhmmss"));
}

// A path relative to the program folder when `path` lies inside it, else empty.
QString insideProgramFolder(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(QDir(programFolder()).absoluteFilePath(path));
    if (!info.isFile())
        return {};
    const QString root = QDir(programFolder()).canonicalPath();
    const QString file = info.canonicalFilePath();
    if (root.isEmpty() || file.isEmpty() || !file.startsWith(root + QLatin1Char('/')))
        return {};
    return file.mid(root.size() + 1);
}

// Every picture file that a line of the settings file names and that lies in the program folder.
QStringList settingsPictures()
{
    QStringList out;
    QFile ini(Ostrel::IniFile);
    if (!ini.open(QIODevice::ReadOnly))
        return out;
    while (!ini.atEnd()) {
        const QString line = QString::fromUtf8(ini.readLine()).trimmed();
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || line.startsWith(QLatin1Char('[')))
            continue;
        const QString value = line.mid(eq + 1).trimmed();
        if (!kPictureSuffixes.contains(QFileInfo(value).suffix().toLower()))
            continue;
        const QString rel = insideProgramFolder(value);
        if (!rel.isEmpty() && !out.contains(rel))
            out << rel;
    }
    return out;
}

QString sha256Of(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SqlitePtr = std::unique_ptr<sqlite3, SqliteCloser>;

SqlitePtr openSqlite(const QString& path, int flags, QString* error)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    SqlitePtr db(raw);
    if (rc != SQLITE_OK) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path),
                                                 QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
        return {};
    }
    sqlite3_busy_timeout(raw, 5000);
    return db;
}

// A consistent copy of a live database through SQLite's online backup.
bool copyDatabase(const QString& source, const QString& target, QString* error)
{
    SqlitePtr from = openSqlite(source, SQLITE_OPEN_READONLY, error);
    if (!from)
        return false;
    SqlitePtr to = openSqlite(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!to)
        return false;
    sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (!backup) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(to.get()));
        return false;
    }
    int rc;
    do {
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(50);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(source), QString::fromUtf8(sqlite3_errstr(rc)));
        return false;
    }
    return true;
}

// The version in "[Database Info]", or -1 when the file is no database that passes its check.
int checkedDatabaseVersion(const QString& path, QString* error)
{
    SqlitePtr db = openSqlite(path, SQLITE_OPEN_READONLY, error);
    if (!db)
        return -1;
    sqlite3_stmt* st = nullptr;
    QString result;
    if (sqlite3_prepare_v2(db.get(), "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (result != QLatin1String("ok")) {
        if (error)
            *error = QStringLiteral("%1 is damaged.").arg(QFileInfo(path).fileName());
        return -1;
    }
    int version = 0;
    if (sqlite3_prepare_v2(db.get(), "SELECT [Version] FROM [Database Info]", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        version = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return version;
}

QByteArray manifestJson(const Manifest& m)
{
    QJsonObject files;
    for (auto it = m.sha256.cbegin(); it != m.sha256.cend(); ++it)
        files.insert(it.key(), it.value());
    QJsonObject o;
    o.insert(QStringLiteral("program"), QStringLiteral("Ostrel"));
    o.insert(QStringLiteral("programVersion"), m.programVersion);
    o.insert(QStringLiteral("databaseVersion"), m.databaseVersion);
    o.insert(QStringLiteral("time"), m.time.toString(Qt::ISODate));
    o.insert(QStringLiteral("programFolder"), m.programFolder);
    o.insert(QStringLiteral("sha256"), files);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

bool parseManifest(const QByteArray& data, Manifest* m)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    if (o.value(QStringLiteral("program")).toString() != QLatin1String("Ostrel"))
        return false;
    m->programVersion = o.value(QStringLiteral("programVersion")).toString();
    m->databaseVersion = o.value(QStringLiteral("databaseVersion")).toInt(-1);
    m->time = QDateTime::fromString(o.value(QStringLiteral("time")).toString(), Qt::ISODate);
    m->programFolder = o.value(QStringLiteral("programFolder")).toString();
    const QJsonObject files = o.value(QStringLiteral("sha256")).toObject();
    for (auto it = files.begin(); it != files.end(); ++it)
        m->sha256.insert(it.key(), it.value().toString());
    return m->databaseVersion >= 0 && !m->sha256.isEmpty();
}

// A member path the archive may hold: relative, no "..", no empty or "." parts, no backslashes.
bool safeMemberPath(const QString& path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\'))
        || path.contains(QChar(0)))
        return false;
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const QString& p : parts)
        if (p.isEmpty() || p == QLatin1String(".") || p == QLatin1String(".."))
            return false;
    return true;
}

struct ArchiveWriteDeleter {
    void operator()(archive* a) const { archive_write_free(a); }
};
struct ArchiveReadDeleter {
    void operator()(archive* a) const { archive_read_free(a); }
};

bool addMember(archive* a, const QString& name, const QString& file, QString* error)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1 could not be read: %2").arg(QDir::toNativeSeparators(file), f.errorString());
        return false;
    }
    std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
    archive_entry_set_size(entry.get(), f.size());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0600);
    archive_entry_set_mtime(entry.get(), QFileInfo(file).lastModified().toSecsSinceEpoch(), 0);
    if (archive_write_header(a, entry.get()) != ARCHIVE_OK) {
        *error = QString::fromUtf8(archive_error_string(a));
        return false;
    }
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    while (!f.atEnd()) {
        const qint64 n = f.read(buffer.data(), buffer.size());
        if (n < 0 || archive_write_data(a, buffer.constData(), size_t(n)) != n) {
            *error = n < 0 ? f.errorString() : QString::fromUtf8(archive_error_string(a));
            return false;
        }
    }
    return true;
}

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
        *error = QString::fromUtf8(archive_error_string(a));
        return false;
    }
    return true;
}

// Where a member goes on restore.
QString restoreTarget(const QString& member)
{
    if (member == RecordsMember)
        return Ostrel::DataPath.isEmpty() ? programFile(RecordsMember) : Ostrel::DataPath;
    if (member == PasswordsMember)
        return Ostrel::DataPDBPath.isEmpty() ? programFile(PasswordsMember) : Ostrel::DataPDBPath;
    return QDir(programFolder()).filePath(member);
}

} // namespace

QMap<QString, QString> backupSources()
{
    QMap<QString, QString> out;
    if (QFileInfo(Ostrel::DataPath).isFile())
        out.insert(RecordsMember, Ostrel::DataPath);
    if (QFileInfo(Ostrel::DataPDBPath).isFile())
        out.insert(PasswordsMember, Ostrel::DataPDBPath);
    for (const QString& name : kProgramFiles) {
        const QString path = programFile(name);
        if (QFileInfo(path).isFile())
            out.insert(name, path);
    }
    for (const QString& rel : settingsPictures())
        if (!out.contains(rel))
            out.insert(rel, QDir(programFolder()).filePath(rel));
    return out;
}

bool createBackup(const QString& archivePath, QString* error)
{
    QString err;
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QTemporaryDir work(QDir(programFolder()).filePath(QStringLiteral(".backup-XXXXXX")));
    if (!work.isValid())
        return fail(QStringLiteral("The program folder cannot be written: %1").arg(work.errorString()));

    Progress shown(QStringLiteral("Back Up"), false);
    // The databases first, each copied consistently; every other member is read as it stands.
    QMap<QString, QString> files = backupSources();
    shown.setStep(QStringLiteral("Copying the databases"));
    for (const QString& db : {RecordsMember, PasswordsMember}) {
        if (!files.contains(db))
            continue;
        const QString copy = work.filePath(db);
        if (!copyDatabase(files.value(db), copy, &err))
            return fail(QStringLiteral("The database could not be copied: %1").arg(err));
        files.insert(db, copy);
    }
    if (!files.contains(RecordsMember))
        return fail(QStringLiteral("There is no records database to back up."));

    Manifest manifest;
    manifest.programVersion = CommandLine::programVersion();
    manifest.time = QDateTime::currentDateTimeUtc();
    manifest.programFolder = programFolder();
    manifest.databaseVersion = checkedDatabaseVersion(files.value(RecordsMember), &err);
    if (manifest.databaseVersion < 0)
        return fail(err);
    shown.setStep(QStringLiteral("Checking the files"), int(files.size()));
    int done = 0;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        shown.setValue(done++);
        const QString digest = sha256Of(it.value());
        if (digest.isEmpty())
            return fail(QStringLiteral("%1 could not be read.").arg(QDir::toNativeSeparators(it.value())));
        manifest.sha256.insert(it.key(), digest);
    }

    // The archive is written beside its target and renamed into place only when complete.
    QSaveFile out(archivePath);
    if (!out.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(archivePath), out.errorString()));
    // It holds the whole book: private even where an earlier archive of that name was not.
    makeOpenFilePrivate(out.handle());
    std::unique_ptr<archive, ArchiveWriteDeleter> a(archive_write_new());
    archive_write_set_format_pax_restricted(a.get());
    archive_write_add_filter_gzip(a.get());
    if (archive_write_open_fd(a.get(), out.handle()) != ARCHIVE_OK)
        return fail(QString::fromUtf8(archive_error_string(a.get())));
    if (!addMemberData(a.get(), ManifestName, manifestJson(manifest), &err))
        return fail(err);
    shown.setStep(QStringLiteral("Writing the archive"), int(files.size()));
    done = 0;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        shown.setValue(done++);
        if (!addMember(a.get(), it.key(), it.value(), &err))
            return fail(err);
    }
    if (archive_write_close(a.get()) != ARCHIVE_OK)
        return fail(QString::fromUtf8(archive_error_string(a.get())));
    if (!out.commit())
        return fail(QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(archivePath), out.errorString()));
    syncPath(QFileInfo(archivePath).absolutePath());
    writeSetting(QStringLiteral("LastBackup"), manifest.time.toString(Qt::ISODate));
    return true;
}

bool stageArchive(const QString& archivePath, Staged* staged, QString* error)
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        if (!staged->folder.isEmpty())
            QDir(staged->folder).removeRecursively();
        staged->folder.clear();
        return false;
    };
    *staged = Staged();
    const QString notBackup = QStringLiteral("%1 is not an Ostrel backup, or it is damaged")
                                  .arg(QDir::toNativeSeparators(archivePath));
    std::unique_ptr<archive, ArchiveReadDeleter> a(archive_read_new());
    archive_read_support_filter_all(a.get());
    archive_read_support_format_tar(a.get());
    archive_read_support_format_zip(a.get());
    if (archive_read_open_filename(a.get(), QFile::encodeName(archivePath).constData(), 1 << 16) != ARCHIVE_OK)
        return fail(QStringLiteral("%1: %2.").arg(notBackup, QString::fromUtf8(archive_error_string(a.get()))));

    QDir root(programFolder());
    staged->folder = root.filePath(QStringLiteral(".restore-%1").arg(stamp()));
    QDir(staged->folder).removeRecursively();
    if (!root.mkpath(staged->folder))
        return fail(QStringLiteral("The program folder cannot be written."));

    QByteArray manifestData;
    QStringList members;
    archive_entry* entry = nullptr;
    int rc;
    Progress shown(QStringLiteral("Restore"), false);
    shown.setStep(QStringLiteral("Reading the archive"));
    while ((rc = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK) {
        shown.setValue(int(members.size()));
        const char* utf8 = archive_entry_pathname_utf8(entry);
        const QString name = utf8 ? QString::fromUtf8(utf8) : QString::fromLocal8Bit(archive_entry_pathname(entry));
        if (!safeMemberPath(name))
            return fail(QStringLiteral("%1: the member \"%2\" points outside the program folder.").arg(notBackup, name));
        if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_hardlink(entry) || archive_entry_symlink(entry))
            return fail(QStringLiteral("%1: the member \"%2\" is not a plain file.").arg(notBackup, name));
        if (members.contains(name) || (name == ManifestName && !manifestData.isEmpty()))
            return fail(QStringLiteral("%1: the member \"%2\" is there twice.").arg(notBackup, name));
        if (archive_entry_size(entry) > MaxMemberSize)
            return fail(QStringLiteral("%1: the member \"%2\" is too large.").arg(notBackup, name));
        if (name == ManifestName) {
            QByteArray buf(1 << 16, Qt::Uninitialized);
            la_ssize_t n;
            while ((n = archive_read_data(a.get(), buf.data(), size_t(buf.size()))) > 0) {
                manifestData.append(buf.constData(), n);
                if (manifestData.size() > (1 << 20))
                    return fail(notBackup + QLatin1Char('.'));
            }
            if (n < 0)
                return fail(QStringLiteral("%1: %2.").arg(notBackup, QString::fromUtf8(archive_error_string(a.get()))));
            continue;
        }
        const QString target = QDir(staged->folder).filePath(name);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile f(target);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail(QStringLiteral("The program folder cannot be written: %1").arg(f.errorString()));
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QByteArray buf(1 << 16, Qt::Uninitialized);
        la_ssize_t n;
        while ((n = archive_read_data(a.get(), buf.data(), size_t(buf.size()))) > 0)
            if (f.write(buf.constData(), n) != n)
                return fail(QStringLiteral("The program folder cannot be written: %1").arg(f.errorString()));
        if (n < 0)
            return fail(QStringLiteral("%1: %2.").arg(notBackup, QString::fromUtf8(archive_error_string(a.get()))));
        f.close();
        members << name;
    }
    if (rc != ARCHIVE_EOF)
        return fail(QStringLiteral("%1: %2.").arg(notBackup, QString::fromUtf8(archive_error_string(a.get()))));
    if (manifestData.isEmpty() || !parseManifest(manifestData, &staged->manifest))
        return fail(QStringLiteral("%1: it holds no manifest.").arg(notBackup));

    // Every member is listed and whole, and nothing listed is missing.
    for (const QString& m : members) {
        const QString expected = staged->manifest.sha256.value(m);
        if (expected.isEmpty())
            return fail(QStringLiteral("%1: \"%2\" is not in its manifest.").arg(notBackup, m));
        if (sha256Of(QDir(staged->folder).filePath(m)) != expected)
            return fail(QStringLiteral("%1: \"%2\" has been changed since the backup was made.").arg(notBackup, m));
    }
    for (auto it = staged->manifest.sha256.cbegin(); it != staged->manifest.sha256.cend(); ++it)
        if (!members.contains(it.key()))
            return fail(QStringLiteral("%1: \"%2\" is missing.").arg(notBackup, it.key()));
    if (!members.contains(RecordsMember))
        return fail(QStringLiteral("%1: it holds no records database.").arg(notBackup));

    // The databases must be whole and not from a newer program.
    QString err;
    for (const QString& db : {RecordsMember, PasswordsMember}) {
        if (!members.contains(db))
            continue;
        const int version = checkedDatabaseVersion(QDir(staged->folder).filePath(db), &err);
        if (version < 0)
            return fail(QStringLiteral("%1: %2").arg(notBackup, err));
        if (version > Ostrel::CurrentSchemaVersion)
            return fail(QStringLiteral("%1 was made by a newer Ostrel (database version %2); this program reads up "
                                       "to version %3.")
                            .arg(QDir::toNativeSeparators(archivePath))
                            .arg(version)
                            .arg(Ostrel::CurrentSchemaVersion));
    }
    staged->members = members;
    return true;
}

void discardStaging(const Staged& staged)
{
    if (!staged.folder.isEmpty())
        QDir(staged.folder).removeRecursively();
}

QString describe(const Staged& staged)
{
    QStringList lines;
    lines << QStringLiteral("Backup made %1 by Ostrel %2 (database version %3).")
                 .arg(QLocale().toString(staged.manifest.time.toLocalTime(), QLocale::LongFormat),
                      staged.manifest.programVersion)
                 .arg(staged.manifest.databaseVersion);
    lines << QStringLiteral("It holds: %1.").arg(staged.members.join(QStringLiteral(", ")));
    return lines.join(QLatin1Char('\n'));
}

bool restoreStaged(const Staged& staged, QStringList* movedAside, QString* error)
{
    const QString suffix = QStringLiteral(".before-restore-%1").arg(stamp());
    Progress shown(QStringLiteral("Restore"), false);
    shown.setStep(QStringLiteral("Putting the files in place"), int(staged.members.size()));
    int done = 0;
    for (const QString& m : staged.members) {
        shown.setValue(done++);
        const QString target = restoreTarget(m);
        const QString from = QDir(staged.folder).filePath(m);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (QFileInfo::exists(target)) {
            const QString aside = target + suffix;
            if (!QFile::rename(target, aside)) {
                if (error)
                    *error = QStringLiteral("%1 could not be set aside; nothing more was restored.")
                                 .arg(QDir::toNativeSeparators(target));
                return false;
            }
            if (movedAside)
                *movedAside << aside;
        }
        // A journal beside an old database belongs to the file just set aside.
        for (const QString& side : {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
            if (QFileInfo::exists(target + side))
                QFile::rename(target + side, target + suffix + side);
        QString err;
        if (!renameOver(from, target, &err) && !copyFileAtomically(from, target, &err)) {
            if (error)
                *error = QStringLiteral("%1 could not be put in place: %2").arg(QDir::toNativeSeparators(target), err);
            return false;
        }
    }
    discardStaging(staged);
    // Pictures the settings name inside the old program folder are found in this one.
    const QString oldFolder = staged.manifest.programFolder;
    if (staged.members.contains(QStringLiteral("OL.ini")) && !oldFolder.isEmpty() && oldFolder != programFolder()) {
        QFile ini(Ostrel::IniFile);
        if (ini.open(QIODevice::ReadOnly)) {
            QByteArray data = ini.readAll();
            ini.close();
            const QByteArray from = (QStringLiteral("=") + oldFolder + QLatin1Char('/')).toUtf8();
            const QByteArray to = (QStringLiteral("=") + programFolder() + QLatin1Char('/')).toUtf8();
            if (data.contains(from))
                writeFileAtomically(Ostrel::IniFile, data.replace(from, to));
        }
    }
    return true;
}

QDateTime lastBackupTime()
{
    return QDateTime::fromString(readSetting(QStringLiteral("LastBackup")), Qt::ISODate);
}

int reminderDays()
{
    bool ok = false;
    const int days = readSetting(QStringLiteral("BackupReminderDays")).toInt(&ok);
    return ok && days >= 0 && days <= 3650 ? days : 7;
}

bool setReminderDays(int days)
{
    return writeSetting(QStringLiteral("BackupReminderDays"), QString::number(qBound(0, days, 3650)));
}

bool backupDue(const QDateTime& now)
{
    const int days = reminderDays();
    if (days == 0)
        return false;
    const QDateTime last = lastBackupTime();
    return !last.isValid() || last.addDays(days) < now;
}

bool isBackupCommand(const QStringList& arguments)
{
    const QStringList rest = arguments.mid(1);
    return rest.contains(QStringLiteral("--backup")) || rest.contains(QStringLiteral("--restore"));
}

int runBackupCommand(const QStringList& arguments)
{
    const char* usage = "usage: ostrel [--home DIR] --backup FILE\n       ostrel [--home DIR] --restore FILE\n";
    QString command;
    QString file;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        QString home;
        QString why;
        if (takeHomeOption(arguments, i, &home, &why)) {
            if (!why.isEmpty()) {
                std::fprintf(stderr, "ostrel: %s\n%s", qPrintable(why), usage);
                return 2;
            }
        } else if (a == QLatin1String("--backup") || a == QLatin1String("--restore")) {
            if (i + 1 >= arguments.size() || arguments[i + 1].startsWith(QLatin1String("--"))) {
                std::fprintf(stderr, "ostrel: %s needs a value\n%s", qPrintable(a), usage);
                return 2;
            }
            if (!command.isEmpty()) {
                std::fprintf(stderr, "ostrel: --backup and --restore cannot be given together\n%s", usage);
                return 2;
            }
            command = a;
            file = QFileInfo(arguments[++i]).absoluteFilePath();
        } else {
            std::fprintf(stderr, "ostrel: unknown argument \"%s\"\n%s", qPrintable(a), usage);
            return 2;
        }
    }
    resolveProgramFolder(arguments);
    InitialiseGlobals();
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
    if (!stageArchive(file, &staged, &error)) {
        std::fprintf(stderr, "ostrel: %s; nothing was changed\n", qPrintable(error));
        return 1;
    }
    QStringList aside;
    if (!restoreStaged(staged, &aside, &error)) {
        discardStaging(staged);
        std::fprintf(stderr, "ostrel: %s\n", qPrintable(error));
        return 1;
    }
    for (const QString& a : aside)
        std::fprintf(stderr, "ostrel: kept the replaced file as %s\n", qPrintable(a));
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
