// SPDX-License-Identifier: GPL-3.0-or-later
#include "BookEncryption.h"

#include "Files.h"
#include "SealedBook.h"

#include <QFile>
#include <QObject>

#include <sqlite3.h>

#include <csignal>

namespace {

// The one hook set by setEncryptionStepHook; while it is null, step only checks the environment
// variable.
void (*g_stepHook)(const char*) = nullptr;

// The hook runs before the kill check, so a test's hook sees the step name even when the process
// is then ended at that same step.
void step(const char* name)
{
    if (g_stepHook)
        g_stepHook(name);
    if (qgetenv("OSTREL_ENCRYPT_STOP_AFTER") == name)
        std::raise(SIGKILL);
}

// Lets each error path take a null error pointer without checking it first.
void setText(QString* out, const QString& text)
{
    if (out)
        *out = text;
}

// fill writes zeros over every byte at the current size before clear drops the buffer, so the
// plain image is overwritten rather than only released.
void wipe(QByteArray& data)
{
    data.fill('\0');
    data.clear();
}

// Only an integrity_check whose first row is exactly "ok" counts as sound; a failed open, prepare
// or step leaves the result false.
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
    // Called even when the open failed, because sqlite3_open_v2 can still hand back a handle that
    // must be released.
    sqlite3_close(db);
    return sound;
}

// The literal is the 16-byte SQLite header including its trailing zero, so a head shorter than 16
// bytes never matches.
bool isDatabaseImage(const QByteArray& head)
{
    return head.startsWith(QByteArrayLiteral("SQLite format 3\0"));
}

// Reads only the header; a file that cannot be opened counts as no database.
bool isDatabaseFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && isDatabaseImage(file.read(16));
}

// A sealed file's contents check: a database passes its integrity check, any other file only its authentication.
bool sealedFileHolds(const QString& path, const SealKey& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    std::optional<QByteArray> plain = unseal(file.readAll(), key);
    // No plain bytes means failure; a plain image that is not a database passes on its successful
    // unseal alone.
    const bool sound = plain && (!isDatabaseImage(*plain) || SealedBook::imageIsSound(*plain));
    if (plain)
        wipe(*plain);
    return sound;
}

// Seals a plain companion beside it: a database through SQLite (consistent), any other file as its bytes.
bool sealCompanionFile(const QString& path, const QString& next, const SealKey& key, QString* error)
{
    if (isDatabaseFile(path))
        return SealedBook::sealDatabaseFile(path, next, key, error);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setText(error, QObject::tr("%1 cannot be read: %2").arg(path, file.errorString()));
        return false;
    }
    // The plain bytes are wiped after sealing whether or not the write succeeded.
    QByteArray bytes = file.readAll();
    const bool written = writeSealedFile(next, bytes, key, error);
    wipe(bytes);
    return written;
}

bool hasJournal(const QString& path)
{
    // A rollback journal or WAL beside the file means the main file alone may not hold the whole
    // database, so callers refuse to seal it then.
    return QFile::exists(path + QLatin1String("-journal")) || QFile::exists(path + QLatin1String("-wal"));
}

// One file of the set being rewritten: where its new form is written first.
struct Member {
    QString path;
    // The temporary path (path plus a suffix) the new form is written to before it is renamed over
    // path.
    QString next;
    QByteArray plain; // its database image (decrypt and change only)
};

// The companions that exist, other than the book itself.
QList<Member> companionMembers(const QString& book, const QStringList& companions, const char* suffix)
{
    QList<Member> out;
    for (const QString& c : companions) {
        // The book is always member 0 already, so it is skipped here; a companion that does not
        // exist is simply left out of the set.
        if (c.isEmpty() || c == book || !QFile::exists(c))
            continue;
        out.append(Member { c, c + QLatin1String(suffix), {} });
    }
    return out;
}

// Best effort: removing a next that was never written just fails quietly.
void removeNexts(const QList<Member>& members)
{
    for (const Member& m : members)
        QFile::remove(m.next);
}

