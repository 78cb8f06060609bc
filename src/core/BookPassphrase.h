#pragma once
// Opening an encrypted book at start: the passphrase is asked (or read from a descriptor for a headless run),
// and a wrong one is told, up to three tries. Nothing is written and no file is changed by a failed opening.

#include <QString>

#include <functional>
#include <optional>

enum class BookOpening {
    Plain,    // the file is not encrypted (or does not exist): nothing to do
    Opened,   // the book is open in memory for the run
    Refused,  // wrong passphrase, cancelled, or the file is damaged: the program stops
};

// Gives one passphrase try; nothing when the user cancelled or there is none to give.
using PassphraseSource = std::function<std::optional<QString>()>;

// Opens the encrypted book at `path`, asking through the prompt interface unless `source` is given.
BookOpening OpenEncryptedBook(const QString& path, int tries = 3, const PassphraseSource& source = {});

// The passphrase read from descriptor `fd` (up to the first line end); nothing when it cannot be read.
std::optional<QString> readPassphraseFd(int fd);
