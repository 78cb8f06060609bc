// SPDX-License-Identifier: GPL-3.0-or-later
// Restore of the book from an archive, as one transaction: the archive is unpacked and checked in a
// staging folder, every new file is written and synced on the disk it will live on, a journal naming every
// step is written, and only then are files renamed: the current one aside, the new one in. A start that
// finds the journal finishes the restore when every new file is still there and whole, else undoes it.

#include "Backup.h"
#include "BackupFiles.h"
#include "RestoreJournal.h"

#include "BookPassphrase.h"
#include "BookSecurity.h"
#include "Files.h"
#include "Globals.h"
#include "SealedBook.h"
#include "SealedFile.h"
#include "ProgramFolder.h"
#include "Progress.h"
#include "Prompt.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace Backup {

using namespace RestoreJournal;

namespace {

    constexpr qint64 MiB = 1024 * 1024;
    constexpr qint64 MaxManifestSize = MiB;
    constexpr qint64 FreeSpaceMargin = MiB; // left free on a disk after staging
    const QStringList kSideFiles = { QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm") };
    const QString kStagingPattern = QStringLiteral(".restore-XXXXXX");

    struct ArchiveReadDeleter {
        void operator()(archive* a) const { archive_read_free(a); }
    };

    QString megabytes(qint64 bytes)
    {
        return QStringLiteral("%1 MB").arg(double(bytes) / double(MiB), 0, 'f', 1);
    }

    // The contents of the sealed archive at `path`, after asking its passphrase (three tries through the prompt,
    // one from a descriptor). Nothing is written.
    bool unsealArchive(const QString& path, QByteArray* plain, QString* passphrase, QString* error)
    {
        const QString shown = QDir::toNativeSeparators(path);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QCoreApplication::translate("Backup", "%1 cannot be read: %2").arg(shown, file.errorString());
            return false;
        }
        const QByteArray sealed = file.readAll();
        const int tries = passphraseDescriptor() >= 0 ? 1 : 3;
        for (int attempt = 1; attempt <= tries; ++attempt) {
            const std::optional<QString> given
                = askPassphrase(QCoreApplication::translate("Backup", "The backup %1 is encrypted.\nPassphrase:").arg(shown));
            if (!given) {
                *error = QCoreApplication::translate("Backup", "No passphrase was given for the encrypted backup %1.").arg(shown);
                return false;
            }
            SealError why = SealError::None;
            std::optional<QByteArray> contents = unseal(sealed, *given, &why);
            if (contents) {
                *plain = *contents;
                contents->fill('\0');
                *passphrase = *given;
                return true;
            }
            if (why != SealError::WrongPassphrase) {
                *error = QCoreApplication::translate("Backup", "%1 is not an Ostrel backup, or it is damaged: %2")
                             .arg(shown, sealErrorText(why, shown));
                return false;
            }
            if (attempt < tries)
                tell(QCoreApplication::translate("Backup", "The passphrase is wrong. Please try again."), PromptIcon::Exclamation);
        }
        *error = QCoreApplication::translate("Backup", "The passphrase is wrong for the encrypted backup %1.").arg(shown);
        return false;
    }

    // Where a member goes on restore.
    QString restoreTarget(const QString& member)
    {
        if (member == RecordsMember)
            return Ostrel::DataPath.isEmpty() ? programFile(RecordsMember) : Ostrel::DataPath;
        if (member == PasswordsMember)
            return Ostrel::DataPDBPath.isEmpty() ? programFile(PasswordsMember) : Ostrel::DataPDBPath;
        if (member == QLatin1String("OL.ini"))
            return settingsFile();
        return QDir(programFolder()).filePath(member);
    }

    bool isPicture(const QString& member)
    {
        return PictureSuffixes.contains(QFileInfo(member).suffix().toLower());
    }

