#include "ProgramFolder.h"

#include "Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {
QString g_programFolder;

bool isWritableFolder(const QString& folder)
{
    QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

// An installed program (its desktop entry lies in the share folder beside its bin folder) keeps nothing
// beside its executable, even where it may write there (root in /usr/bin).
bool isInstalledProgram(const QString& exeFolder)
{
    return QFileInfo::exists(exeFolder + QStringLiteral("/../share/applications/org.ostrel.Ostrel.desktop"));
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

QString resolveProgramFolder(const QStringList& arguments)
{
    QString folder = homeArgument(arguments);
    if (folder.isEmpty())
        folder = qEnvironmentVariable("OSTREL_HOME");
    if (folder.isEmpty() && QCoreApplication::instance()) {
        const QString exeFolder = QCoreApplication::applicationDirPath();
        if (isWritableFolder(exeFolder) && !isInstalledProgram(exeFolder))
            folder = exeFolder;
    }
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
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