// The book first (the change is made at that rename), then each companion. A companion's failed rename is
// finished by settleCompanions at the next start.
bool renameAll(const QList<Member>& members, QString* error)
{
    step("written");
    // Needs at least one member, and every caller puts the book at index 0. If the book's rename
    // fails nothing has changed yet, so every written next is removed.
    if (!renameOver(members.first().next, members.first().path, error)) {
        removeNexts(members);
        return false;
    }
    step("book-replaced");
    // Companion renames ignore failure: their next files stay on disk for settleCompanions, which
    // accepts them once the book carries the matching salt or is plain.
    for (qsizetype i = 1; i < members.size(); ++i)
        renameOver(members.at(i).next, members.at(i).path);
    step("companion-replaced");
    return true;
}

// The plain images of the book and of its sealed companions (a companion left plain is read as it is).
bool readAll(QList<Member>& members, const QString& passphrase, SealError* sealError, QString* error)
{
    // Filled from the book's header and passphrase while reading member 0, then reused for
    // companions with the same salt, so the key is made from the passphrase once rather than per
    // file.
    SealKey bookKey;
    for (qsizetype i = 0; i < members.size(); ++i) {
        Member& m = members[i];
        SealError why = SealError::None;
        std::optional<QByteArray> plain;
        // A companion that is not sealed is a plain leftover; it is taken only if it is no
        // database or passes integrity_check.
        if (i > 0 && !isSealedFile(m.path)) {
            QFile file(m.path);
            if (file.open(QIODevice::ReadOnly) && (!isDatabaseFile(m.path) || plainFileIsSound(m.path)))
                plain = file.readAll();
            else
                why = SealError::Unreadable;
        } else if (i > 0 && sealedSaltOf(m.path) == bookKey.salt()) {
            QFile file(m.path);
            if (file.open(QIODevice::ReadOnly))
                plain = unseal(file.readAll(), bookKey, &why);
            else
                why = SealError::Unreadable;
        } else {
            // The book, or a companion under a different salt, is opened with the passphrase; only
            // the book's read fills bookKey.
            plain = readSealedFile(m.path, passphrase, &why, i == 0 ? &bookKey : nullptr);
        }
        if (!plain) {
            if (sealError)
                *sealError = why;
            setText(error, sealErrorText(why, m.path) + QObject::tr(" The book is unchanged."));
            // Wipes every image read so far, not only the failed member's.
            for (Member& done : members)
                wipe(done.plain);
            return false;
        }
        m.plain = *plain;
        wipe(*plain);
    }
    if (sealError)
        *sealError = SealError::None;
    return true;
}

// Seals every member's image under `key` beside it and checks each, then renames them in.
bool sealAll(QList<Member>& members, const SealKey& key, QString* error)
{
    bool ok = true;
    for (Member& m : members) {
        // Once a write fails, the short-circuit skips the remaining writes, so the error text
        // keeps the first failure.
        ok = ok && writeSealedFile(m.next, m.plain, key, error);
        // Each written file is read back and unsealed with the same key before anything is
        // renamed.
        if (ok && !sealedFileHolds(m.next, key)) {
            setText(error, QObject::tr("The encrypted copy of %1 did not pass its check; the book is unchanged.")
                               .arg(m.path));
            ok = false;
        }
    }
    // Images are wiped before the renames, on success and failure alike.
    for (Member& m : members)
        wipe(m.plain);
    if (!ok) {
        removeNexts(members);
        return false;
    }
    return renameAll(members, error);
}

} // namespace

void setEncryptionStepHook(void (*hook)(const char*))
{
    // Pass nullptr to remove the hook.
    g_stepHook = hook;
}

QByteArray sealedSaltOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Reads only the first 128 bytes; a missing or unreadable file yields an empty salt, as does a
    // plain file.
    return sealedSalt(file.read(128));
}

