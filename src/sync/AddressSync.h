// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The address book kept in step with a CardDAV address book (the engine is RecordSync's): cards written by
// the program's own vCard writer, read by its own reader; a card from another client comes in as the import
// takes it, and a record it updates keeps its mark for the book.

#include "RecordSync.h"

SyncReport syncAddresses(DavClient& client, const QString& dataPath, const QUrl& collection, bool syncCollection,
                         const std::atomic_bool* cancel = nullptr, const QString& serverToken = QString(),
                         const SyncProgress& progress = {});
