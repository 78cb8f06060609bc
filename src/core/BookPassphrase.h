// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening an encrypted book at start: the passphrase is asked (or read from a descriptor for a headless run),
// and a wrong one is told, up to three tries. Nothing is written and no file is changed by a failed opening.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

enum class BookOpening {
    Plain, // the file is not encrypted (or does not exist): nothing to do
    Opened, // the book is open in memory for the run
    Refused, // wrong passphrase, cancelled, or the file is damaged: the program stops
};

// Gives one passphrase try; nothing when the user cancelled or there is none to give.
using PassphraseSource = std::function<std::optional<QString>()>;

// Opens the encrypted book at `path`. The passphrase comes from `source` when given, else from the descriptor set
// by usePassphraseDescriptor (one try: a descriptor gives one passphrase), else from the secret store when the user
// asked to remember it (a remembered one that no longer opens the book is forgotten), else from the prompt
// interface, which offers to remember it.
BookOpening OpenEncryptedBook(const QString& path, int tries = 3, const PassphraseSource& source = {});

// One passphrase for something sealed other than the book (a backup archive): from the descriptor when one was
// given, else through the prompt interface. Nothing when cancelled or unreadable.
std::optional<QString> askPassphrase(const QString& question);

// A passphrase already given in this run (the one of a restored archive): the next opening of an encrypted book
// tries it first, without asking.
void offerPassphrase(const QString& passphrase);

// Where a passphrase the user asked to remember is kept: the desktop's secret store, installed by the program
// (never a file). Without one installed nothing is remembered and the prompt does not offer it.
struct PassphraseStore {
    std::function<std::optional<QString>(const QString& book)> lookup;
    std::function<bool(const QString& book, const QString& passphrase)> store;
    std::function<bool(const QString& book)> forget;
};
void installPassphraseStore(const PassphraseStore& store);
bool hasPassphraseStore();
// The passphrase remembered for the book at `path` (nothing when none, or no store).
std::optional<QString> rememberedPassphrase(const QString& path);
bool rememberPassphrase(const QString& path, const QString& passphrase);
void forgetPassphrase(const QString& path);

// Headless runs read the passphrase from descriptor `fd` (-1: ask through the prompt interface).
void usePassphraseDescriptor(int fd);
int passphraseDescriptor();

// Takes "--passphrase-fd N" (or "--passphrase-fd=N") out of `arguments`. Returns the descriptor, -1 when the
// option is not there, or -2 with `error` set when its value is not a descriptor number.
int takePassphraseFdOption(QStringList& arguments, QString* error);

// The passphrase read from descriptor `fd` (up to the first line end); nothing when it cannot be read.
std::optional<QString> readPassphraseFd(int fd);
