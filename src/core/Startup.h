#pragma once
// Start-up work that needs no window: the process-wide state, the database checks and the probes.

#include <QLocale>
#include <QString>

// Sets IniFile, PasswordConnect and the date display format. The program folder must be set.
void InitialiseGlobals();
// Sets DataPath and DataPDBPath, resetting a blank or missing one to the program folder (written back).
void ResetDatabasePaths();

// ShortDateFormat and MediumDateFormat from the locale's order of day and month.
void DetectDateFormats(const QLocale& locale = QLocale::system());

// Replaces a path setting that is blank or names no existing file by the program folder's `fileName`,
// writes that back and returns the path to use.
QString resetDatabasePath(const QString& key, const QString& fileName);

// Brings both databases to the current version. Returns false when the user cancelled an update of a
// file in use: the program then ends.
bool CheckDatabases();

// The import sources: the contacts folder (setting "ContactsFolder", default the shared contacts folder
// of the desktop) and the sibling product's settings file (setting "CalvaroSettingsFile").
QString contactsFolder();
QString calvaroSettingsFile();
void ProbeImportSources();

// The revision shown on the splash window.
int programRevision();
