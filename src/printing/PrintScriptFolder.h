// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the print script lives. It holds the whole booklet as text, so it goes to a private folder of the
// program's own, one per running copy ("print-<pid>" in the program's runtime folder), never the current
// folder. The preview removes it when it closes; a crash leaves it for the next start to remove.

#include <QString>
#include <QStringList>

namespace Print {

// The print script's full path ("…/print-<pid>/PRINT.TMP"); its folder is made, 0700, when missing. Empty
// when there is no private folder to be had.
QString printScriptPath();
// Puts the print script in `folder` instead (tests and benchmarks); empty goes back to the private folder.
void setPrintScriptFolder(const QString& folder);

// Removes a print script and, when it lay in this copy's private folder, that folder with it.
void removePrintScript(const QString& path);
// Removes this copy's private script folder with whatever is in it (at the end of the run).
void removePrintScriptFolder();
// Removes the script folders of copies no longer running, which a crash leaves behind. Returns their names.
QStringList removeLeftoverPrintScripts();

} // namespace Print
