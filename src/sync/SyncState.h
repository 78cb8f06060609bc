// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the book remembers of a sync, in the program's own tables (the upgrade keeps them; a book without
// them is simply not synced yet):
//   ostrel_sync       (TBL, ID, HREF, ETAG, UID, HASH): each synced record, where it lives on the server, the
//                     server's version of it and the fingerprint of the record as it was at that sync;
//   ostrel_sync_token (COLLECTION, TOKEN): the sync-collection token of each collection.

#include <QHash>
#include <QSqlDatabase>
#include <QString>

namespace SyncState {

struct Entry {
    qint64 id = -1;
    QString href;
    QString etag;
    QString uid;
    QString hash;
};

bool ensureTables(QSqlDatabase& db, QString* error);
// The entries of a table (for one collection: all hrefs of the table live in the one collection).
QHash<qint64, Entry> entries(QSqlDatabase& db, const QString& table);
bool save(QSqlDatabase& db, const QString& table, const Entry& entry, QString* error);
bool remove(QSqlDatabase& db, const QString& table, qint64 id, QString* error);
QString token(QSqlDatabase& db, const QString& collection);
bool saveToken(QSqlDatabase& db, const QString& collection, const QString& token, QString* error);

} // namespace SyncState
