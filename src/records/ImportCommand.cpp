// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImportCommand.h"

#include "Backup.h"
#include "ContactImport.h"
#include "InstanceLock.h"
#include "ProgramFolder.h"
#include "Startup.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace ContactImport {

// True when "--import" appears anywhere in the list, so a "--home DIR" before it still makes this
// the import command.
bool isImportCommand(const QStringList& arguments)
{
    return arguments.contains(QStringLiteral("--import"));
}

int runImportCommand(const QStringList& arguments)
{
    const char* usage = "usage: ostrel [--home DIR] --import FILE...\n";
    QStringList files;
    bool importing = false;
    // Index 0 is the program name. A "--home" option is left to takeHomeOption; a non-empty `why`
    // means that option was malformed and ends the run with exit code 2.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        QString home;
        QString why;
        if (takeHomeOption(arguments, i, &home, &why)) {
            if (!why.isEmpty()) {
                std::fprintf(stderr, "ostrel: %s\n%s", qPrintable(why), usage);
                return 2;
            }
        } else if (a == QLatin1String("--import")) {
            importing = true;
        } else if (importing && !a.startsWith(QLatin1String("--"))) {
            // Made absolute while parsing, against the current directory at launch.
            files << QFileInfo(a).absoluteFilePath();
        } else {
            std::fprintf(stderr, "ostrel: unknown argument \"%s\"\n%s", qPrintable(a), usage);
            return 2;
        }
    }
    if (files.isEmpty()) {
        std::fprintf(stderr, "ostrel: --import needs at least one file\n%s", usage);
        return 2;
    }
    // The program folder is resolved first because the lock is taken on it.
    resolveProgramFolder(arguments);
    // No window and no other command works on the book meanwhile.
    InstanceLock lock(programFolder());
    if (!lock.acquireForCommand(QStringLiteral("Nothing was imported.")))
        return 1;
    // These steps run only once the lock is held, so no window or other command sees the book half
    // prepared.
    Backup::finishInterruptedRestore();
    RemoveLeftovers(programFolder());
    InitialiseGlobals();
    ResetDatabasePaths();
    // A missing book is created: importing into a new book is how one starts.
    if (!CheckDatabases()) {
        std::fprintf(stderr, "ostrel: the records database could not be opened; nothing was imported\n");
        return 1;
    }
    QStringList summaries;
    // Quiet: no question is asked, not even the preview of a CSV file's columns; the summaries
    // come back in `summaries` and the files that could not be read are returned.
    const QStringList unread = runFileImport(files, true, &summaries);
    for (const QString& s : summaries)
        std::fprintf(stdout, "%s\n\n", qPrintable(s));
    // Flushed before the error lines, so when both streams reach one terminal the summaries are
    // printed ahead of the unread files.
    std::fflush(stdout);
    for (const QString& f : unread)
        std::fprintf(stderr, "ostrel: %s could not be read\n", qPrintable(f));
    // Exit code 1 whenever any file was unread, even though the readable ones were imported.
    return unread.isEmpty() ? 0 : 1;
}

} // namespace ContactImport
