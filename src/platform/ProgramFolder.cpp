#include "ProgramFolder.h"

#include "BookMove.h"
#include "Files.h"
#include "Prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {
QString g_programFolder;

// A book left beside the executable by an older version goes to the data folder, and the user hears of it.
void takeInBookBesideExecutable(const QString& exeFolder, const QString& dataFolder)
{
    const BookMove move = moveBook(exeFolder, dataFolder);
    if (move.moved.isEmpty() && move.error.isEmpty())
        return;
    QString text;
    if (!move.moved.isEmpty())
        text = QStringLiteral("Ostrel now keeps your book in your own data folder, where rebuilding or removing the "
                              "program cannot touch it:\n%1\n\nMoved there from %2:\n%3")
                   .arg(QDir::toNativeSeparators(dataFolder), QDir::toNativeSeparators(exeFolder),
                        move.moved.join(QStringLiteral(", ")));
    if (!move.left.isEmpty())
        text += QStringLiteral("\n\nLeft where they were (the data folder has files of these names already): %1")
                    .arg(move.left.join(QStringLiteral(", ")));
    if (!move.error.isEmpty())
        text += QStringLiteral("%1Your book beside the program in %2 could not be moved (%3); nothing was lost. To "
                               "keep using it there, create a file named \"portable\" beside the program.")
                    .arg(text.isEmpty() ? QString() : QStringLiteral("\n\n"), QDir::toNativeSeparators(exeFolder),
                         move.error);
    tell(text, move.error.isEmpty() ? PromptIcon::Information : PromptIcon::Exclamation);
}
} // namespace

bool takeHomeOption(const QStringList& arguments, int& i, QString* home, QString* error)
{
    const QString& a = arguments.at(i);
    QString value;
    if (a == QLatin1String("--home")) {
        if (i + 1 < arguments.size() && !arguments.at(i + 1).startsWith(QLatin1String("--")))
            value = arguments.at(++i);
    } else if (a.startsWith(QLatin1String("--home="))) {
        value = a.mid(7);
    } else {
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
    for (int i = 1; i < arguments.size(); ++i)
        takeHomeOption(arguments, i, &home, &error);
    return home;
}

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString resolveProgramFolder(const QStringList& arguments)
{
    QString folder = homeArgument(arguments);
    if (folder.isEmpty())
        folder = qEnvironmentVariable("OSTREL_HOME");
    if (folder.isEmpty() && QCoreApplication::instance()) {
        const QString exeFolder = QCoreApplication::applicationDirPath();
        if (QFileInfo::exists(exeFolder + QLatin1Char('/') + QLatin1String(PortableMarker))) {
            folder = exeFolder;
        } else {
            folder = userDataFolder();
            takeInBookBesideExecutable(exeFolder, folder);
        }
    }
    if (folder.isEmpty())
        folder = userDataFolder();
    makePrivateFolder(folder);
    folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    setProgramFolder(folder);
    return folder;
}

QString programFolder()
{
    return g_programFolder;
}

void setProgramFolder(const QString& folder)
{
    g_programFolder = QDir::cleanPath(folder);
}

QString programFile(const QString& name)
{
    return g_programFolder + QLatin1Char('/') + name;
}

namespace {

// `base`/ostrel when it is, or can be made, a private folder of this user's.
QString privateFolderIn(const QString& base, bool baseMustExist)
{
    if (base.isEmpty() || (baseMustExist && !QFileInfo(base).isDir()))
        return {};
    const QString folder = QDir::cleanPath(base + QStringLiteral("/ostrel"));
    if (!makePrivateFolder(folder))
        return {};
    const QByteArray name = QFile::encodeName(folder);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()
        || ::access(name.constData(), W_OK | X_OK) != 0)
        return {};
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
    return privateFolderIn(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation), false);
}
