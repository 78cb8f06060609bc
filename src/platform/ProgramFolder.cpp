// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramFolder.h"

#include "BookMove.h"
#include "Files.h"
#include "Prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <QLockFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Process-wide state set by setProgramFolder and read by programFolder and programFile; until it
// is set, programFile("x") gives "/x".
QString g_programFolder;
// Reset to the program folder's settings file by every setProgramFolder; setSettingsFile must come
// after it to point elsewhere.
QString g_settingsFile;

const QString SettingsName = QStringLiteral("OL.ini");
// In a data folder whose move from the old folder is not finished yet; holds the old folder's path.
const QString MoveMarker = QStringLiteral(".moved-from");
// In the settings folder once the user has heard that the old folder was left where it is.
const QString KeptNote = QStringLiteral(".old-folder-kept");

// For tests of a move cut short: OSTREL_FOLDER_MOVE_STOP_AT names the step after which the process ends at once.
void stopAt(const char* step)
{
    // Read once (static) and then compared with each step name; _exit skips destructors and exit
    // handlers, so the folders stay exactly as that step left them.
    static const QByteArray wanted = qgetenv("OSTREL_FOLDER_MOVE_STOP_AT");
    if (!wanted.isEmpty() && wanted == step)
        ::_exit(9);
}

QString parentOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

