// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dates by Month kept in step with a CalDAV calendar (the engine is RecordSync's), each record one
// all-day event (DateEvents). The server's version of a record changed on both sides is marked in its
// occasion, the dates having no notes.

#include "RecordSync.h"

SyncReport syncDates(DavClient& client, const QString& dataPath, const QUrl& collection, bool syncCollection,
                     bool otherOccasionsYearly, const std::atomic_bool* cancel = nullptr, const QString& serverToken = QString(),
                         const SyncProgress& progress = {});
