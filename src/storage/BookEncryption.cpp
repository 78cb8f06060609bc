#include "BookEncryption.h"

#include "Files.h"
#include "SealedBook.h"

#include <QFile>
#include <QObject>

#include <sqlite3.h>

namespace {

void setText(QString* out, const QString& text)
{
    if (out)
        *out = text;
}

void wipe(QByteArray& data)
{
    data.fill('\0');
    data.clear();
}

// Opens the sealed file just written and checks the database in it before it replaces anything.
bool sealedFileIsSound(const QString& path, const SealKey& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    std::optional<QByteArray> plain = unseal(file.readAll(), key);
    const bool sound = plain && SealedBook::imageIsSound(*plain);
    if (plain)
        wipe(*plain);
    return sound;
}

bool plainFileIsSound(const QString& path)
{
    sqlite3* db = nullptr;
    bool sound = false;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            sound = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return sound;
}

// Writes `plain` sealed under `key` beside `path`, checks it and renames it over `path`.
bool replaceWithSealed(const QString& path, const QByteArray& plain, const SealKey& key, QString* error)
{
    const QString next = path + QLatin1String(EncryptingSuffix);
    if (!writeSealedFile(next, plain, key, error))
        return false;
    if (!sealedFileIsSound(next, key)) {
        QFile::remove(next);
        setText(error,
                QObject::tr("The encrypted copy of %1 did not pass its check; the book is unchanged.").arg(path));
        return false;
    }
    return renameOver(next, path, error);
}

} // namespace

bool encryptBookFile(const QString& path, const QString& passphrase, QString* error, KeyCost cost)
{
    if (SealedBook::forPath(path) || isSealedFile(path)) {
        setText(error, QObject::tr("%1 is encrypted already.").arg(path));
        return false;
    }
    if (passphrase.isEmpty()) {
        setText(error, QObject::tr("An empty passphrase does not protect anything; the book is unchanged."));
        return false;
    }
    if (QFile::exists(path + QLatin1String("-journal")) || QFile::exists(path + QLatin1String("-wal"))
        || !plainFileIsSound(path)) {
        setText(error, QObject::tr("%1 does not pass its check; it is left as it is.").arg(path));
        return false;
    }
    const std::optional<SealKey> key = SealKey::make(passphrase, cost);
    if (!key) {
        setText(error, QObject::tr("The key could not be made (not enough memory?)."));
        return false;
    }
    const QString next = path + QLatin1String(EncryptingSuffix);
    if (!SealedBook::sealDatabaseFile(path, next, *key, error))
        return false;
    if (!sealedFileIsSound(next, *key)) {
        QFile::remove(next);
        setText(error,
                QObject::tr("The encrypted copy of %1 did not pass its check; the book is unchanged.").arg(path));
        return false;
    }
    return renameOver(next, path, error);
}

bool decryptBookFile(const QString& path, const QString& passphrase, SealError* sealError, QString* error)
{
    SealError why = SealError::None;
    std::optional<QByteArray> plain = readSealedFile(path, passphrase, &why);
    if (sealError)
        *sealError = why;
    if (!plain) {
        setText(error, sealErrorText(why, path) + QObject::tr(" The book is unchanged."));
        return false;
    }
    const QString next = path + QLatin1String(DecryptingSuffix);
    const bool written = writeFileAtomically(next, *plain, error);
    wipe(*plain);
    if (!written)
        return false;
    if (!plainFileIsSound(next)) {
        QFile::remove(next);
        setText(error,
                QObject::tr("The decrypted copy of %1 did not pass its check; the book is unchanged.").arg(path));
        return false;
    }
    return renameOver(next, path, error);
}

bool changeBookPassphrase(const QString& path, const QString& oldPassphrase, const QString& newPassphrase,
                          SealError* sealError, QString* error, KeyCost cost)
{
    SealError why = SealError::None;
    std::optional<QByteArray> plain = readSealedFile(path, oldPassphrase, &why);
    if (sealError)
        *sealError = why;
    if (!plain) {
        setText(error, sealErrorText(why, path) + QObject::tr(" The book is unchanged."));
        return false;
    }
    const std::optional<SealKey> key = newPassphrase.isEmpty() ? std::nullopt : SealKey::make(newPassphrase, cost);
    const bool done = key && replaceWithSealed(path, *plain, *key, error);
    if (!key)
        setText(error, QObject::tr("The new passphrase cannot be used; the book is unchanged."));
    wipe(*plain);
    return done;
}
