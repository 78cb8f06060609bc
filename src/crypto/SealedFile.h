// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sealed (encrypted) form of a file the program keeps: a small versioned header, then the contents
// encrypted with XChaCha20-Poly1305 under a key made from the passphrase with Argon2id. The header is
// authenticated with the contents, so no byte of either can change unnoticed.
//
// Header, little-endian, 104 bytes:
//   magic "OSTREL-SEALED\0\0\0" (16), format version (2), algorithm (2), Argon2id ops limit (4),
//   Argon2id memory limit in bytes (8), salt (16), nonce (24), length of the contents (8),
//   key check (8: tells a wrong passphrase from damaged contents), header checksum (16).

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

enum class SealError {
    None,
    NotSealed, // no sealed header: a plain file
    DamagedHeader, // the header's magic is there but the header does not hold together
    Truncated, // the file is shorter than its header says
    WrongPassphrase, // the passphrase does not give the key the file was sealed with
    DamagedContents, // right key, but the contents fail their authentication
    Unreadable, // the file cannot be read or written
};

// A sentence for the user naming what went wrong with `path`.
QString sealErrorText(SealError error, const QString& path);

// The Argon2id cost: ops limit and memory limit in bytes.
struct KeyCost {
    quint32 ops = 0;
    quint64 mem = 0;
    static KeyCost standard(); // libsodium's interactive limits: a fraction of a second at start-up
    static KeyCost lowest(); // the least libsodium accepts (tests and benchmarks)
};

// A key made from a passphrase, with the salt and cost it was made with. Wiped when destroyed.
class SealKey {
public:
    SealKey() = default;
    ~SealKey();
    SealKey(const SealKey& other);
    SealKey& operator=(const SealKey& other);

    // A key with a fresh random salt (for sealing a file anew, or with a new passphrase).
    static std::optional<SealKey> make(const QString& passphrase, KeyCost cost = KeyCost::standard());
    // The key of an existing sealed file's header.
    static std::optional<SealKey> make(const QString& passphrase, const QByteArray& salt, KeyCost cost);

    bool isValid() const { return m_valid; }
    const QByteArray& salt() const { return m_salt; }
    KeyCost cost() const { return m_cost; }
    const unsigned char* bytes() const { return m_key.data(); }

private:
    std::array<unsigned char, 32> m_key {};
    QByteArray m_salt;
    KeyCost m_cost;
    bool m_valid = false;
};

// True when `data` (at least its first bytes) starts with the sealed header's magic.
bool looksSealed(const QByteArray& head);
// True when the file at `path` starts with the sealed header's magic.
bool isSealedFile(const QString& path);

// The salt in the header of a sealed file image (its first bytes are enough); empty when the header does not hold.
QByteArray sealedSalt(const QByteArray& head);

// The sealed form of `plain` under `key` (a new random nonce each time).
QByteArray seal(const QByteArray& plain, const SealKey& key);

// The contents of a sealed file image. With `keyOut`, also the key, for sealing the next write the same way.
std::optional<QByteArray> unseal(const QByteArray& sealed, const QString& passphrase, SealError* error = nullptr,
                                 SealKey* keyOut = nullptr);
// The same with a key already made (it must match the file's salt and cost).
std::optional<QByteArray> unseal(const QByteArray& sealed, const SealKey& key, SealError* error = nullptr);

// Seals `plain` into `path` atomically: a 0600 temporary file in the same folder, synced, renamed over `path`,
// the folder synced. On failure the old file stays and `error` says why.
bool writeSealedFile(const QString& path, const QByteArray& plain, const SealKey& key, QString* error = nullptr);
// The same for the saves of an open book, made after every commit: the contents synced and renamed over `path`, the
// folder not synced. A kill or a crash still leaves the old file or the new one whole; only a power cut right after
// the save may bring back the one before it.
bool writeSealedFileQuickly(const QString& path, const QByteArray& plain, const SealKey& key, QString* error = nullptr);
// Reads and unseals `path`.
std::optional<QByteArray> readSealedFile(const QString& path, const QString& passphrase, SealError* error = nullptr,
                                         SealKey* keyOut = nullptr);
