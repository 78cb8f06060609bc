// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncCommand.h"

#include "Backup.h"
#include "InstanceLock.h"
#include "ProgramFolder.h"
#include "SecretStore.h"
#include "Settings.h"
#include "Startup.h"
#include "SyncBook.h"

#include <QFile>

#include <cstdio>

namespace SyncCommand {

// The flag counts wherever it appears among the arguments.
bool isSyncCommand(const QStringList& arguments) { return arguments.contains(QStringLiteral("--sync")); }

int run(const QStringList& arguments)
{
    const char* usage = "usage: ostrel [--home DIR] --sync [--server URL --user NAME] [--password-fd N]\n";
    QString server, user;
    int passwordFd = -1;
    bool hasServer = false, hasUser = false;
    // Index 0 is the program name. An option that needs a value but comes last fails the size test
    // and is reported as an unknown argument.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        QString home, why;
        if (takeHomeOption(arguments, i, &home, &why)) {
            if (!why.isEmpty()) {
                std::fprintf(stderr, "ostrel: %s\n%s", qPrintable(why), usage);
                return 2;
            }
        } else if (a == QLatin1String("--sync")) {
        } else if ((a == QLatin1String("--server") || a == QLatin1String("--user") || a == QLatin1String("--password-fd"))
                   && i + 1 < arguments.size()) {
            const QString value = arguments[++i];
            if (a == QLatin1String("--server")) {
                server = value;
                hasServer = true;
            } else if (a == QLatin1String("--user")) {
                user = value;
                hasUser = true;
            } else {
                bool ok = false;
                passwordFd = value.toInt(&ok);
                // A negative number is refused because -1 is what means that no descriptor was
                // given.
                if (!ok || passwordFd < 0) {
                    std::fprintf(stderr, "ostrel: --password-fd needs a descriptor number\n%s", usage);
                    return 2;
                }
            }
        } else {
            std::fprintf(stderr, "ostrel: unknown argument \"%s\"\n%s", qPrintable(a), usage);
            return 2;
        }
    }
    // Only one of the two would leave an account that is half new, so the pair is required
    // together.
    if (hasServer != hasUser) {
        std::fprintf(stderr, "ostrel: --server and --user go together\n%s", usage);
        return 2;
    }
    QString password;
    bool passwordGiven = false;
    if (passwordFd >= 0) {
        QFile in;
        if (!in.open(passwordFd, QIODevice::ReadOnly)) {
            std::fprintf(stderr, "ostrel: descriptor %d cannot be read\n", passwordFd);
            return 2;
        }
        // At most one line is read, capped by the 4096 limit; a trailing "\n" and then a "\r" are
        // removed, so both LF and CRLF endings give the bare password. An empty line still counts
        // as a given, empty password.
        QByteArray line = in.readLine(4096);
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        password = QString::fromUtf8(line);
        passwordGiven = true;
    }
    resolveProgramFolder(arguments);
    InstanceLock lock(programFolder());
    if (!lock.acquireForCommand(QStringLiteral("Nothing was synced.")))
        return 1;
    // These steps run while the lock is held and before the databases are checked, so no other
    // instance can change the folder in between.
    Backup::finishInterruptedRestore();
    RemoveLeftovers(programFolder());
    InitialiseGlobals();
    ResetDatabasePaths();
    if (!CheckDatabases()) {
        std::fprintf(stderr, "ostrel: the records database could not be opened; nothing was synced\n");
        return 1;
    }
    if (hasServer) {
        // A new account starts with the collections found on its server.
        if (server != readSetting(QStringLiteral("SyncServer")) || user != readSetting(QStringLiteral("SyncUser"))) {
            writeSetting(QStringLiteral("SyncAddressBook"), QString());
            writeSetting(QStringLiteral("SyncCalendar"), QString());
        }
        writeSetting(QStringLiteral("SyncServer"), server);
        writeSetting(QStringLiteral("SyncUser"), user);
    }
    const QString account = readSetting(QStringLiteral("SyncServer"));
    if (account.isEmpty()) {
        std::fprintf(stderr, "ostrel: no sync server is set up; give --server URL --user NAME\n");
        return 1;
    }
    if (!passwordGiven) {
        QString error;
        const std::optional<QString> kept = MailSecret::lookup(account, readSetting(QStringLiteral("SyncUser")), &error);
        // Without a kept password the run stops before any request; the store's own error is added
        // after ": " when there is one.
        if (!kept) {
            std::fprintf(stderr, "ostrel: no password is kept for %s%s%s; give one with --password-fd N\n",
                         qPrintable(account), error.isEmpty() ? "" : ": ", qPrintable(error));
            return 1;
        }
        password = *kept;
    }
    // No cancel flag or progress callback is passed, so a run from the command line goes to the
    // end or fails.
    const SyncBook::Outcome outcome = SyncBook::run(password);
    for (const QString& s : outcome.summaries)
        std::fprintf(stdout, "%s\n", qPrintable(s));
    std::fprintf(stdout, "Requests: %d\n", outcome.requests);
    // The summaries are written out even when the sync failed, and flushed before the error line
    // goes to standard error.
    std::fflush(stdout);
    if (!outcome.ok) {
        std::fprintf(stderr, "ostrel: the sync failed: %s\n", qPrintable(outcome.error));
        return 1;
    }
    return 0;
}

} // namespace SyncCommand