    // The names a backup writes: the databases, the program files, and pictures (checked against the settings
    // once they are unpacked). No hidden names: those are the program's own work files.
    bool acceptedMember(const QString& member)
    {
        if (member == RecordsMember || member == PasswordsMember || ProgramFiles.contains(member)
            || isAttachmentMember(member))
            return true;
        if (!isPicture(member))
            return false;
        for (const QString& part : member.split(QLatin1Char('/')))
            if (part.startsWith(QLatin1Char('.')))
                return false;
        return true;
    }

    // Every value of the settings file, by key.
    QList<QPair<QString, QString>> settingsValues(const QString& iniPath)
    {
        QList<QPair<QString, QString>> out;
        QFile ini(iniPath);
        if (!ini.open(QIODevice::ReadOnly))
            return out;
        while (!ini.atEnd()) {
            const QString line = QString::fromUtf8(ini.readLine()).trimmed();
            const int eq = line.indexOf(QLatin1Char('='));
            if (eq <= 0 || line.startsWith(QLatin1Char('[')))
                continue;
            out.append({ line.left(eq).trimmed(), line.mid(eq + 1).trimmed() });
        }
        return out;
    }

    // The member path a settings value names: a path inside the program folder the backup was made in, or this
    // one. Empty when it names nothing inside.
    QString memberNamed(const QString& value, const QString& oldFolder)
    {
        for (const QString& folder : { oldFolder, programFolder() }) {
            if (folder.isEmpty())
                continue;
            const QString prefix = QDir::cleanPath(folder) + QLatin1Char('/');
            const QString clean = QDir::cleanPath(value);
            if (clean.startsWith(prefix)) {
                const QString rel = clean.mid(prefix.size());
                return safeMemberPath(rel) ? rel : QString();
            }
        }
        return {};
    }

    // Whether two existing paths lie on one file system, so that a rename between them works.
    bool sameDisk(const QString& a, const QString& b)
    {
        struct stat sa { };
        struct stat sb { };
        return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
            && sa.st_dev == sb.st_dev;
    }

    // The settings file as restored: its pictures found in this program folder, the databases where this
    // restore puts them (a restored file may not point the program at any other file), and the newer of the
    // two last-backup times.
    bool prepareSettings(const QString& ini, const Manifest& manifest, QString* error)
    {
        const QString oldFolder = manifest.programFolder;
        if (!oldFolder.isEmpty() && oldFolder != programFolder()) {
            QFile f(ini);
            if (!f.open(QIODevice::ReadOnly)) {
                *error = f.errorString();
                return false;
            }
            QByteArray data = f.readAll();
            f.close();
            const QByteArray from = (QStringLiteral("=") + oldFolder + QLatin1Char('/')).toUtf8();
            const QByteArray to = (QStringLiteral("=") + programFolder() + QLatin1Char('/')).toUtf8();
            if (data.contains(from) && !writeFileAtomically(ini, data.replace(from, to), error))
                return false;
        }
        const QString section = QStringLiteral("Settings");
        bool ok = WriteSetting(ini, section, QStringLiteral("DataPath"), restoreTarget(RecordsMember));
        ok = ok && WriteSetting(ini, section, QStringLiteral("DataPDBPath"), restoreTarget(PasswordsMember));
        const QDateTime restored
            = QDateTime::fromString(ReadSetting(ini, section, QStringLiteral("LastBackup"), {}), Qt::ISODate);
        const QDateTime current = lastBackupTime();
        if (current.isValid() && (!restored.isValid() || current > restored))
            ok = ok && WriteSetting(ini, section, QStringLiteral("LastBackup"), current.toString(Qt::ISODate));
        if (!ok)
            *error = QCoreApplication::translate("Backup", "%1 could not be written.").arg(QDir::toNativeSeparators(ini));
        return ok;
    }

    qint64 fileSize(const QString& path)
    {
        return path.isEmpty() ? 0 : QFileInfo(path).size();
    }

} // namespace

