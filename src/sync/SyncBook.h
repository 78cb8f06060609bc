// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One whole sync of the book with the account in the settings: the usual backup of the book first (no
// backup, no sync), then the address book and calendar chosen in the settings, found on the server (and
// made there when it has none) the first time, then the addresses.

#include "AddressSync.h"
#include "DavClient.h"

#include <QString>
#include <QStringList>

#include <atomic>

namespace SyncBook {

// The archive that the backup before each sync writes (replaced each time), in the program folder.
QString backupPath();

struct Outcome {
    bool ok = true;
    QString error; // why the sync stopped (the step that failed changed nothing)
    QStringList summaries; // one paragraph per kind of record
    int requests = 0;
    bool cancelled = false;
};

// The account in the settings with `password`.
DavAccount settingsAccount(const QString& password);

Outcome run(const QString& password, const std::atomic_bool* cancel = nullptr, const SyncProgress& progress = {});

} // namespace SyncBook
