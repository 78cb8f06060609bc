// SPDX-License-Identifier: GPL-3.0-or-later
#include "EncryptCommand.h"

#include "BookEncryption.h"
#include "BookPassphrase.h"
#include "BookSecurity.h"
#include "Globals.h"
#include "InstanceLock.h"
#include "ProgramFolder.h"
#include "Prompt.h"
#include "Startup.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace EncryptCommand {

namespace {

    // This text is appended to each command-line error this command reports.
    const char* Usage = "usage: ostrel [--home DIR] --encrypt [--passphrase-fd N]\n"
                        "       ostrel [--home DIR] --decrypt [--passphrase-fd N]\n";

    // When a descriptor is set, it is the only source: a failed read gives nothing, and no prompt
    // is shown.
    std::optional<QString> passphrase(const QString& question)
    {
        if (passphraseDescriptor() >= 0)
            return readPassphraseFd(passphraseDescriptor());
        if (auto answer = askPassword(question))
            return answer->password;
        return std::nullopt;
    }

} // namespace

bool isEncryptCommand(const QStringList& arguments)
{
    // The program name is skipped, and only exact arguments count, wherever they stand.
    const QStringList rest = arguments.mid(1);
    return rest.contains(QStringLiteral("--encrypt")) || rest.contains(QStringLiteral("--decrypt"));
}

int run(const QStringList& arguments)
{
    QString command;
    // Every argument must be a home option or one of the two commands; anything else exits 2
    // before any file is touched.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        QString home;
        QString why;
        if (takeHomeOption(arguments, i, &home, &why)) {
            if (!why.isEmpty()) {
                std::fprintf(stderr, "ostrel: %s\n%s", qPrintable(why), Usage);
                return 2;
            }
        } else if (a == QLatin1String("--encrypt") || a == QLatin1String("--decrypt")) {
            // A second command is rejected, even a repeat of the same one, as in "--encrypt
            // --encrypt".
            if (!command.isEmpty()) {
                std::fprintf(stderr, "ostrel: --encrypt and --decrypt cannot be given together\n%s", Usage);
                return 2;
            }
            command = a;
        } else {
            std::fprintf(stderr, "ostrel: unknown argument \"%s\"\n%s", qPrintable(a), Usage);
            return 2;
        }
    }
    // The folder is resolved only after the whole line has been checked, and the lock must be held
    // before anything on disk is changed.
    resolveProgramFolder(arguments);
    InstanceLock lock(programFolder());
    if (lock.acquire() != InstanceLock::State::Held) {
        std::fprintf(stderr, "ostrel: Ostrel is running on %s (or its lock cannot be taken); nothing was done.\n",
                     qPrintable(QDir::toNativeSeparators(programFolder())));
        return 1;
    }
    // Leftovers are removed and the globals and database paths are set before DataPath is read,
    // since the book's path comes from them.
    RemoveLeftovers(programFolder());
    InitialiseGlobals();
    ResetDatabasePaths();
    const QString book = Ostrel::DataPath;
    if (!QFileInfo(book).isFile()) {
        std::fprintf(stderr, "ostrel: there is no book at %s; nothing was done.\n", qPrintable(book));
        return 1;
    }
    // The question differs only in wording; both answers are used as the book's passphrase.
    const std::optional<QString> pass
        = passphrase(command == QLatin1String("--encrypt") ? QStringLiteral("The new passphrase of the book:")
                                                           : QStringLiteral("The passphrase of the book:"));
    if (!pass) {
        std::fprintf(stderr, "ostrel: no passphrase was given; nothing was done.\n");
        return 1;
    }
    QString error;
    // A change cut short by a kill is finished first, so the book and its companions share one form.
    const QStringList companions = BookSecurity::companionsOf(book);
    // A change interrupted by a kill is finished before the command runs on the book and its
    // companions.
    settleCompanions(book, companions);
    const bool done = command == QLatin1String("--encrypt")
        ? encryptBookFiles(book, companions, *pass, &error)
        : decryptBookFiles(book, companions, *pass, nullptr, &error);
    if (!done) {
        std::fprintf(stderr, "ostrel: %s\n", qPrintable(error));
        return 1;
    }
    std::fprintf(stdout, "%s is %s.\n", qPrintable(QDir::toNativeSeparators(book)),
                 command == QLatin1String("--encrypt") ? "encrypted" : "no longer encrypted");
    return 0;
}

} // namespace EncryptCommand
