#pragma once
// The program folder: where OL.ini, the databases, notes, logs and shipped pictures live.

#include <QString>
#include <QStringList>

// Chooses the program folder from `--home DIR` (or `--home=DIR`), then OSTREL_HOME, then the executable's folder when it
// is writable and the program is not installed (a copy kept on a removable drive), then the per-user
// data folder; creates it when missing and remembers it.
QString resolveProgramFolder(const QStringList& arguments);

// Reads the program-folder option at arguments[i] in either spelling, "--home DIR" (i then moves onto DIR)
// or "--home=DIR". Returns false when arguments[i] is some other argument. A missing folder sets `error`
// (and leaves `home` as it was). Every reader of a command line takes --home through here.
bool takeHomeOption(const QStringList& arguments, int& i, QString* home, QString* error);
// The folder the command line names with --home (the last one given), or empty. arguments[0] is the program.
QString homeArgument(const QStringList& arguments);

// The remembered program folder (without a trailing separator).
QString programFolder();
void setProgramFolder(const QString& folder);

// A file of the program folder.
QString programFile(const QString& name);

// The program's own private runtime folder, for short-lived files no one else may read: "ostrel" in
// $XDG_RUNTIME_DIR, else in the user's cache folder; made 0700, and kept 0700. Empty when no such folder
// can be had (one owned by someone else, or a link, is never used).
QString programRuntimeFolder();
