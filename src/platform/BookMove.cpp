// SPDX-License-Identifier: GPL-3.0-or-later
#include "BookMove.h"

#include "Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The records database: bookFileNames lists it last, and moveBook acts only when it is in `from`
// and not yet in `to`.
const QString RecordsFile = QStringLiteral("OSTREL.MDB");

// Files that cannot be opened or that differ in size count as different; two empty files count as
// the same, since the loop never runs.
bool sameBytes(const QString& a, const QString& b)
{
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        const QByteArray x = fa.read(1 << 16);
        // Reads 64 KiB of `a` at a time and compares it with as many bytes of `b`; an empty read
        // before the end of `a` also counts as a difference.
        if (x.isEmpty() || x != fb.read(x.size()))
            return false;
    }
    return true;
}

// Copies one file, checks the copy against the original and removes the original.
bool copyThenRemove(const QString& source, const QString& target, QString* error)
{
    if (!copyFileAtomically(source, target, error))
        return false;
    // The copy is checked before the original goes, so a wrong copy is deleted and the original is
    // kept.
    if (!sameBytes(source, target)) {
        QFile::remove(target);
        *error = QCoreApplication::translate("BookMove", "the copy of %1 differs from it").arg(source);
        return false;
    }
    return QFile::remove(source);
}

// Moves a file or a folder of files: one rename when that can be done, else file by file.
bool moveEntry(const QString& source, const QString& target, QString* error)
{
    if (::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0) {
        syncPath(QFileInfo(target).absolutePath());
        return true;
    }
    // EXDEV means the two paths are on different file systems, and only then does the move fall
    // back to copying; any other failure is reported in the system's words.
    if (errno != EXDEV) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (!QFileInfo(source).isDir())
        return copyThenRemove(source, target, error);
    if (!makePrivateFolder(target))
        return false;
    // Only files are listed, hidden ones included, so a subfolder is made in `target` only when it
    // holds a file.
    QDirIterator it(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString to = target + QLatin1Char('/') + QDir(source).relativeFilePath(file);
        if (!makePrivateFolder(QFileInfo(to).absolutePath()) || !copyThenRemove(file, to, error))
            return false;
    }
    // Each file has already been removed after its check, so by now only the source's folders are
    // left to delete.
    return QDir(source).removeRecursively();
}

} // namespace

// OL.ini names the databases and pictures with full paths: those into the old folder now point into the new.
void rewriteSettingsPaths(const QString& ini, const QString& from, const QString& to)
{
    QFile f(ini);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QByteArray text = f.readAll();
    f.close();
    // The match includes the '=' and the trailing '/', so only values that begin with the old
    // folder change: with `from` "/a/b", "Pictures=/a/b/Pictures" is rewritten but "/a/bc" is not.
    const QByteArray old = '=' + QFile::encodeName(from) + '/';
    // With nothing to change the file is not written again, so a second call leaves it as it is.
    if (!text.contains(old))
        return;
    text.replace(old, '=' + QFile::encodeName(to) + '/');
    writeFileAtomically(ini, text);
}

bool copyFolderVerified(const QString& from, const QString& to, QString* error)
{
    if (!makePrivateFolder(to)) {
        *error = QCoreApplication::translate("BookMove", "%1 cannot be made").arg(to);
        return false;
    }
    // Folders are listed too, unlike moveEntry, so empty subfolders are made in `to` as well.
    QDirIterator it(from, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(entry);
        // A link to a folder is not made as a folder; it goes through the file copy below.
        if (it.fileInfo().isDir() && !it.fileInfo().isSymLink()) {
            if (!makePrivateFolder(target)) {
                *error = QCoreApplication::translate("BookMove", "%1 cannot be made").arg(target);
                return false;
            }
            continue;
        }
        // The original's mode when fileMode can read it (a value of zero or more), else
        // PrivateFileMode.
        if (!copyFileAtomically(entry, target, error, fileMode(entry) >= 0 ? fileMode(entry) : PrivateFileMode))
            return false;
        // A copy that differs is left in `to`; `from` is never touched.
        if (!sameBytes(entry, target)) {
            *error = QCoreApplication::translate("BookMove", "the copy of %1 differs from it").arg(entry);
            return false;
        }
    }
    syncPath(to);
    return true;
}

QStringList bookFileNames()
{
    QStringList names;
    for (const char* name : {"OL.ini", "OLP.MDB", "info2.txt", "Jotter.txt", "hints.txt", "DBERROR.LOG", "CALENDAR.HTML",
                             "OSTREL.BAK", "OLP.BAK", "Pictures"})
        names << QString::fromLatin1(name);
    // The journal, WAL and shared-memory files of both databases are listed, so they move with
    // their database.
    for (const char* side : {"-journal", "-wal", "-shm"})
        names << QStringLiteral("OLP.MDB") + QLatin1String(side) << RecordsFile + QLatin1String(side);
    names << RecordsFile;
    return names;
}

BookMove moveBook(const QString& from, const QString& to, const QString& settingsTarget)
{
    BookMove result;
    // With no book in `from`, or a book already in `to`, the result has nothing moved and no
    // error.
    if (!QFileInfo(from + QLatin1Char('/') + RecordsFile).isFile() || QFileInfo::exists(to + QLatin1Char('/') + RecordsFile))
        return result;
    if (!makePrivateFolder(to)) {
        result.error = QCoreApplication::translate("BookMove", "%1 cannot be made").arg(to);
        return result;
    }
    // A copy still running on either folder keeps its files where they are.
    QLockFile oldLock(from + QStringLiteral("/ostrel.lock"));
    QLockFile newLock(to + QStringLiteral("/ostrel.lock"));
    // tryLock(0) does not wait; both locks stay held until the function returns and the QLockFile
    // objects release them.
    if (!oldLock.tryLock(0) || !newLock.tryLock(0)) {
        result.error = QCoreApplication::translate("BookMove", "Ostrel is running on it");
        return result;
    }
    for (const QString& name : bookFileNames()) {
        const QString source = from + QLatin1Char('/') + name;
        const bool settings = name == QLatin1String("OL.ini");
        // Only OL.ini can go to a target outside `to`.
        const QString target = settings && !settingsTarget.isEmpty() ? settingsTarget : to + QLatin1Char('/') + name;
        if (!QFileInfo::exists(source))
            continue;
        // A name whose target exists is listed in `left` and its source stays where it is.
        if (QFileInfo::exists(target)) {
            result.left << name;
            continue;
        }
        QString error;
        if (!moveEntry(source, target, &error)) {
            // The move stops at the first failure; entries already moved stay moved and remain
            // listed in `moved`.
            result.error = QStringLiteral("%1: %2").arg(name, error);
            return result;
        }
        result.moved << name;
        // The paths are rewritten in OL.ini at its new place, right after it lands.
        if (settings)
            rewriteSettingsPaths(target, from, to);
    }
    return result;
}
