// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command-line player: ostrel [--home DIR] --play SCRIPT --pdf OUT.pdf [--from N] [--to M]
// prints a print script into a PDF file without opening any window.

#include <QStringList>

namespace Print {

// Runs the command line (arguments as QCoreApplication::arguments(), the program first). Returns the
// process exit code: 0 printed, 1 the script could not be played or nothing was printed, 2 usage error.
int runPlayCommand(const QStringList& arguments);

// True when the arguments ask for the command-line player.
bool isPlayCommand(const QStringList& arguments);

} // namespace Print
