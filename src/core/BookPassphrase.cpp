// SPDX-License-Identifier: GPL-3.0-or-later
#include "BookPassphrase.h"

#include "Prompt.h"
#include "SealedBook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace {
// -1 means no descriptor was given; otherwise askPassphrase and OpenEncryptedBook read the
// passphrase as a line from it.
int g_descriptor = -1;
// A passphrase that OpenEncryptedBook tries once, before any other source, and clears as it takes
// it.
QString g_offered;
PassphraseStore g_store;

// Cleaning the absolute path lets one book reached by different relative paths share one stored
// entry: "./a/../b.mdb" run from /home/u becomes /home/u/b.mdb.
QString storeKey(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}
} // namespace

void installPassphraseStore(const PassphraseStore& store)
{
    g_store = store;
}

bool hasPassphraseStore()
{
    // Forgetting is optional; only lookup and store decide whether a store is present.
    return bool(g_store.lookup) && bool(g_store.store);
}

std::optional<QString> rememberedPassphrase(const QString& path)
{
    if (!g_store.lookup)
        return std::nullopt;
    return g_store.lookup(storeKey(path));
}

bool rememberPassphrase(const QString& path, const QString& passphrase)
{
    return g_store.store && g_store.store(storeKey(path), passphrase);
}

void forgetPassphrase(const QString& path)
{
    if (g_store.forget)
        g_store.forget(storeKey(path));
}

std::optional<QString> askPassphrase(const QString& question)
{
    // A descriptor takes precedence over the prompt; a cancelled prompt or a failed read gives
    // nullopt.
    if (g_descriptor >= 0)
        return readPassphraseFd(g_descriptor);
    if (auto answer = askPassword(question))
        return answer->password;
    return std::nullopt;
}

void offerPassphrase(const QString& passphrase)
{
    // The old text is overwritten with NULs before the new passphrase is assigned.
    g_offered.fill(QChar(0));
    g_offered = passphrase;
}

void usePassphraseDescriptor(int fd)
{
    g_descriptor = fd;
}

int passphraseDescriptor()
{
    return g_descriptor;
}

int takePassphraseFdOption(QStringList& arguments, QString* error)
{
    int fd = -1;
    // Starts at 1 to skip the program name; on a match `i` is not advanced, because the removal
    // moves the next argument into place, and a repeated option leaves the last value in `fd`; -1
    // when absent, -2 on a bad value.
    for (int i = 1; i < arguments.size();) {
        const QString a = arguments.at(i);
        QString value;
        int taken = 0;
        if (a == QLatin1String("--passphrase-fd")) {
            taken = 2;
            // A trailing --passphrase-fd gets an empty value, which toInt rejects.
            value = i + 1 < arguments.size() ? arguments.at(i + 1) : QString();
        } else if (a.startsWith(QLatin1String("--passphrase-fd="))) {
            taken = 1;
            // 16 is the length of "--passphrase-fd=".
            value = a.mid(16);
        } else {
            ++i;
            continue;
        }
        bool ok = false;
        fd = value.toInt(&ok);
        if (!ok || fd < 0) {
            if (error)
                *error = QStringLiteral("--passphrase-fd needs a descriptor number");
            return -2;
        }
        arguments.remove(i, qMin(taken, int(arguments.size()) - i));
    }
    return fd;
}

BookOpening OpenEncryptedBook(const QString& path, int tries, const PassphraseSource& givenSource)
{
    if (!isSealedFile(path))
        return BookOpening::Plain;
    // The offered passphrase is copied and cleared before it is tried, so it is used once even
    // when it fails, and a failure falls through to the other sources.
    if (!g_offered.isEmpty()) {
        const QString offered = g_offered;
        offerPassphrase(QString());
        if (SealedBook::open(path, offered))
            return BookOpening::Opened;
    }
    PassphraseSource source = givenSource;
    // A descriptor yields a single attempt.
    if (!source && g_descriptor >= 0) {
        tries = 1;
        source = [] { return readPassphraseFd(g_descriptor); };
    }
    // The remembered passphrase is tried only without an explicit source; if it is wrong it is
    // forgotten, while other errors keep it and go on to asking.
    if (!source) {
        if (const std::optional<QString> remembered = rememberedPassphrase(path)) {
            SealError error = SealError::None;
            if (SealedBook::open(path, *remembered, &error))
                return BookOpening::Opened;
            // Changed elsewhere since: it is forgotten and asked for.
            if (error == SealError::WrongPassphrase)
                forgetPassphrase(path);
        }
    }
    bool remember = false;
    const QString shown = QDir::toNativeSeparators(path);
    for (int attempt = 1; attempt <= tries; ++attempt) {
        std::optional<QString> passphrase;
        if (source) {
            passphrase = source();
        } else if (auto answer = askPassword(QCoreApplication::translate("BookPassphrase", "The book %1 is encrypted.\nPassphrase:").arg(shown),
                                             hasPassphraseStore())) {
            passphrase = answer->password;
            remember = answer->remember;
        }
        // A cancelled prompt or a failed read refuses at once, without using the remaining tries.
        if (!passphrase)
            return BookOpening::Refused;
        SealError error = SealError::None;
        if (SealedBook::open(path, *passphrase, &error)) {
            // A passphrase is remembered only after it has opened the book.
            if (remember)
                rememberPassphrase(path, *passphrase);
            return BookOpening::Opened;
        }
        // Any failure other than a wrong passphrase ends without another try.
        if (error != SealError::WrongPassphrase) {
            tell(sealErrorText(error, shown) + QCoreApplication::translate("BookPassphrase", "\n\nThe file is kept as it is; nothing was changed."),
                 PromptIcon::Critical);
            return BookOpening::Refused;
        }
        if (attempt < tries)
            tell(QCoreApplication::translate("BookPassphrase", "The passphrase is wrong. Please try again."), PromptIcon::Exclamation);
    }
    tell(tries == 1 ? QCoreApplication::translate("BookPassphrase", "The passphrase is wrong. Ostrel ends; nothing was changed.")
                    : QCoreApplication::translate("BookPassphrase", "The passphrase was wrong %1 times. Ostrel ends; nothing was changed.").arg(tries),
         PromptIcon::Critical);
    return BookOpening::Refused;
}

std::optional<QString> readPassphraseFd(int fd)
{
    QByteArray bytes;
    char c = 0;
    for (;;) {
        // Reads one byte at a time so that nothing past the newline is taken from the descriptor;
        // end of input ends the line, so empty input gives an empty string rather than nullopt.
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0)
            return std::nullopt;
        if (n == 0 || c == '\n')
            break;
        bytes.append(c);
    }
    // Drops the carriage return of a CRLF line ending.
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    QString text = QString::fromUtf8(bytes);
    // The raw bytes are wiped once the text has been decoded.
    bytes.fill('\0');
    return text;
}
