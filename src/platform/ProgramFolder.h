#pragma once
// The program folder: where OL.ini, the databases, notes, logs and shipped pictures live.

#include <QString>
#include <QStringList>

// Chooses the program folder: `--home DIR` (or `--home=DIR`), else OSTREL_HOME, else the executable's folder
// when the user asked for portable use (a file named "portable" beside the executable), else the per-user
// data folder. Never a build tree by itself, so a clean rebuild cannot delete a book. A book an older version
// kept beside the executable is moved into an empty data folder and the user is told. Creates the folder
// (0700) when missing and remembers it.
QString resolveProgramFolder(const QStringList& arguments);

// Reads the program-folder option at arguments[i] in either spelling, "--home DIR" (i then moves onto DIR)
// or "--home=DIR". Returns false when arguments[i] is some other argument. A missing folder sets `error`
// (and leaves `home` as it was). Every reader of a command line takes --home through here.
bool takeHomeOption(const QStringList& arguments, int& i, QString* home, QString* error);
// The folder the command line names with --home (the last one given), or empty. arguments[0] is the program.
QString homeArgument(const QStringList& arguments);

// The per-user data folder (~/.local/share/Ostrel/Ostrel).
QString userDataFolder();
// The file beside the executable that asks for portable use.
inline constexpr const char* PortableMarker = "portable";

// The remembered program folder (without a trailing separator).
QString programFolder();
void setProgramFolder(const QString& folder);

// A file of the program folder.
QString programFile(const QString& name);

// The program's own private runtime folder, for short-lived files no one else may read: "ostrel" in
// $XDG_RUNTIME_DIR, else in the user's cache folder; made 0700, and kept 0700. Empty when no such folder
// can be had (one owned by someone else, or a link, is never used).
QString programRuntimeFolder();
