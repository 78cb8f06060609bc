// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files.h"

#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Opened read-only, which also works on a folder, so one call makes a file's data or a folder's
// entries (a rename in it) durable; false when the path cannot be opened or fsync fails.
bool syncPath(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

void startWriteback(int fd)
{
    // Offset 0 and length 0 cover the whole file; the writeback is started without waiting and its
    // result ignored. A negative descriptor is skipped.
    if (fd >= 0)
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

void startWriteback(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    startWriteback(fd);
    ::close(fd);
}

static void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// From here on every file this process creates loses its group and other bits: an open asking 0666
// gives 0600, a mkdir asking 0777 gives 0700.
void usePrivateFileModes()
{
    ::umask(077);
}

bool makePrivateFolder(const QString& path)
{
    // Made absolute and cleaned so that walking upward with QFileInfo::path ends at "/".
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(clean).isDir())
        return true;
    // The missing folders from the top down, each made 0700 whatever the umask.
    QStringList missing;
    // Collects each path that does not exist yet, prepending so the outermost is made first:
    // "/a/b/c" with only "/a" present gives "/a/b", then "/a/b/c".
    for (QString p = clean; !QFileInfo::exists(p) && p != QLatin1String("/"); p = QFileInfo(p).path())
        missing.prepend(p);
    for (const QString& p : missing) {
        const QByteArray name = QFile::encodeName(p);
        // EEXIST is accepted, as another process may make the folder between the check and mkdir;
        // the chmod after it sets 0700 in full, since mkdir's mode is cut by the umask.
        if (::mkdir(name.constData(), PrivateFolderMode) != 0 && errno != EEXIST)
            return false;
        ::chmod(name.constData(), PrivateFolderMode);
    }
    // Success is judged by what is there at the end, so a path taken by a file gives false.
    return QFileInfo(clean).isDir();
}

bool makeOpenFilePrivate(int fd)
{
    return ::fchmod(fd, PrivateFileMode) == 0;
}

bool openToOthers(const QString& path)
{
    const int mode = fileMode(path);
    // An unreadable path (-1) counts as not open; 077 masks the group and other bits, so 0640
    // gives true and 0600 false.
    return mode >= 0 && (mode & 077) != 0;
}

// A file QSaveFile is about to create gets the umask's mode: it is made 0600 before any byte goes in.
static bool makeNewFilePrivate(QSaveFile& file, bool existed, QString* error)
{
    // An existing target is left alone; on a failed fchmod the temporary file is discarded, so no
    // file with the umask's mode ever appears.
    if (existed || ::fchmod(file.handle(), PrivateFileMode) == 0)
        return true;
    setError(error, QString::fromLocal8Bit(std::strerror(errno)));
    file.cancelWriting();
    return false;
}

bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error)
{
    // Read before open, because makeNewFilePrivate must know whether the target is new.
    const bool existed = QFileInfo::exists(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, file.errorString());
        return false;
    }
    if (!makeNewFilePrivate(file, existed, error))
        return false;
    // A short write is a failure; cancelWriting makes QSaveFile discard the temporary file, so the
    // old file stays.
    if (file.write(data) != data.size()) {
        setError(error, file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    // Syncs the folder so the renamed entry made by commit is durable; its result is not checked.
    syncPath(QFileInfo(path).absolutePath());
    return true;
}

int fileMode(const QString& path)
{
    // Follows symlinks; only the permission, setuid, setgid and sticky bits (07777) are kept, the
    // file type bits dropped.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

bool copyFileAtomically(const QString& source, const QString& target, QString* error, int mode)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        setError(error, in.errorString());
        return false;
    }
    const bool existed = QFileInfo::exists(target);
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        setError(error, out.errorString());
        return false;
    }
    // An explicit mode is set on the temporary file before any byte, even when the target already
    // exists; -1 falls back to the new-file rule below.
    if (mode >= 0 && ::fchmod(out.handle(), mode_t(mode)) != 0) {
        setError(error, QString::fromLocal8Bit(std::strerror(errno)));
        out.cancelWriting();
        return false;
    }
    if (mode < 0 && !makeNewFilePrivate(out, existed, error))
        return false;
    // Read in 64 KiB chunks until read returns 0 at end of file; a negative count is a read error.
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) {
            setError(error, in.errorString());
            out.cancelWriting();
            return false;
        }
        if (n == 0)
            break;
        if (out.write(buffer, n) != n) {
            setError(error, out.errorString());
            out.cancelWriting();
            return false;
        }
    }
    // QSaveFile flushes and fsyncs the temporary file before renaming it.
    if (!out.commit()) {
        setError(error, out.errorString());
        return false;
    }
    syncPath(QFileInfo(target).absolutePath());
    return true;
}

bool renameOver(const QString& from, const QString& to, QString* error)
{
    // The source is synced first so its contents are on disk before the rename makes them visible
    // under `to`.
    syncPath(from);
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        setError(error, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    syncPath(QFileInfo(to).absolutePath());
    return true;
}

QString WorkFolder::lockFileIn(const QString& folder)
{
    return folder + QStringLiteral("/.held");
}

// The XXXXXX is filled in by QTemporaryDir; the folder lies in the program folder, so
// setProgramFolder must have been called first.
WorkFolder::WorkFolder()
    : m_dir(programFile(QStringLiteral(".ostrel-work-XXXXXX")))
{
    if (!m_dir.isValid())
        return;
    auto lock = std::make_unique<QLockFile>(lockFileIn(m_dir.path()));
    // A stale time of 0 keeps the lock from ever being taken as stale, so only a lock whose holder
    // is gone can be broken.
    lock->setStaleLockTime(0);
    // tryLock(0) returns at once; when it fails m_lock stays null and isValid reports false.
    if (lock->tryLock(0))
        m_lock = std::move(lock);
}
