// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Record identities: the UID that a record carries outside the book (in an exported card, on a sync
// server), kept in the program's own table ostrel_uid (table name, record ID, UID). The table is made on
// demand; a book without it simply has no identities yet. A UID is made once for a record and never
// changes, so an exported card read back in finds the record it came from.

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace RecordIdentity {

inline const QString TableName = QStringLiteral("ostrel_uid");

// Makes the table when it is missing.
bool ensureTable(QSqlDatabase& db, QString* error);

// The UIDs of the records `ids` of `table`, making and keeping one for each record that has none.
bool uidsOf(QSqlDatabase& db, const QString& table, const QList<qint64>& ids, QHash<qint64, QString>* out,
            QString* error);
// The UIDs already kept for `table`, without making any (a book opened read-only).
QHash<qint64, QString> knownUids(QSqlDatabase& db, const QString& table);

// The record of `table` that carries `uid` and still exists, or -1.
qint64 recordOf(QSqlDatabase& db, const QString& table, const QString& uid);

// Gives record `id` the UID `uid` (a card read in keeps the UID it came with); any other record holding
// that UID gives it up.
bool setUid(QSqlDatabase& db, const QString& table, qint64 id, const QString& uid, QString* error);

// A new UID: "urn:uuid:" and a random RFC 4122 UUID. UIDs are kept exactly as a card carries them.
QString newUid();

} // namespace RecordIdentity