bool encryptBookFiles(const QString& book, const QStringList& companions, const QString& passphrase, QString* error,
                      KeyCost cost)
{
    // Refuses a book that is open as a SealedBook or already sealed on disk.
    if (SealedBook::forPath(book) || isSealedFile(book)) {
        setText(error, QObject::tr("%1 is encrypted already.").arg(book));
        return false;
    }
    if (passphrase.isEmpty()) {
        setText(error, QObject::tr("An empty passphrase does not protect anything; the book is unchanged."));
        return false;
    }
    // The book gets EncryptingSuffix and companions CompanionSealedSuffix, the name
    // settleCompanions looks for at the next start.
    QList<Member> members { Member { book, book + QLatin1String(EncryptingSuffix), {} } };
    members += companionMembers(book, companions, CompanionSealedSuffix);
    for (const Member& m : members) {
        if (SealedBook::forPath(m.path) || isSealedFile(m.path)) {
            setText(error, QObject::tr("%1 is encrypted already; the book is unchanged.").arg(m.path));
            return false;
        }
        // Every member is checked before any key is made or file written, so a refusal leaves
        // nothing behind.
        if (isDatabaseFile(m.path) && (hasJournal(m.path) || !plainFileIsSound(m.path))) {
            setText(error, QObject::tr("%1 does not pass its check; it is left as it is.").arg(m.path));
            return false;
        }
    }
    // Companions may be non-database files sealed as bytes, but the book itself must be a
    // database.
    if (!isDatabaseFile(book)) {
        setText(error, QObject::tr("%1 does not pass its check; it is left as it is.").arg(book));
        return false;
    }
    // One key seals every member, so all of them share its salt and one passphrase opens them.
    const std::optional<SealKey> key = SealKey::make(passphrase, cost);
    if (!key) {
        setText(error, QObject::tr("The key could not be made (not enough memory?)."));
        return false;
    }
    // The first failure removes the nexts of all members, including those not yet written.
    for (const Member& m : members) {
        if (!sealCompanionFile(m.path, m.next, *key, error)) {
            removeNexts(members);
            return false;
        }
        if (!sealedFileHolds(m.next, *key)) {
            removeNexts(members);
            setText(error, QObject::tr("The encrypted copy of %1 did not pass its check; the book is unchanged.")
                               .arg(m.path));
            return false;
        }
    }
    return renameAll(members, error);
}

bool decryptBookFiles(const QString& book, const QStringList& companions, const QString& passphrase,
                      SealError* sealError, QString* error)
{
    // Decrypting uses DecryptingSuffix for the book and CompanionPlainSuffix for companions.
    QList<Member> members { Member { book, book + QLatin1String(DecryptingSuffix), {} } };
    members += companionMembers(book, companions, CompanionPlainSuffix);
    if (!readAll(members, passphrase, sealError, error))
        return false;
    bool ok = true;
    for (Member& m : members) {
        ok = ok && writeFileAtomically(m.next, m.plain, error);
        // Only database images get an integrity check on the written copy; a non-database
        // companion is written and renamed as it is.
        if (ok && isDatabaseImage(m.plain) && !plainFileIsSound(m.next)) {
            setText(error, QObject::tr("The decrypted copy of %1 did not pass its check; the book is unchanged.")
                               .arg(m.path));
            ok = false;
        }
    }
    for (Member& m : members)
        wipe(m.plain);
    if (!ok) {
        removeNexts(members);
        return false;
    }
    return renameAll(members, error);
}

bool changeBookFilesPassphrase(const QString& book, const QStringList& companions, const QString& oldPassphrase,
                               const QString& newPassphrase, SealError* sealError, QString* error, KeyCost cost)
{
    QList<Member> members { Member { book, book + QLatin1String(EncryptingSuffix), {} } };
    members += companionMembers(book, companions, CompanionSealedSuffix);
    if (!readAll(members, oldPassphrase, sealError, error))
        return false;
    // An empty new passphrase is treated like a key that cannot be made: the read images are wiped
    // and nothing is written.
    const std::optional<SealKey> key = newPassphrase.isEmpty() ? std::nullopt : SealKey::make(newPassphrase, cost);
    if (!key) {
        for (Member& m : members)
            wipe(m.plain);
        setText(error, QObject::tr("The new passphrase cannot be used; the book is unchanged."));
        return false;
    }
    return sealAll(members, *key, error);
}

