#include "BookSecurity.h"

#include "BookEncryption.h"
#include "SealedBook.h"

#include <QObject>

#include <cstring>

namespace BookSecurity {

namespace {

    // Writes what the open book holds and closes it, after checking `passphrase` against the file.
    bool closeOpenBook(const QString& path, const QString& passphrase, QString* error)
    {
        SealedBook* book = SealedBook::forPath(path);
        if (!book)
            return true;
        const std::optional<SealKey> key = SealKey::make(passphrase, book->key().salt(), book->key().cost());
        if (!key || std::memcmp(key->bytes(), book->key().bytes(), 32) != 0) {
            if (error)
                *error = sealErrorText(SealError::WrongPassphrase, path) + QObject::tr(" The book is unchanged.");
            return false;
        }
        if (!book->save(error))
            return false;
        book->close();
        return true;
    }

} // namespace

bool isEncrypted(const QString& path)
{
    return SealedBook::forPath(path) || isSealedFile(path);
}

bool turnOn(const QString& path, const QString& passphrase, QString* error, KeyCost cost)
{
    if (!encryptBookFile(path, passphrase, error, cost))
        return false;
    SealError why = SealError::None;
    if (!SealedBook::open(path, passphrase, &why)) {
        if (error)
            *error = sealErrorText(why, path);
        return false;
    }
    return true;
}

bool changePassphrase(const QString& path, const QString& oldPassphrase, const QString& newPassphrase, QString* error,
                      KeyCost cost)
{
    const bool wasOpen = SealedBook::forPath(path) != nullptr;
    if (!closeOpenBook(path, oldPassphrase, error))
        return false;
    const bool changed = changeBookPassphrase(path, oldPassphrase, newPassphrase, nullptr, error, cost);
    if (wasOpen)
        SealedBook::open(path, changed ? newPassphrase : oldPassphrase);
    return changed;
}

bool turnOff(const QString& path, const QString& passphrase, QString* error)
{
    const bool wasOpen = SealedBook::forPath(path) != nullptr;
    if (!closeOpenBook(path, passphrase, error))
        return false;
    if (decryptBookFile(path, passphrase, nullptr, error))
        return true;
    if (wasOpen)
        SealedBook::open(path, passphrase);
    return false;
}

} // namespace BookSecurity
