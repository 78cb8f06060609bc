// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "ostrel [--home DIR] --import FILE...": contacts from vCard and CSV files into the address book and their
// birthdays and anniversaries into Dates by Month, with no window and no question (every contact not yet in
// the book is added, every duplicate skipped). The summaries go to standard output; the exit code is 0, or
// 1 when a file could not be read (each is named on standard error, the others are still imported), or 2
// for a mistaken command line.

#include <QStringList>

namespace ContactImport {

bool isImportCommand(const QStringList& arguments);
int runImportCommand(const QStringList& arguments);

} // namespace ContactImport
