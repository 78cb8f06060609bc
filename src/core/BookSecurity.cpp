// SPDX-License-Identifier: GPL-3.0-or-later
#include "BookSecurity.h"

#include "BookEncryption.h"
#include "BookPassphrase.h"
#include "Globals.h"
#include "ProgramFolder.h"
#include "SealedBook.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <QObject>

#include <cstring>

namespace BookSecurity {

namespace {

    // Writes what the open book holds and closes it, after checking `passphrase` against the file.
    bool closeOpenBook(const QString& path, const QString& passphrase, QString* error)
    {
        // SealedBook::forPath gives the book held open in memory; when there is none, nothing is
        // held that needs writing, so this counts as success.
        SealedBook* book = SealedBook::forPath(path);
        if (!book)
            return true;
        // The key is derived again from the passphrase with the book's own salt and cost, and its
        // first 32 bytes are compared with the open key. A derivation that fails counts as a wrong
        // passphrase, so nothing is saved.
        const std::optional<SealKey> key = SealKey::make(passphrase, book->key().salt(), book->key().cost());
        if (!key || std::memcmp(key->bytes(), book->key().bytes(), 32) != 0) {
            if (error)
                *error = sealErrorText(SealError::WrongPassphrase, path) + QObject::tr(" The book is unchanged.");
            return false;
        }
        // The book is saved before its companions. If any save fails, this returns at once and the
        // book is left open in memory.
        if (!book->save(error))
            return false;
        // Only companions that are open in memory are saved and closed; plain or unopened ones are
        // skipped.
        for (const QString& c : companionsOf(path)) {
            if (SealedBook* companion = SealedBook::forPath(c)) {
                if (!companion->save(error))
                    return false;
                companion->close();
            }
        }
        // The book is closed last, so a companion that fails to save leaves the book still open.
        book->close();
        return true;
    }

    // Opens the book and its companions again in their new form.
    void reopen(const QString& path, const QString& passphrase)
    {
        // The companions are reopened only when the book itself opens with this passphrase.
        if (SealedBook::open(path, passphrase))
            openCompanions(path);
    }

} // namespace

bool isEncrypted(const QString& path)
{
    // A book already open in memory answers without the file being read; otherwise the file on
    // disk is checked.
    return SealedBook::forPath(path) || isSealedFile(path);
}

QStringList noteFiles()
{
    return { programFile(QStringLiteral("Jotter.txt")), programFile(QStringLiteral("info2.txt")) };
}

QStringList companionsOf(const QString& path)
{
    // Paths are compared as cleaned absolute paths, so "./x.db" and "x.db" count as the same file.
    const auto same = [](const QString& a, const QString& b) {
        return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
    };
    QStringList out;
    // An empty passwords path adds nothing, and a file equal to the book is never listed as its
    // own companion.
    const QString passwords = Ostrel::DataPDBPath;
    if (!passwords.isEmpty() && !same(passwords, path))
        out << passwords;
    for (const QString& note : noteFiles())
        if (!same(note, path))
            out << note;
    // The attached files of the records are sealed and unsealed with the book, like the notes.
    out += attachmentFiles();
    return out;
}

QStringList attachmentFiles()
{
    // A name is kept only when it is 64 lowercase hex characters and begins with its two-character
    // folder name: "ab/ab3f…" is listed, "cd/ab3f…" is not.
    static const QRegularExpression name(QStringLiteral("^[0-9a-f]{64}$"));
    QStringList files;
    const QDir store(programFile(QStringLiteral("attachments")));
    for (const QString& sub : store.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Only two-character subfolders are searched; other folders are ignored.
        if (sub.size() != 2)
            continue;
        const QDir folder(store.filePath(sub));
        for (const QString& f : folder.entryList(QDir::Files))
            if (name.match(f).hasMatch() && f.startsWith(sub))
                files << folder.filePath(f);
    }
    return files;
}

bool openCompanions(const QString& path, QString* error)
{
    const QStringList companions = companionsOf(path);
    // Companions are settled even when the book is not open in memory; only the sealing after this
    // needs an open book.
    settleCompanions(path, companions);
    if (!SealedBook::forPath(path))
        return true;
    for (const QString& c : companions) {
        // Companions that are already open, or are not regular files, are left alone. The loop
        // stops at the first one that fails to seal.
        if (SealedBook::forPath(c) || !QFileInfo(c).isFile())
            continue;
        // The passwords database is recognised by comparing cleaned absolute paths, and
        // sealCompanionWithBook is told so through its last argument.
        const bool database = QDir::cleanPath(QFileInfo(c).absoluteFilePath())
            == QDir::cleanPath(QFileInfo(Ostrel::DataPDBPath).absoluteFilePath());
        if (!sealCompanionWithBook(c, path, error, database))
            return false;
    }
    return true;
}

bool opensBook(const QString& path, const QString& passphrase)
{
    // For an open book, the check compares derived keys and never touches the file.
    if (const SealedBook* book = SealedBook::forPath(path)) {
        const std::optional<SealKey> key = SealKey::make(passphrase, book->key().salt(), book->key().cost());
        return key && std::memcmp(key->bytes(), book->key().bytes(), 32) == 0;
    }
    // Otherwise the file is unsealed with the passphrase. The plain bytes are overwritten with
    // zeros, because only whether unsealing succeeded is returned.
    std::optional<QByteArray> plain = readSealedFile(path, passphrase);
    if (plain)
        plain->fill('\0');
    return plain.has_value();
}

bool turnOn(const QString& path, const QString& passphrase, QString* error, KeyCost cost)
{
    // The files are rewritten first, and only then is the book opened in memory. The reason
    // returned by open is turned into the error text.
    if (!encryptBookFiles(path, companionsOf(path), passphrase, error, cost))
        return false;
    SealError why = SealError::None;
    if (!SealedBook::open(path, passphrase, &why)) {
        if (error)
            *error = sealErrorText(why, path);
        return false;
    }
    return openCompanions(path, error);
}

bool changePassphrase(const QString& path, const QString& oldPassphrase, const QString& newPassphrase, QString* error,
                      KeyCost cost)
{
    // This is read before closeOpenBook, because once the book is closed forPath no longer finds
    // it.
    const bool wasOpen = SealedBook::forPath(path) != nullptr;
    // A wrong old passphrase stops here, before any file is rewritten.
    if (!closeOpenBook(path, oldPassphrase, error))
        return false;
    const bool changed
        = changeBookFilesPassphrase(path, companionsOf(path), oldPassphrase, newPassphrase, nullptr, error, cost);
    // The book is reopened in whichever form is now on disk: the new passphrase if the change
    // succeeded, the old one if it failed.
    if (wasOpen)
        reopen(path, changed ? newPassphrase : oldPassphrase);
    // A remembered passphrase follows the change.
    if (changed && rememberedPassphrase(path))
        rememberPassphrase(path, newPassphrase);
    return changed;
}

bool turnOff(const QString& path, const QString& passphrase, QString* error)
{
    const bool wasOpen = SealedBook::forPath(path) != nullptr;
    if (!closeOpenBook(path, passphrase, error))
        return false;
    // On success the remembered passphrase is dropped and the now-plain book stays closed. On
    // failure the book is reopened sealed with the same passphrase.
    if (decryptBookFiles(path, companionsOf(path), passphrase, nullptr, error)) {
        forgetPassphrase(path);
        return true;
    }
    if (wasOpen)
        reopen(path, passphrase);
    return false;
}

} // namespace BookSecurity
