// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The encryption of the book while the program runs (Setup's Security frame): turned on, its passphrase
// changed, turned off. Each rewrites the file atomically and checks the new form before it replaces the old one;
// afterwards every connection reaches the book in its new form. Record screens must be closed first: their
// connections would keep writing to the old form.

#include "SealedFile.h"

#include <QString>
#include <QStringList>

namespace BookSecurity {

// Whether the book at `path` is encrypted (open in memory, or a sealed file).
bool isEncrypted(const QString& path);
// Whether `passphrase` opens the encrypted book at `path`.
bool opensBook(const QString& path, const QString& passphrase);

// The files sealed together with the book at `path`: the passwords database and the notes (the jotter's and the
// Info notes).
QStringList companionsOf(const QString& path);
// The notes among them.
QStringList noteFiles();
// The attached files in the store ("attachments/xx/<sha256>"), also among them.
QStringList attachmentFiles();

// Each rewrites the book and its companions together (see encryptBookFiles).
bool turnOn(const QString& path, const QString& passphrase, QString* error = nullptr,
            KeyCost cost = KeyCost::standard());
bool changePassphrase(const QString& path, const QString& oldPassphrase, const QString& newPassphrase,
                      QString* error = nullptr, KeyCost cost = KeyCost::standard());
bool turnOff(const QString& path, const QString& passphrase, QString* error = nullptr);

// At start, once the book is open: what a killed change left is finished, and the passwords database is opened
// in memory with the book's key (sealed first when it is still plain). False with `error` when a sealed
// companion cannot be opened (it is kept as it is).
bool openCompanions(const QString& path, QString* error = nullptr);

} // namespace BookSecurity