bool emptyOrMissing(const QString& folder)
{
    const QFileInfo info(folder);
    // A dangling symlink does not exist, but it is not missing either, so it does not count as
    // empty.
    if (!info.exists() && !info.isSymLink())
        return true;
    // A symlink to an empty folder is refused too; hidden and system entries count as contents.
    return info.isDir() && !info.isSymLink()
        && QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool renamePath(const QString& from, const QString& to, QString* error)
{
    // rename is called directly so that errno is left for the caller: moveOldFolder tests it for
    // EXDEV.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

QByteArray contents(const QString& path, bool* ok)
{
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    // *ok is false on failure and the result empty, so callers can tell an unreadable file from an
    // empty one.
    return *ok ? f.readAll() : QByteArray();
}

// Where a copy across file systems is made before it takes the data folder's name, and where the old folder
// waits, once copied, until the copy has its place.
QString copyingFolder(const QString& dataFolder)
{
    // A hidden sibling of the data folder, on its file system so the final rename works:
    // "/h/.local/share/ostrel" gives "/h/.local/share/.ostrel.moving".
    return parentOf(dataFolder) + QStringLiteral("/.") + QFileInfo(dataFolder).fileName() + QStringLiteral(".moving");
}
QString copiedFolder(const QString& oldFolder)
{
    // The same shape beside the old folder: "/d/Ostrel/Ostrel" gives "/d/Ostrel/.Ostrel.moved".
    return parentOf(oldFolder) + QStringLiteral("/.") + QFileInfo(oldFolder).fileName() + QStringLiteral(".moved");
}

// A copy across file systems that a killed process left: one whose original is still in place is begun
// again; a finished one whose original was already set aside takes its place.
void takeUpCopy(const QString& oldFolder, const QString& dataFolder)
{
    const QString copying = copyingFolder(dataFolder);
    const QString copied = copiedFolder(oldFolder);
    // With the old folder still in place the copy may be incomplete, so it is thrown away and the
    // move starts over; with the old folder already set aside the copy was verified, so it takes
    // the data folder's place if that is free.
    if (QFileInfo(copying).isDir()) {
        if (QFileInfo::exists(oldFolder))
            QDir(copying).removeRecursively();
        else if (QFileInfo(copied).isDir() && emptyOrMissing(dataFolder) && renamePath(copying, dataFolder, nullptr))
            syncPath(parentOf(dataFolder));
    }
    // The data folder holding the move marker and no copying folder left means the copy is in
    // place, so the set-aside original is no longer needed.
    if (QFileInfo(copied).isDir() && !QFileInfo::exists(copying)
        && QFileInfo::exists(dataFolder + QLatin1Char('/') + MoveMarker))
        QDir(copied).removeRecursively();
}

// Gives the old folder the data folder's place: one rename, else (across file systems) a checked copy that
// takes the place only once complete, the old folder being removed last.
bool moveOldFolder(const QString& oldFolder, const QString& dataFolder, bool renameAllowed, QString* error)
{
    // With renameAllowed false the copy path is taken even on one file system.
    if (renameAllowed) {
        if (renamePath(oldFolder, dataFolder, error)) {
            syncPath(parentOf(dataFolder));
            syncPath(parentOf(oldFolder));
            stopAt("renamed");
            return true;
        }
        // Only a cross-device failure falls through to copying; any other rename error ends the
        // move with errno's text in `error`.
        if (errno != EXDEV)
            return false;
    }
    const QString copying = copyingFolder(dataFolder);
    const QString copied = copiedFolder(oldFolder);
    // A copying folder left by an earlier try is cleared before copying starts.
    QDir(copying).removeRecursively();
    if (!copyFolderVerified(oldFolder, copying, error)) {
        QDir(copying).removeRecursively();
        return false;
    }
    syncPath(parentOf(copying));
    stopAt("copied");
    // The order keeps one complete book under a known name at every stop: copy verified and
    // synced, then the original set aside, then the copy renamed into place, which takeUpCopy can
    // resume from any of these.
    if (!renamePath(oldFolder, copied, error)) {
        QDir(copying).removeRecursively();
        return false;
    }
    syncPath(parentOf(oldFolder));
    stopAt("set-aside");
    // If the old folder cannot be put back, the copy is kept, and takeUpCopy places it at the next
    // start.
    if (!renamePath(copying, dataFolder, error)) {
        // The old folder goes back to its place, as if nothing had been tried.
        if (renamePath(copied, oldFolder, nullptr))
            QDir(copying).removeRecursively();
        return false;
    }
    syncPath(parentOf(dataFolder));
    stopAt("placed");
    // Removed only after the copy is placed and its folder synced; the result is not checked.
    QDir(copied).removeRecursively();
    return true;
}

// A book left beside the executable by an older version goes to the data folder, and the user hears of it.
void takeInBookBesideExecutable(const QString& exeFolder, const QString& dataFolder, const QString& settings)
{
    const BookMove move = moveBook(exeFolder, dataFolder, settings);
    // Nothing moved and no error means there was no book beside the executable, so nothing is
    // said.
    if (move.moved.isEmpty() && move.error.isEmpty())
        return;
    QString text;
    if (!move.moved.isEmpty())
        text = QCoreApplication::translate("ProgramFolder", "Ostrel now keeps your book in your own data folder, where rebuilding or removing the "
                              "program cannot touch it:\n%1\n\nMoved there from %2:\n%3")
                   .arg(QDir::toNativeSeparators(dataFolder), QDir::toNativeSeparators(exeFolder),
                        move.moved.join(QStringLiteral(", ")));
    // Files whose names the data folder already has stay beside the executable and are listed
    // here.
    if (!move.left.isEmpty())
        text += QCoreApplication::translate("ProgramFolder", "\n\nLeft where they were (the data folder has files of these names already): %1")
                    .arg(move.left.join(QStringLiteral(", ")));
    if (!move.error.isEmpty())
        text += QCoreApplication::translate("ProgramFolder", "%1Your book beside the program in %2 could not be moved (%3); nothing was lost. To "
                               "keep using it there, create a file named \"portable\" beside the program.")
                    .arg(text.isEmpty() ? QString() : QStringLiteral("\n\n"), QDir::toNativeSeparators(exeFolder),
                         move.error);
    // An error makes the notice a warning; otherwise it is information only.
    tell(text, move.error.isEmpty() ? PromptIcon::Information : PromptIcon::Exclamation);
}
} // namespace

bool takeHomeOption(const QStringList& arguments, int& i, QString* home, QString* error)
{
    const QString& a = arguments.at(i);
    QString value;
    if (a == QLatin1String("--home")) {
        // "--home" followed by nothing or by another option leaves the value empty and sets the
        // error; i moves past the value only when one is taken, so the caller's loop skips it.
        if (i + 1 < arguments.size() && !arguments.at(i + 1).startsWith(QLatin1String("--")))
            value = arguments.at(++i);
    } else if (a.startsWith(QLatin1String("--home="))) {
        // Seven characters is the length of "--home="; "--home=" alone gives an empty value and so
        // the error.
        value = a.mid(7);
    } else {
        // False means this argument is not the option and i is unchanged; true means it was taken,
        // even with an error.
        return false;
    }
    if (value.isEmpty())
        *error = QStringLiteral("--home needs a folder");
    else
        *home = value;
    return true;
}

QString homeArgument(const QStringList& arguments)
{
    QString home;
    QString error;
    // Starts at 1 to skip the program's name; errors are ignored here, and a later --home replaces
    // an earlier one.
    for (int i = 1; i < arguments.size(); ++i)
        takeHomeOption(arguments, i, &home, &error);
    return home;
}

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/ostrel");
}

QString userSettingsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/ostrel");
}

QString oldUserDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Ostrel/Ostrel");
}

