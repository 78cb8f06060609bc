// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program folder: where the databases, notes, logs and shipped pictures live, and the settings file OL.ini.
// A program folder the user names (--home, OSTREL_HOME, portable use) keeps OL.ini with everything else; the
// per-user one keeps its data in $XDG_DATA_HOME/ostrel and OL.ini in $XDG_CONFIG_HOME/ostrel.

#include <QString>
#include <QStringList>

// Chooses the program folder: `--home DIR` (or `--home=DIR`), else OSTREL_HOME, else the executable's folder
// when the user asked for portable use (a file named "portable" beside the executable), else the per-user
// data folder. Never a build tree by itself, so a clean rebuild cannot delete a book. In the per-user case the
// folder an older version used (see settleUserFolders) and a book an older version kept beside the executable
// are moved into an empty data folder and the user is told. Creates the folders (0700) when missing and
// remembers the program folder and the settings file.
QString resolveProgramFolder(const QStringList& arguments);

// Reads the program-folder option at arguments[i] in either spelling, "--home DIR" (i then moves onto DIR)
// or "--home=DIR". Returns false when arguments[i] is some other argument. A missing folder sets `error`
// (and leaves `home` as it was). Every reader of a command line takes --home through here.
bool takeHomeOption(const QStringList& arguments, int& i, QString* home, QString* error);
// The folder the command line names with --home (the last one given), or empty. arguments[0] is the program.
QString homeArgument(const QStringList& arguments);

// The per-user data folder ($XDG_DATA_HOME/ostrel, by default ~/.local/share/ostrel).
QString userDataFolder();
// The per-user settings folder ($XDG_CONFIG_HOME/ostrel, by default ~/.config/ostrel), which holds OL.ini.
QString userSettingsFolder();
// The per-user folder older versions used for data and settings together ($XDG_DATA_HOME/Ostrel/Ostrel).
QString oldUserDataFolder();

// Brings the per-user folders to their present layout, taking up a move that was cut short:
// - `oldFolder` is renamed to `dataFolder` when that is missing or empty (copied, checked and only then
//   removed when the two lie on different file systems, or when `renameAllowed` is false) and its empty
//   parent is removed. A non-empty data folder, or settings already in `settingsFolder` while the old
//   folder has its own, leave the old folder alone; the user is told so once.
// - OL.ini in the data folder has its paths into the old folder rewritten and is moved into
//   `settingsFolder`; a data copy equal to the settings copy is removed.
// - The user hears once where things are now.
// A process killed at any point leaves a state the next call completes without losing anything.
// Returns the folder to use for this run: `dataFolder`, or `oldFolder` while another copy of the program still
// runs on it (it moves at a later start).
QString settleUserFolders(const QString& oldFolder, const QString& dataFolder, const QString& settingsFolder,
                          bool renameAllowed = true);
// The file beside the executable that asks for portable use.
inline constexpr const char* PortableMarker = "portable";

// The remembered program folder (without a trailing separator).
QString programFolder();
// Remembers the program folder; the settings file becomes OL.ini in it.
void setProgramFolder(const QString& folder);

// The settings file, OL.ini: every reader and writer of it asks here.
QString settingsFile();
void setSettingsFile(const QString& path);

// A file of the program folder.
QString programFile(const QString& name);

// The program's own private runtime folder, for short-lived files no one else may read: "ostrel" in
// $XDG_RUNTIME_DIR, else in the user's cache folder; made 0700, and kept 0700. Empty when no such folder
// can be had (one owned by someone else, or a link, is never used).
QString programRuntimeFolder();
