// SPDX-License-Identifier: GPL-3.0-or-later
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

// What a look at a database file finds before start-up decides whether to touch it.
enum class FileState {
    Missing,  // no file
    InUse,    // another process holds it, so it cannot be read now
    Damaged,  // not a database, or it fails SQLite's quick check
    Foreign,  // a sound database of another program: tables of its own and no "Database Info"
    Ours,     // a sound database with its version table (or without any table yet)
};

struct FileInspection {
    FileState state = FileState::Missing;
    int version = 0;        // Ours: the version read ("cannot read" is InUse, never version 0)
    bool readOnly = false;  // the file may not be written
};

// Reads the state of a database file; opens nothing for writing when the file is read-only.
FileInspection InspectDatabaseFile(const QString& path);

enum class DatabaseKind { Records, Passwords };

// The start-up check of one database: a file another process holds gets the Retry/Cancel question and is
// never upgraded while it is; a file that is missing, older, damaged or not ours goes through the upgrade
// (and the records database through the compaction). False when the user cancelled: the program ends.
bool CheckDatabaseFile(const QString& path, int targetVersion, DatabaseKind kind);

// For crash tests: called with a step name between the steps of an upgrade.
void setUpgradeStepHook(void (*hook)(const char* step));
