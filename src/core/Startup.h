// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start-up work that needs no window: the process-wide state, the database checks and the probes.

#include <QLocale>
#include <QString>
#include <QStringList>

// Sets IniFile, PasswordConnect and the date display format. The program folder must be set.
void InitialiseGlobals();
// Sets DataPath and DataPDBPath, resetting a blank or missing one to the program folder (written back).
void ResetDatabasePaths();

// ShortDateFormat and MediumDateFormat from the locale's order of day and month.
void DetectDateFormats(const QLocale& locale = QLocale::system());

// Run before ResetDatabasePaths. When the records database the settings name (or the program folder's, when
// they name none) is missing but a copy that a restore set aside ("<name>.before-restore-<date>") lies beside
// it, asks whether to put that copy back (Yes), to start with a new, empty book (No) or to stop (Cancel).
// False when the user chose to stop.
bool OfferSetAsideBook();

// Replaces a path setting that is blank or names no existing file by the program folder's `fileName`,
// writes that back and returns the path to use.
QString resetDatabasePath(const QString& key, const QString& fileName);

// Removes from `folder` (the program folder) what a crashed run of the program left there under the
// program's own names: work copies of the databases (cdb*.TMP with their journals and .ldb), the
// compaction's NEWDB.MDB with its journal, unfinished files (*.part, the folder-write probe), the staging
// folders of a backup or restore that was killed (.backup-*, .restore-*, kept while a restore journal names
// them) and work folders that no running copy holds. Called only while the single-instance lock is held. Returns the
// names removed.
QStringList RemoveLeftovers(const QString& folder);

// The files of the book that other users of the machine may read: the program folder, OL.ini and the two
// databases, each with its mode ("/home/ann/ostrel (0755)").
QStringList openBookFiles();
// Says which files of the book other users may read, once: "OpenFilesTold" in OL.ini remembers it. The files
// are left as they are (the user may have opened them on purpose). Returns whether it said so.
bool TellOpenBookFiles();

// Says once (remembered as "BookBesideProgramTold") that a book an older version kept beside the executable in
// `exeFolder` is not the one in use, when it could not be moved because the program folder has its own book.
// Returns whether it said so.
bool TellBookBesideProgram(const QString& exeFolder);

// Brings both databases to the current version, after SQLite's quick check of each: a damaged file takes
// the repair path, a current sound one is not touched. Returns false when the user cancelled the question
// about a file in use: the program then ends.
bool CheckDatabases();

// The import sources: the contacts folder (setting "ContactsFolder", default the shared contacts folder
// of the desktop) and the sibling product's settings file (setting "CalvaroSettingsFile").
QString contactsFolder();
QString calvaroSettingsFile();
// Sets OutlookInstalled and CalvaroInstalled from the settings and tells ImportSourcesNotifier's listeners.
void ProbeImportSources();

// The revision shown on the splash window.
int programRevision();
