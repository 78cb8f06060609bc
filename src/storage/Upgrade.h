#pragma once
// Bringing a database file to the current schema: repair, backup, rebuild with the rows kept,
// compaction. Used once at start-up.

#include "Schema.h"

#include <QString>

// How an upgrade ended.
enum class UpgradeResult {
    Rebuilt,    // the file was rebuilt (or created) and carries the target version
    NotRebuilt, // declined, or failed with the error reported; the file is as it was
    Cancelled,  // the user cancelled while the file was in use: the program ends
};

// The backup's path: the part of `path` before its first "." followed by ".BAK".
QString backupPathFor(const QString& path);

// Checks a file; one that is not a database or is damaged is moved aside under a new name (never
// deleted), so that it no longer exists at `path`; returns that new name (empty when the file was sound).
// Throws DbError when the file is in use.
QString RepairDatabase(const QString& path);

UpgradeResult UpgradeRecordsDatabase(const QString& path, int targetVersion);
UpgradeResult UpgradePasswordsDatabase(const QString& path, int targetVersion);

// Repairs and compacts the file into "NEWDB.MDB" in the program folder, checks the copy and renames it
// over the file. The file stays in place whenever the compaction does not produce a sound copy.
void CompactDatabaseFile(const QString& path);

// For crash tests: called with a step name between the steps of an upgrade.
void setUpgradeStepHook(void (*hook)(const char* step));
