// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintScriptFolder.h"

#include "Files.h"
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <signal.h>
#include <unistd.h>

namespace Print {

namespace {

// Locates and cleans up the print script's folder: by default a per-process folder named with the
// prefix and the process id inside the program's runtime folder, or a folder set by
// setPrintScriptFolder. printScriptPath makes that folder through makePrivateFolder;
// removePrintScript deletes the file and, if it is empty, this process's own folder;
// removeLeftoverPrintScripts sweeps the folders of processes that are no longer running.
QString g_scriptFolder;  // set by tests; empty: the private one

const QString FolderPrefix = QStringLiteral("print-");

QString ownFolder()
{
    const QString runtime = programRuntimeFolder();
    if (runtime.isEmpty())
        return {};
    return runtime + QLatin1Char('/') + FolderPrefix + QString::number(::getpid());
}

bool processRunning(qint64 pid)
{
    // Signal 0 only tests that the process exists; EPERM means it exists but belongs to another
    // user, so it counts as running. A pid of zero or less never does.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace

QString printScriptPath()
{
    const QString folder = g_scriptFolder.isEmpty() ? ownFolder() : g_scriptFolder;
    if (folder.isEmpty() || !makePrivateFolder(folder))
        return {};
    return folder + QStringLiteral("/PRINT.TMP");
}

void setPrintScriptFolder(const QString& folder)
{
    g_scriptFolder = folder;
}

void removePrintScript(const QString& path)
{
    if (path.isEmpty())
        return;
    QFile::remove(path);
    const QString folder = QFileInfo(path).absolutePath();
    // Only this process's own folder is removed, never a test folder, and rmdir fails while
    // anything else is in it.
    if (folder == ownFolder())
        QDir().rmdir(folder);  // only when nothing else is in it
}

void removePrintScriptFolder()
{
    const QString folder = ownFolder();
    // A symbolic link in the folder's place is left alone.
    if (!folder.isEmpty() && QFileInfo(folder).isDir() && !QFileInfo(folder).isSymLink())
        QDir(folder).removeRecursively();
}

QStringList removeLeftoverPrintScripts()
{
    const QString runtime = programRuntimeFolder();
    if (runtime.isEmpty())
        return {};
    QStringList removed;
    const QDir dir(runtime);
    for (const QString& name : dir.entryList({FolderPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        // The name after the prefix must parse as a number: "print-4242" gives 4242, and other
        // names are skipped.
        const qint64 pid = name.mid(FolderPrefix.size()).toLongLong(&ok);
        const QString path = dir.filePath(name);
        // This process's folder, folders of running processes and symbolic links are skipped.
        if (!ok || pid == ::getpid() || processRunning(pid) || QFileInfo(path).isSymLink())
            continue;
        // Only folders removed in full are reported.
        if (QDir(path).removeRecursively())
            removed << name;
    }
    return removed;
}

} // namespace Print