QString settleUserFolders(const QString& oldFolder, const QString& dataFolder, const QString& settingsFolder,
                          bool renameAllowed)
{
    // Made first, so the kept-folder note and the settings file can be written into it.
    makePrivateFolder(settingsFolder);
    const QString settings = settingsFolder + QLatin1Char('/') + SettingsName;
    // A cross-file-system move cut short is taken up before any check below, as it may rename the
    // folders those checks look at.
    takeUpCopy(oldFolder, dataFolder);

    // An old folder with nothing in it has nothing to move.
    if (QFileInfo(oldFolder).isDir() && emptyOrMissing(oldFolder) && QDir().rmdir(oldFolder))
        QDir().rmdir(parentOf(oldFolder));
    // An empty old folder was removed just above, along with its parent when that was left empty,
    // so a folder still here holds something.
    if (QFileInfo(oldFolder).isDir()) {
        // Moving would leave two settings files: one already in the settings folder and one
        // arriving with the data.
        const bool settingsClash
            = QFileInfo::exists(settings) && QFileInfo::exists(oldFolder + QLatin1Char('/') + SettingsName);
        // The old folder is never merged into a data folder that holds files; the note, holding
        // the old path, makes the user hear of this once only.
        if (!emptyOrMissing(dataFolder) || settingsClash) {
            const QString note = settingsFolder + QLatin1Char('/') + KeptNote;
            if (!QFileInfo::exists(note)) {
                tell(QCoreApplication::translate("ProgramFolder", "Ostrel found the folder an older version kept your book in:\n%1\n\nIt was left "
                                    "as it is, because Ostrel's folders hold files already:\n%2\n%3\n\nTo use the old "
                                    "book, move its files there yourself while Ostrel is closed.")
                         .arg(QDir::toNativeSeparators(oldFolder), QDir::toNativeSeparators(dataFolder),
                              QDir::toNativeSeparators(settings)),
                     PromptIcon::Exclamation);
                writeFileAtomically(note, QFile::encodeName(oldFolder) + '\n');
            }
        } else {
            {
                // A nested scope, so the lock is released before the folder moves; a copy running
                // on the old folder holds this lock, so tryLock(0) fails at once.
                QLockFile running(oldFolder + QStringLiteral("/ostrel.lock"));
                if (!running.tryLock(0)) {
                    tell(QCoreApplication::translate("ProgramFolder", "Another copy of Ostrel is still running on your book in %1. Ostrel uses it "
                                        "there this time and moves it to %2 at a later start.")
                             .arg(QDir::toNativeSeparators(oldFolder), QDir::toNativeSeparators(dataFolder)),
                         PromptIcon::Exclamation);
                    return oldFolder;
                }
            }
            QString error;
            // The marker is written inside the old folder so that it travels with the data; in the
            // data folder it marks a move whose settings and notice are still to come, and holds
            // the old path.
            bool moved
                = writeFileAtomically(oldFolder + QLatin1Char('/') + MoveMarker, QFile::encodeName(oldFolder), &error);
            if (moved) {
                stopAt("marked");
                moved = moveOldFolder(oldFolder, dataFolder, renameAllowed, &error);
            }
            if (!moved) {
                // The marker goes so the old folder does not look half-moved; the book is used in
                // place and the move is tried again at the next start.
                QFile::remove(oldFolder + QLatin1Char('/') + MoveMarker);
                tell(QCoreApplication::translate("ProgramFolder", "Your book in %1 could not be moved to %2 (%3); nothing was lost. Ostrel uses it "
                                    "where it is this time.")
                         .arg(QDir::toNativeSeparators(oldFolder), QDir::toNativeSeparators(dataFolder), error),
                     PromptIcon::Exclamation);
                return oldFolder;
            }
        }
    }

    // The settings follow the data into the settings folder: written there whole first, the data copy removed after.
    const QString marker = dataFolder + QLatin1Char('/') + MoveMarker;
    const QString dataSettings = dataFolder + QLatin1Char('/') + SettingsName;
    // Settings and data in one folder (both XDG folders set alike): the settings are where they belong already.
    const bool oneFolder = QFileInfo(dataFolder).canonicalFilePath() == QFileInfo(settingsFolder).canonicalFilePath();
    if (oneFolder) {
        bool ok = false;
        // With one folder the settings file stays where it is; only its paths are rewritten from
        // the old folder to the data folder.
        const QString from = QFile::decodeName(contents(marker, &ok).trimmed());
        if (ok && !from.isEmpty() && QFileInfo::exists(dataSettings))
            rewriteSettingsPaths(dataSettings, from, dataFolder);
    } else if (QFileInfo::exists(dataSettings)) {
        bool ok = false;
        const QString from = QFile::decodeName(contents(marker, &ok).trimmed());
        if (ok && !from.isEmpty()) {
            rewriteSettingsPaths(dataSettings, from, dataFolder);
            stopAt("rewritten");
        }
        // Copied with mode 0600 only when the settings folder has no settings file yet; an
        // existing one is never overwritten.
        if (!QFileInfo::exists(settings) && copyFileAtomically(dataSettings, settings, nullptr, PrivateFileMode))
            stopAt("settings-written");
        bool readData = false;
        bool readSettings = false;
        // The data folder's copy is removed only when both files were read and are equal byte for
        // byte, so an interrupted copy leaves the original.
        if (contents(dataSettings, &readData) == contents(settings, &readSettings) && readData && readSettings) {
            QFile::remove(dataSettings);
            syncPath(dataFolder);
            stopAt("settings-removed");
        }
    }
    // The user is told before the marker is removed, so a crash in between repeats the notice at
    // the next start rather than losing it.
    if (QFileInfo::exists(marker)) {
        bool ok = false;
        const QString from = QFile::decodeName(contents(marker, &ok).trimmed());
        // Removes the old folder's parent when it is empty ("/d/Ostrel" after "/d/Ostrel/Ostrel"
        // moved); rmdir fails without harm otherwise.
        QDir().rmdir(parentOf(from.isEmpty() ? oldFolder : from));
        stopAt("parent-removed");
        tell(QCoreApplication::translate("ProgramFolder", "Ostrel now keeps your book in %1 and its settings in %2. They were moved there from %3.")
                 .arg(QDir::toNativeSeparators(dataFolder), QDir::toNativeSeparators(settings),
                      QDir::toNativeSeparators(from.isEmpty() ? oldFolder : from)));
        stopAt("told");
        QFile::remove(marker);
        syncPath(dataFolder);
    }
    // Also the result when there was no old folder at all.
    return dataFolder;
}