qint64 restoreSizeLimit()
{
    const qint64 book = fileSize(Ostrel::DataPath) + fileSize(Ostrel::DataPDBPath);
    return qMax(qint64(1024) * MiB, 20 * book);
}

bool stageArchive(const QString& archivePath, Staged* staged, QString* error)
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        if (!staged->folder.isEmpty()) {
            QDir(staged->folder).removeRecursively();
            staged->folder.clear();
        }
        return false;
    };
    *staged = Staged();
    const QString notBackup
        = QCoreApplication::translate("Backup", "%1 is not an Ostrel backup, or it is damaged").arg(QDir::toNativeSeparators(archivePath));
    // An encrypted archive is opened in memory only; it is wiped when staging ends.
    struct Wiped {
        QByteArray data;
        ~Wiped() { data.fill('\0'); }
    } unsealed;
    if (isSealedFile(archivePath)) {
        QString why;
        if (!unsealArchive(archivePath, &unsealed.data, &staged->passphrase, &why))
            return fail(why);
    }
    std::unique_ptr<archive, ArchiveReadDeleter> a(archive_read_new());
    archive_read_support_filter_all(a.get());
    archive_read_support_format_tar(a.get());
    archive_read_support_format_zip(a.get());
    const int opened = staged->passphrase.isEmpty()
        ? archive_read_open_filename(a.get(), QFile::encodeName(archivePath).constData(), 1 << 16)
        : archive_read_open_memory(a.get(), unsealed.data.constData(), size_t(unsealed.data.size()));
    if (opened != ARCHIVE_OK)
        return fail(QStringLiteral("%1: %2.").arg(notBackup, QString::fromUtf8(archive_error_string(a.get()))));

    // A folder of its own for each run, so that two runs never share one.
    QTemporaryDir dir(QDir(programFolder()).filePath(kStagingPattern));
    if (!dir.isValid())
        return fail(QCoreApplication::translate("Backup", "The program folder cannot be written: %1").arg(dir.errorString()));
    dir.setAutoRemove(false);
    staged->folder = dir.path();

    const qint64 limit = restoreSizeLimit();
    qint64 total = 0;
    const auto tooLarge = [&] {
        return fail(QCoreApplication::translate("Backup", "%1 unpacks to more than %2, far more than this book; it was not restored.")
                        .arg(QDir::toNativeSeparators(archivePath), megabytes(limit)));
    };
    QByteArray manifestData;
    QStringList members;
    archive_entry* entry = nullptr;
    int rc;
    QByteArray buf(1 << 16, Qt::Uninitialized);
    Progress shown(QStringLiteral("Restore"), false);
    shown.setStep(QCoreApplication::translate("Backup", "Reading the archive"));
    while ((rc = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK) {
        shown.setValue(int(members.size()));
        const char* utf8 = archive_entry_pathname_utf8(entry);
        QString name = utf8 ? QString::fromUtf8(utf8) : QString::fromLocal8Bit(archive_entry_pathname(entry));
        const bool isDir = archive_entry_filetype(entry) == AE_IFDIR;
        if (isDir && name.endsWith(QLatin1Char('/')))
            name.chop(1);
        if (!safeMemberPath(name))
            return fail(
                QCoreApplication::translate("Backup", "%1: the member \"%2\" points outside the program folder.").arg(notBackup, name));
        if (isDir)
            continue; // a folder comes with the pictures inside it
        if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_hardlink(entry) || archive_entry_symlink(entry))
            return fail(QCoreApplication::translate("Backup", "%1: the member \"%2\" is not a plain file.").arg(notBackup, name));
        if (members.contains(name) || (name == ManifestName && !manifestData.isEmpty()))
            return fail(QCoreApplication::translate("Backup", "%1: the member \"%2\" is there twice.").arg(notBackup, name));
        if (name != ManifestName && !acceptedMember(name))
            return fail(
                QCoreApplication::translate("Backup", "%1: the member \"%2\" is no file an Ostrel backup holds.").arg(notBackup, name));
        const qint64 size = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : 0;
        if (size < 0 || size > limit - total)
            return tooLarge();
        la_ssize_t n;
        if (name == ManifestName) {
            while ((n = archive_read_data(a.get(), buf.data(), size_t(buf.size()))) > 0) {
                manifestData.append(buf.constData(), n);
                if (manifestData.size() > MaxManifestSize)
                    return fail(QCoreApplication::translate("Backup", "%1: its manifest is larger than 1 MiB.").arg(notBackup));
            }
            if (n < 0)
                return fail(QStringLiteral("%1: %2.").arg(notBackup, QString::fromUtf8(archive_error_string(a.get()))));
            continue;
        }
        const QStorageInfo disk(staged->folder);
        if (disk.isValid() && disk.bytesAvailable() < size + FreeSpaceMargin)
            return fail(QCoreApplication::translate("Backup", "The disk is full: %1 is free on %2, and \"%3\" needs %4.")
                            .arg(megabytes(disk.bytesAvailable()), QDir::toNativeSeparators(disk.rootPath()), name,
                                 megabytes(size)));
        const QString target = QDir(staged->folder).filePath(name);
        QDir().mkpath(QFileInfo(target).absolutePath());
        SyncedFile out;
        if (!out.create(target))
            return fail(QCoreApplication::translate("Backup", "The restore could not be prepared: %1.").arg(out.errorString()));
        while ((n = archive_read_data(a.get(), buf.data(), size_t(buf.size()))) > 0) {
            total += n;
            if (total > limit)
                return tooLarge();
            if (!out.write(buf.constData(), n))
                return fail(QCoreApplication::translate("Backup", "The restore could not be prepared: %1.").arg(out.errorString()));
        }
        if (n < 0)
            return fail(QStringLiteral("%1: %2.").arg(notBackup, QString::fromUtf8(archive_error_string(a.get()))));
        if (!out.finish())
            return fail(QCoreApplication::translate("Backup", "The restore could not be prepared: %1.").arg(out.errorString()));
        members << name;
    }
    if (rc != ARCHIVE_EOF)
        return fail(QStringLiteral("%1: %2.").arg(notBackup, QString::fromUtf8(archive_error_string(a.get()))));
    if (manifestData.isEmpty() || !parseManifest(manifestData, &staged->manifest))
        return fail(QCoreApplication::translate("Backup", "%1: it holds no manifest.").arg(notBackup));

    // Every member is listed and whole, and nothing listed is missing.
    for (const QString& m : members) {
        const QString expected = staged->manifest.sha256.value(m);
        if (expected.isEmpty())
            return fail(QCoreApplication::translate("Backup", "%1: \"%2\" is not in its manifest.").arg(notBackup, m));
        if (sha256Of(QDir(staged->folder).filePath(m)) != expected)
            return fail(QCoreApplication::translate("Backup", "%1: \"%2\" has been changed since the backup was made.").arg(notBackup, m));
        // A plain attachment is named by its own hash as well.
        if (isAttachmentMember(m) && expected != QFileInfo(m).fileName()
            && !isSealedFile(QDir(staged->folder).filePath(m)))
            return fail(QCoreApplication::translate("Backup", "%1: the attachment \"%2\" does not hold what its name says.").arg(notBackup, m));
    }
    for (auto it = staged->manifest.sha256.cbegin(); it != staged->manifest.sha256.cend(); ++it)
        if (!members.contains(it.key()))
            return fail(QCoreApplication::translate("Backup", "%1: \"%2\" is missing.").arg(notBackup, it.key()));
    if (!members.contains(RecordsMember))
        return fail(QCoreApplication::translate("Backup", "%1: it holds no records database.").arg(notBackup));

    // A picture comes back only when the restored settings name it.
    QSet<QString> named;
    for (const auto& kv : settingsValues(QDir(staged->folder).filePath(QStringLiteral("OL.ini"))))
        if (const QString rel = memberNamed(kv.second, staged->manifest.programFolder); !rel.isEmpty())
            named.insert(rel);
    for (const QString& m : members)
        if (isPicture(m) && !named.contains(m))
            return fail(QCoreApplication::translate("Backup", "%1: the picture \"%2\" is not one its settings name.").arg(notBackup, m));

    // The databases must be whole and not from a newer program.
    QString err;
    for (const QString& db : { RecordsMember, PasswordsMember }) {
        if (!members.contains(db))
            continue;
        const QString file = QDir(staged->folder).filePath(db);
        int version = -1;
        if (isSealedFile(file)) {
            // A sealed member is checked in memory, with the archive's passphrase.
            std::optional<QByteArray> image = staged->passphrase.isEmpty()
                ? std::nullopt
                : readSealedFile(file, staged->passphrase);
            if (!image)
                return fail(QCoreApplication::translate("Backup", "%1: its %2 is encrypted with another passphrase.").arg(notBackup, db));
            version = checkedImageVersion(*image, db, &err);
            image->fill('\0');
        } else {
            version = checkedDatabaseVersion(file, &err);
        }
        if (version < 0)
            return fail(QStringLiteral("%1: %2").arg(notBackup, err));
        if (version > Ostrel::CurrentSchemaVersion)
            return fail(QCoreApplication::translate("Backup", "%1 was made by a newer Ostrel (database version %2); this program reads up "
                                       "to version %3.")
                            .arg(QDir::toNativeSeparators(archivePath))
                            .arg(version)
                            .arg(Ostrel::CurrentSchemaVersion));
    }
    // The folders of the staged files reach the disk too.
    QDirIterator folders(staged->folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (folders.hasNext())
        syncPath(folders.next());
    syncPath(staged->folder);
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
    lines << QCoreApplication::translate("Backup", "Backup made %1 by Ostrel %2 (database version %3).")
                 .arg(QLocale().toString(staged.manifest.time.toLocalTime(), QLocale::LongFormat),
                      staged.manifest.programVersion)
                 .arg(staged.manifest.databaseVersion);
    lines << QCoreApplication::translate("Backup", "It holds: %1.").arg(staged.members.join(QStringLiteral(", ")));
    if (!staged.passphrase.isEmpty())
        lines << QCoreApplication::translate("Backup", "The archive is encrypted: the book comes back encrypted, with the passphrase it had "
                                "when the backup was made.");
    return lines.join(QLatin1Char('\n'));
}

