// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The journal of a restore (inside the restore's own code): the plan of every rename, written before the
// first one, and the two ways out of a restore cut short, forward and back.

#include <QList>
#include <QString>
#include <QStringList>

namespace Backup::RestoreJournal {

// The plan of one member: the new file (staged on the target's disk), the target, where the current file
// goes, and the database's side files that go with it.
struct Step {
    QString staged;
    QString target;
    QString aside; // empty when there is no current file
    QString sha256; // of the staged file
    QStringList sides; // "-journal", "-wal", "-shm" present beside the target
};

struct Plan {
    QList<Step> steps;
    QStringList folders; // staging folders, removed at the end
};

// The journal's file in the program folder.
QString journalFile();
// Writes the plan to the journal atomically (synced, folder synced).
bool writeJournal(const Plan& plan, QString* error);
// Called after each numbered step of a restore; true stops it there, as a kill would.
bool stopAfter(int step);
// Whether anything (a file, a link, a folder) has this name.
bool exists(const QString& path);
// Carries out the plan's renames from wherever they stand: a file already moved is not moved twice, and a
// file set aside is never overwritten. With `stepNumber`, numbers each step and stops where stopAfter says.
bool rollForward(const Plan& plan, QString* error, int* stepNumber = nullptr);
// Puts back what a plan moved, last step first: the new file leaves, the current one returns.
bool rollBack(const Plan& plan);
void removeFolders(const QStringList& folders);
void removeJournal();
// "<target><suffix>", with a number added when that name (or its side files) is taken.
QString asideName(const QString& target, const QString& suffix);

} // namespace Backup::RestoreJournal
