// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turning the encryption of a database file on and off, and changing its passphrase. Each rewrites the file
// atomically: the new form is written beside it, opened and checked, and only then takes the file's place, so a
// kill at any moment leaves the old file or the new one. The file must not be open (no connection, no book).

#include "SealedFile.h"

#include <QString>
#include <QStringList>

// Seals the plain database at `path` with `passphrase`.
bool encryptBookFile(const QString& path, const QString& passphrase, QString* error = nullptr,
                     KeyCost cost = KeyCost::standard());
// Writes the sealed database at `path` back as a plain database file. `sealError` tells a wrong passphrase.
bool decryptBookFile(const QString& path, const QString& passphrase, SealError* sealError = nullptr,
                     QString* error = nullptr);
// Seals the database at `path` again under `newPassphrase`.
bool changeBookPassphrase(const QString& path, const QString& oldPassphrase, const QString& newPassphrase,
                          SealError* sealError = nullptr, QString* error = nullptr, KeyCost cost = KeyCost::standard());

// The same for a book and the files sealed with it (the passwords database, the notes; a companion that is no
// database is sealed as its bytes): all of them change together under one
// key. Every new form is written and checked first; then the book is renamed into place (the moment the change is
// made), then each companion. A run killed between those renames is finished by settleCompanions at the next start.
bool encryptBookFiles(const QString& book, const QStringList& companions, const QString& passphrase,
                      QString* error = nullptr, KeyCost cost = KeyCost::standard());
bool decryptBookFiles(const QString& book, const QStringList& companions, const QString& passphrase,
                      SealError* sealError = nullptr, QString* error = nullptr);
bool changeBookFilesPassphrase(const QString& book, const QStringList& companions, const QString& oldPassphrase,
                               const QString& newPassphrase, SealError* sealError = nullptr, QString* error = nullptr,
                               KeyCost cost = KeyCost::standard());

// Finishes or drops what a killed change of form left beside the companions: a companion's new sealed form is
// put in place when the book already carries that key, its new plain form when the book is plain already; any
// other is removed. Returns the companions put in place.
QStringList settleCompanions(const QString& book, const QStringList& companions);

// Seals the plain companion `path` under the key of the open book (same salt, so one passphrase opens both) and,
// for a database, opens it in memory. For a companion that was left plain (a new passwords database, a note
// written before, an interrupted change). A companion that is no database (a note) is sealed as its bytes.
bool sealCompanionWithBook(const QString& path, const QString& book, QString* error = nullptr, bool database = true);

// The salt in a sealed file's header (empty when the file is not sealed).
QByteArray sealedSaltOf(const QString& path);

// For tests of a kill while the form changes: called with a step name ("written", "book-replaced",
// "companion-replaced"). The environment variable OSTREL_ENCRYPT_STOP_AFTER=<step> ends the process there.
void setEncryptionStepHook(void (*hook)(const char* step));

// The names of the files written beside the book while its form changes (removed when a run was killed).
inline constexpr const char* EncryptingSuffix = ".encrypting";
inline constexpr const char* DecryptingSuffix = ".decrypting";
// The same beside a companion: kept at a start until settleCompanions has decided on them.
inline constexpr const char* CompanionSealedSuffix = ".sealed-next";
inline constexpr const char* CompanionPlainSuffix = ".plain-next";