bool restoreStaged(const Staged& staged, QStringList* movedAside, QString* error)
{
    Plan plan;
    plan.folders << staged.folder;
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        removeFolders(plan.folders.mid(1)); // the caller discards its own staging folder
        return false;
    };
    Progress shown(QStringLiteral("Restore"), false);
    shown.setStep(QCoreApplication::translate("Backup", "Preparing the files"), int(staged.members.size()));
    QString err;
    if (staged.members.contains(QStringLiteral("OL.ini"))
        && !prepareSettings(QDir(staged.folder).filePath(QStringLiteral("OL.ini")), staged.manifest, &err))
        return fail(QCoreApplication::translate("Backup", "The restore could not be prepared: %1").arg(err));

    // Each new file waits, complete and synced, on the disk of the file it replaces, so that putting it in
    // place is a rename.
    const QString suffix = QStringLiteral(".before-restore-%1").arg(stamp());
    QMap<QString, QString> folderStaging; // target folder -> staging folder on that disk
    int done = 0;
    for (const QString& m : staged.members) {
        shown.setValue(done++);
        Step s;
        s.target = restoreTarget(m);
        s.staged = QDir(staged.folder).filePath(m);
        const QString targetFolder = QFileInfo(s.target).absolutePath();
        if (!QDir().mkpath(targetFolder))
            return fail(QCoreApplication::translate("Backup", "The folder %1 cannot be made.").arg(QDir::toNativeSeparators(targetFolder)));
        if (!sameDisk(targetFolder, staged.folder)) {
            QString& folder = folderStaging[targetFolder];
            if (folder.isEmpty()) {
                QTemporaryDir dir(QDir(targetFolder).filePath(kStagingPattern));
                if (!dir.isValid())
                    return fail(QCoreApplication::translate("Backup", "The restore could not be prepared: %1: %2")
                                    .arg(QDir::toNativeSeparators(targetFolder), dir.errorString()));
                dir.setAutoRemove(false);
                folder = dir.path();
                plan.folders << folder;
            }
            const qint64 size = QFileInfo(s.staged).size();
            const QStorageInfo disk(folder);
            if (disk.isValid() && disk.bytesAvailable() < size + FreeSpaceMargin)
                return fail(QCoreApplication::translate("Backup", "The disk is full: %1 is free on %2, and %3 needs %4.")
                                .arg(megabytes(disk.bytesAvailable()), QDir::toNativeSeparators(disk.rootPath()), m,
                                     megabytes(size)));
            const QString copy = QDir(folder).filePath(m);
            if (!copySynced(s.staged, copy, &err))
                return fail(QCoreApplication::translate("Backup", "The restore could not be prepared: %1.").arg(err));
            syncPath(folder);
            s.staged = copy;
        }
        s.sha256 = sha256Of(s.staged);
        if (exists(s.target))
            s.aside = asideName(s.target, suffix);
        for (const QString& side : kSideFiles)
            if (exists(s.target + side))
                s.sides << side;
        if (s.aside.isEmpty() && !s.sides.isEmpty())
            s.aside = asideName(s.target, suffix); // side files of a database that is gone
        plan.steps << s;
    }

    // An encrypted book open in memory is written and let go first: nothing of it may be written over the files
    // the restore puts in place. A failure that puts everything back opens it again.
    const QString openPassphrase
        = SealedBook::forPath(Ostrel::DataPath) ? SealedBook::forPath(Ostrel::DataPath)->passphrase() : QString();
    SealedBook::closeAll();
    const auto reopen = [&] {
        if (!openPassphrase.isEmpty() && SealedBook::open(Ostrel::DataPath, openPassphrase))
            BookSecurity::openCompanions(Ostrel::DataPath);
    };
    // The journal names every step before the first rename; from here a kill is finished or undone at the
    // next start.
    if (!writeJournal(plan, &err)) {
        reopen();
        return fail(QCoreApplication::translate("Backup", "The restore could not be started: %1").arg(err));
    }
    if (stopAfter(0))
        return fail(QCoreApplication::translate("Backup", "The restore was stopped."));
    shown.setStep(QCoreApplication::translate("Backup", "Putting the files in place"));
    int stepNumber = 0;
    if (!rollForward(plan, &err, &stepNumber)) {
        if (err.isEmpty()) { // stopped as by a kill: everything stays for the next start
            if (error)
                *error = QCoreApplication::translate("Backup", "The restore was stopped.");
            return false;
        }
        const bool undone = rollBack(plan);
        if (undone) {
            removeJournal();
            reopen();
        }
        removeFolders(plan.folders.mid(1));
        if (error)
            *error = undone
                ? QCoreApplication::translate("Backup", "%1\n\nThe files already moved were put back; nothing was changed.").arg(err)
                : QCoreApplication::translate("Backup", "%1\n\nThe restore will be finished or undone at the next start.").arg(err);
        return false;
    }
    removeJournal();
    removeFolders(plan.folders);
    // The restored book, when sealed, opens with the archive's passphrase without asking again.
    if (!staged.passphrase.isEmpty())
        offerPassphrase(staged.passphrase);
    if (movedAside)
        for (const Step& s : plan.steps)
            if (!s.aside.isEmpty() && exists(s.aside))
                *movedAside << s.aside;
    return true;
}

} // namespace Backup
