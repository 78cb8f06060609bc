#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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

QString resolveProgramFolder(const QStringList& arguments)
{
    QString folder;
    const int home = arguments.indexOf(QStringLiteral("--home"));
    if (home >= 0 && home + 1 < arguments.size())
        folder = arguments.at(home + 1);
    if (folder.isEmpty())
        folder = qEnvironmentVariable("OSTREL_HOME");
    if (folder.isEmpty() && QCoreApplication::instance()) {
        const QString exeFolder = QCoreApplication::applicationDirPath();
        if (isWritableFolder(exeFolder) && !isInstalledProgram(exeFolder))
            folder = exeFolder;
    }
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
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
