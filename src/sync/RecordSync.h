// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sync engine shared by the address book and the dates: one table of the book kept in step with one
// collection on the server, both ways and incrementally. The server's changes since the last sync come from
// sync-collection where the server offers it, else from every member's ETag compared; the book's from each
// record's fingerprint compared with the one kept at the last sync. Nothing is lost: a record changed on both
// sides keeps both versions (the server's as a second record, marked); a sync that would delete more than a
// quarter of a side's records asks first (No keeps them); a failed step leaves the book as it was before that
// step, and the next sync takes up where this one stopped.
//
// What differs between kinds of record (the fields read and written, the card or event on the server) is
// given by a RecordKind.

#include "DavClient.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <functional>

// Told what the sync is doing, for a progress window ("Sending 12 of 40 addresses"); called on the sync's
// own thread.
using SyncProgress = std::function<void(const QString& what)>;

struct SyncReport {
    bool ok = true;
    QString error; // why the sync stopped
    bool cancelled = false;
    int fromServerAdded = 0, fromServerChanged = 0, fromServerDeleted = 0;
    int toServerAdded = 0, toServerChanged = 0, toServerDeleted = 0;
    QStringList conflicts; // names of records changed on both sides
    QStringList problems; // items that could not be read or written, one line each
    int requests = 0;
    QString summary(const QString& what) const;
};

class RecordKind {
public:
    virtual ~RecordKind() = default;
    virtual QString table() const = 0; // upper case
    virtual QString plural() const = 0; // "addresses", for the user
    virtual QByteArray contentType() const = 0;
    virtual QString extension() const = 0; // ".vcf"
    virtual bool calendar() const = 0; // the collection is a calendar (multiget of calendar-data)
    // Opened on the book's connection before anything else.
    virtual bool prepare(QSqlDatabase& db, QString* error) = 0;
    // Every record's fields (the fingerprint is taken over them), or one record's (empty when it is gone).
    virtual bool readAll(QSqlDatabase& db, QHash<qint64, QStringList>* out, QString* error) = 0;
    virtual QStringList readOne(QSqlDatabase& db, qint64 id) = 0;
    // The record as the server keeps it.
    virtual QByteArray toServer(const QStringList& fields, const QString& uid) = 0;
    // The server's item as fields; `uid` its UID, `whole` whether every field came from this program's own
    // writing (then the record is replaced whole, else the fields the item cannot tell are kept).
    // False when it cannot be read or gives no name.
    virtual bool fromServer(const QByteArray& data, QStringList* fields, QString* uid, bool* whole) = 0;
    virtual bool insert(QSqlDatabase& db, const QStringList& fields, qint64* id, QString* error) = 0;
    virtual bool update(QSqlDatabase& db, qint64 id, const QStringList& fields, bool whole, bool* changed,
                        QString* error) = 0;
    // The server's version of a record changed on both sides, marked as such.
    virtual QStringList markedAsConflict(const QStringList& fields) = 0;
    virtual QString nameOf(const QStringList& fields) = 0;
};

// `serverToken`: the collection's sync-token as the server gave it just now (from one listing of several
// collections); when it is the one kept from the last sync the server has nothing new, and only the book's
// changes, if any, cost requests.
SyncReport syncRecords(RecordKind& kind, DavClient& client, const QString& dataPath, const QUrl& collection,
                       bool syncCollection, const std::atomic_bool* cancel = nullptr,
                       const QString& serverToken = QString(), const SyncProgress& progress = {});

// The words that mark the server's version of a record changed on both sides.
QString conflictNote();
