#pragma once
// The encryption of the book while the program runs (Setup's Security frame): turned on, its passphrase
// changed, turned off. Each rewrites the file atomically and checks the new form before it replaces the old one;
// afterwards every connection reaches the book in its new form. Record screens must be closed first: their
// connections would keep writing to the old form.

#include "SealedFile.h"

#include <QString>

namespace BookSecurity {

// Whether the book at `path` is encrypted (open in memory, or a sealed file).
bool isEncrypted(const QString& path);

bool turnOn(const QString& path, const QString& passphrase, QString* error = nullptr,
            KeyCost cost = KeyCost::standard());
bool changePassphrase(const QString& path, const QString& oldPassphrase, const QString& newPassphrase,
                      QString* error = nullptr, KeyCost cost = KeyCost::standard());
bool turnOff(const QString& path, const QString& passphrase, QString* error = nullptr);

} // namespace BookSecurity
