#pragma once
// Turning the encryption of a database file on and off, and changing its passphrase. Each rewrites the file
// atomically: the new form is written beside it, opened and checked, and only then takes the file's place, so a
// kill at any moment leaves the old file or the new one. The file must not be open (no connection, no book).

#include "SealedFile.h"

#include <QString>

// Seals the plain database at `path` with `passphrase`.
bool encryptBookFile(const QString& path, const QString& passphrase, QString* error = nullptr,
                     KeyCost cost = KeyCost::standard());
// Writes the sealed database at `path` back as a plain database file. `sealError` tells a wrong passphrase.
bool decryptBookFile(const QString& path, const QString& passphrase, SealError* sealError = nullptr,
                     QString* error = nullptr);
// Seals the database at `path` again under `newPassphrase`.
bool changeBookPassphrase(const QString& path, const QString& oldPassphrase, const QString& newPassphrase,
                          SealError* sealError = nullptr, QString* error = nullptr, KeyCost cost = KeyCost::standard());

// The names of the files written beside the book while its form changes (removed when a run was killed).
inline constexpr const char* EncryptingSuffix = ".encrypting";
inline constexpr const char* DecryptingSuffix = ".decrypting";