QString resolveProgramFolder(const QStringList& arguments)
{
    // Precedence: --home, then OSTREL_HOME, then a portable marker beside the executable, then the
    // user's data folder; the executable's folder is known only once a QCoreApplication exists.
    QString folder = homeArgument(arguments);
    if (folder.isEmpty())
        folder = qEnvironmentVariable("OSTREL_HOME");
    QString exeFolder;
    if (folder.isEmpty() && QCoreApplication::instance()) {
        exeFolder = QCoreApplication::applicationDirPath();
        if (QFileInfo::exists(exeFolder + QLatin1Char('/') + QLatin1String(PortableMarker)))
            folder = exeFolder;
    }
    QString settings;
    if (folder.isEmpty()) {
        const QString data = userDataFolder();
        const QString settingsFolder = userSettingsFolder();
        folder = settleUserFolders(oldUserDataFolder(), data, settingsFolder);
        // Only when the book ended up in the data folder, not kept in the old one, is the settings
        // file set apart and a book beside the executable taken in.
        if (folder == data) {
            settings = settingsFolder + QLatin1Char('/') + SettingsName;
            if (!exeFolder.isEmpty())
                takeInBookBesideExecutable(exeFolder, data, settings);
        }
    }
    // Created private, then stored as a clean absolute path.
    makePrivateFolder(folder);
    folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    setProgramFolder(folder);
    // After setProgramFolder, which resets the settings file to the program folder's; the other
    // order would lose this path.
    if (!settings.isEmpty())
        setSettingsFile(settings);
    return folder;
}

QString programFolder()
{
    return g_programFolder;
}

void setProgramFolder(const QString& folder)
{
    g_programFolder = QDir::cleanPath(folder);
    g_settingsFile = programFile(SettingsName);
}

QString settingsFile()
{
    return g_settingsFile;
}

void setSettingsFile(const QString& path)
{
    g_settingsFile = QDir::cleanPath(path);
}

QString programFile(const QString& name)
{
    return g_programFolder + QLatin1Char('/') + name;
}

namespace {

// `base`/ostrel when it is, or can be made, a private folder of this user's.
QString privateFolderIn(const QString& base, bool baseMustExist)
{
    // An empty base gives an empty result; the runtime base must already exist, while a missing
    // cache base is made by makePrivateFolder.
    if (base.isEmpty() || (baseMustExist && !QFileInfo(base).isDir()))
        return {};
    const QString folder = QDir::cleanPath(base + QStringLiteral("/ostrel"));
    if (!makePrivateFolder(folder))
        return {};
    const QByteArray name = QFile::encodeName(folder);
    struct stat st {};
    // lstat, not stat, so a symlink in the folder's place is refused; the folder must be owned by
    // the effective user and be writable and enterable.
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()
        || ::access(name.constData(), W_OK | X_OK) != 0)
        return {};
    // A folder with any group or other bit is tightened to 0700; if that fails it is refused.
    if ((st.st_mode & 077) != 0 && ::chmod(name.constData(), PrivateFolderMode) != 0)
        return {};
    return folder;
}

} // namespace

QString programRuntimeFolder()
{
    // The runtime folder is the session's (made by the system, emptied at log-out); the cache folder is ours to make.
    const QString runtime = privateFolderIn(qEnvironmentVariable("XDG_RUNTIME_DIR"), true);
    if (!runtime.isEmpty())
        return runtime;
    // Used when XDG_RUNTIME_DIR is unset or unusable; empty when the cache folder fails as well.
    return privateFolderIn(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation), false);
}
