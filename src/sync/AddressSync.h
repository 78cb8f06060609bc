#pragma once
// The address book kept in step with a CardDAV address book, both ways and incrementally: the server's
// changes since the last sync (sync-collection where the server offers it, else every member's ETag
// compared), the book's changes since the last sync (each record's fingerprint compared), then each side
// given the other's. Nothing is lost: a record changed on both sides keeps both versions (the server's as a
// second record, marked in its notes); a sync that would delete more than a quarter of a side's records
// asks first (No keeps them); a failed step leaves the book as it was before that step, and the next sync
// takes up where this one stopped.

#include "DavClient.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>

struct SyncReport {
    bool ok = true;
    QString error; // why the sync stopped
    bool cancelled = false;
    int fromServerAdded = 0, fromServerChanged = 0, fromServerDeleted = 0;
    int toServerAdded = 0, toServerChanged = 0, toServerDeleted = 0;
    QStringList conflicts; // names of records changed on both sides
    QStringList problems; // cards that could not be read or written, one line each
    int requests = 0;
    bool wroteLocally() const { return fromServerAdded + fromServerChanged + fromServerDeleted + conflicts.size() > 0; }
    QString summary(const QString& what) const;
};

// Syncs the ADDRESS table of `dataPath` with the address book at `collection`. `syncCollection`: the server
// offers the sync-collection report there.
SyncReport syncAddresses(DavClient& client, const QString& dataPath, const QUrl& collection, bool syncCollection,
                         const std::atomic_bool* cancel = nullptr);

// The note that marks the server's version of a record changed on both sides.
QString conflictNote();
