// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "ostrel [--home DIR] --encrypt" and "--decrypt": turn the encryption of the records book on or off without
// opening any window. The passphrase is read from "--passphrase-fd N" (taken off the command line beforehand,
// see takePassphraseFdOption), never from the command line itself.

#include <QStringList>

namespace EncryptCommand {

bool isEncryptCommand(const QStringList& arguments);
// Returns the exit code: 0 done, 1 refused or failed (the book unchanged), 2 a mistaken command line.
int run(const QStringList& arguments);

} // namespace EncryptCommand