bool encryptBookFile(const QString& path, const QString& passphrase, QString* error, KeyCost cost)
{
    // With no companions, members holds only the book, so renameAll has no companion renames to
    // make.
    return encryptBookFiles(path, {}, passphrase, error, cost);
}

bool decryptBookFile(const QString& path, const QString& passphrase, SealError* sealError, QString* error)
{
    return decryptBookFiles(path, {}, passphrase, sealError, error);
}

bool changeBookPassphrase(const QString& path, const QString& oldPassphrase, const QString& newPassphrase,
                          SealError* sealError, QString* error, KeyCost cost)
{
    return changeBookFilesPassphrase(path, {}, oldPassphrase, newPassphrase, sealError, error, cost);
}

QStringList settleCompanions(const QString& book, const QStringList& companions)
{
    QStringList settled;
    // Empty when the book is missing or plain, so bookSealed is false in both cases.
    const QByteArray bookSalt = sealedSaltOf(book);
    const bool bookSealed = !bookSalt.isEmpty();
    for (const QString& c : companions) {
        if (c.isEmpty() || c == book)
            continue;
        const QString sealedNext = c + QLatin1String(CompanionSealedSuffix);
        if (QFile::exists(sealedNext)) {
            // A sealed next is kept only if the book already carries its salt, meaning the book's
            // rename happened; for example a run killed after "book-replaced" leaves the book and
            // the next with one salt, so the next goes in place.
            if (bookSealed && sealedSaltOf(sealedNext) == bookSalt && renameOver(sealedNext, c))
                settled << c;
            else
                QFile::remove(sealedNext);
        }
        const QString plainNext = c + QLatin1String(CompanionPlainSuffix);
        if (QFile::exists(plainNext)) {
            // A plain next is kept only when the book exists and is plain while the companion is
            // still sealed, meaning a decrypt's book rename happened; the exists check separates a
            // plain book from a missing one, which also gives an empty salt.
            if (!bookSealed && QFile::exists(book) && isSealedFile(c)
                && (!isDatabaseFile(plainNext) || plainFileIsSound(plainNext))
                && renameOver(plainNext, c))
                settled << c;
            else
                QFile::remove(plainNext);
        }
    }
    return settled;
}

bool sealCompanionWithBook(const QString& path, const QString& book, QString* error, bool database)
{
    // The companion is sealed with this open book's key, so the book must be open first.
    SealedBook* open = SealedBook::forPath(book);
    if (!open) {
        setText(error, QObject::tr("The book %1 is not open.").arg(book));
        return false;
    }
    // A companion already sealed skips straight to being opened.
    if (!isSealedFile(path)) {
        const QString next = path + QLatin1String(CompanionSealedSuffix);
        if (database && (hasJournal(path) || !plainFileIsSound(path))) {
            setText(error, QObject::tr("%1 does not pass its check; it is left as it is.").arg(path));
            return false;
        }
        if (!sealCompanionFile(path, next, open->key(), error))
            return false;
        // On a failed check or rename the next is removed and the plain companion stays as it was.
        if (!sealedFileHolds(next, open->key()) || !renameOver(next, path, error)) {
            QFile::remove(next);
            setText(error, QObject::tr("The encrypted copy of %1 did not pass its check.").arg(path));
            return false;
        }
    }
    if (!database)
        return true; // a note: read and written sealed by its window, never opened as a database
    SealError why = SealError::None;
    // Same salt: opened with the book's key directly; a different salt (sealed under its own key)
    // is opened from the passphrase instead.
    if (sealedSaltOf(path) == open->key().salt() ? SealedBook::open(path, open->key(), open->passphrase(), &why)
                                                  : SealedBook::open(path, open->passphrase(), &why))
        return true;
    setText(error, sealErrorText(why, path));
    return false;
}
