// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Backup and restore of the whole book: one archive (a gzip-compressed tar that other tools open)
// holding both databases, the settings file, the notes, the jotter, the hints and the pictures of the
// program folder that the settings name, with a manifest of program version, database version, time
// and the SHA-256 of every member.

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>


namespace Backup {

inline const QString ManifestName = QStringLiteral("manifest.json");
inline const QString RecordsMember = QStringLiteral("OSTREL.MDB");
inline const QString PasswordsMember = QStringLiteral("OLP.MDB");

struct Manifest {
    QString programVersion;
    int databaseVersion = 0;
    QDateTime time; // UTC
    QString programFolder; // where the backup was made
    QMap<QString, QString> sha256; // member path -> hex digest
};

// What a backup takes: member path in the archive -> file on disk. The databases under their own
// names, then the program folder's files that exist (relative paths inside the program folder).
QMap<QString, QString> backupSources();

// Writes the archive to `archivePath` atomically. The archive of an encrypted book is sealed as a whole with the
// book's passphrase (under a salt of its own) and made in memory, its databases and notes in their sealed form. Databases are copied through SQLite's online backup,
// so a backup taken while a screen has the book open is consistent; its steps are shown as progress.
// On success the time is remembered as the last backup.
bool createBackup(const QString& archivePath, QString* error);

// An archive read and checked: its manifest and where its members were unpacked (a folder inside
// the program folder that the caller removes with discardStaging, or that restoreStaged consumes).
struct Staged {
    Manifest manifest;
    QString folder;
    QStringList members; // relative paths, manifest excluded
    QString passphrase; // an encrypted archive's: its databases and notes are sealed with it
};

// Unpacks and checks an archive in a staging folder of its own: every member one of the names a backup
// writes (the databases, the program files, pictures its settings name) with a relative path, listed in the
// manifest with a matching SHA-256, databases that pass integrity_check and are not newer than this program,
// all of it no larger than restoreSizeLimit() and fitting on the disk. Every file is synced. Nothing outside
// the staging folder is touched. False with a message otherwise.
// An encrypted archive is unsealed in memory after asking its passphrase (the descriptor of --passphrase-fd, else the
// prompt, three tries); a wrong one stages nothing. Its sealed members are checked in memory only.
bool stageArchive(const QString& archivePath, Staged* staged, QString* error);
void discardStaging(const Staged& staged);

// A few lines for the user: the archive's date, program and database version and its members.
QString describe(const Staged& staged);

// Puts the staged files in place as one transaction: each new file is first copied, synced, onto the disk
// of the file it replaces; a journal naming every rename is written; then every current file (with a
// database's -journal, -wal and -shm) is moved aside as "<name>.before-restore-<yyyyMMdd-hhmmss>" (never
// deleted) and the new one renamed in. A failed rename undoes the ones before it. The restored settings
// point the databases where they were put and keep the newer last-backup time. The caller runs the
// start-up database checks afterwards. `movedAside` gets the new names of the files set aside.
bool restoreStaged(const Staged& staged, QStringList* movedAside, QString* error);

// The most an archive may unpack to: the larger of 1 GiB and 20 times the current book (both databases).
qint64 restoreSizeLimit();

// What a start found of a restore that was cut short.
enum class Recovery { None, Finished, RolledBack, Failed };
// Run at start-up under the single-instance lock, before the settings are read: a restore journal found
// means a restore was cut short; it is finished when every new file is there and whole, else undone, and
// the user is told which. Without a journal, staging folders that a killed restore left (in the program
// folder and beside the databases) are removed.
Recovery finishInterruptedRestore();
// Where the journal of a running restore is kept.
QString restoreJournalPath();
// For tests: called after each step of restoreStaged (0: the journal is written; then one per rename);
// returning true stops the restore there and leaves everything as a kill would. The environment variable
// OSTREL_RESTORE_STOP_AFTER=N ends the process at step N.
void setRestoreStepHook(std::function<bool(int step)> hook);

// The last backup's time from the settings (invalid when none was made).
QDateTime lastBackupTime();
// Days between reminders; 0 means never. Read from the settings (default 7).
int reminderDays();
bool setReminderDays(int days);
// True when reminders are on and the last backup is older than the reminder period (or none exists).
bool backupDue(const QDateTime& now = QDateTime::currentDateTimeUtc());

// "ostrel [--home DIR] --backup FILE" and "--restore FILE": true when the arguments ask for one.
bool isBackupCommand(const QStringList& arguments);
// Runs it without windows: 0 on success, 1 on failure (the reason on stderr), 2 on a usage error.
int runBackupCommand(const QStringList& arguments);

} // namespace Backup
