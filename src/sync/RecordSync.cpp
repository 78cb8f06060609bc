// SPDX-License-Identifier: GPL-3.0-or-later
// One sync of a table: list the server's changes, read the book's, ask before many deletions, then apply the
// server's changes to the book (one transaction) and send the book's to the server (each item on its own,
// its state saved as soon as the server has it).

#include "RecordSync.h"

#include "Database.h"
#include "DavXml.h"
#include "Prompt.h"
#include "RecordIdentity.h"
#include "SyncState.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Changed hrefs are fetched in groups of this size per REPORT. For example, 450 changes take three
// requests: 200, 200 and 50.
constexpr int MultigetBatch = 200;
constexpr int StateBatch = 200; // cards' states written together at most
constexpr int StateBatchMs = 500; // and at least this often

// Fields are joined with the 0x1f unit separator, so ["a","bc"] and ["ab","c"] hash differently.
// The SHA-1 hex is compared with the hash saved at the last sync to tell whether the book changed
// a record since then.
QString hashOf(const QStringList& fields)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(fields.join(QChar(0x1f)).toUtf8(), QCryptographicHash::Sha1).toHex());
}

// The path of an href, percent-encoded as the server writes it, for comparing.
QString pathOf(const QUrl& base, const QString& href) { return base.resolved(QUrl(href)).path(QUrl::FullyEncoded); }

// Defaults to No, so only an explicit Yes allows the deletions.
bool askDeletions(int count, int of, const QString& what, const QString& where)
{
    const PromptAnswer a = ask(QCoreApplication::translate("RecordSync", "This sync would delete %1 of the %2 %3 %4.\n\nDo you want to "
                                              "delete them? (No keeps them.)")
                                   .arg(count)
                                   .arg(of)
                                   .arg(what, where),
                               PromptButtons::YesNo, PromptIcon::Question, QStringLiteral("Sync"), PromptAnswer::No);
    return a == PromptAnswer::Yes;
}

} // namespace

QString conflictNote()
{
    // The note is stamped with the current local time, to the minute.
    return QStringLiteral("The server's version, kept by the sync of %1 because this record was changed both "
                          "here and on the server.")
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

// Conflicts, problems, the cancel notice and the error are each appended only when they apply. The
// error comes last, and only when ok is false.
QString SyncReport::summary(const QString& what) const
{
    QString text = QCoreApplication::translate("RecordSync", "%1: from the server %2 added, %3 changed, %4 deleted; to the server %5 added, "
                                  "%6 changed, %7 deleted.")
                       .arg(what)
                       .arg(fromServerAdded)
                       .arg(fromServerChanged)
                       .arg(fromServerDeleted)
                       .arg(toServerAdded)
                       .arg(toServerChanged)
                       .arg(toServerDeleted);
    if (!conflicts.isEmpty())
        text += QCoreApplication::translate("RecordSync", "\nChanged on both sides, both versions kept (the server's as a second record): ")
            + conflicts.join(QStringLiteral(", "));
    if (!problems.isEmpty())
        text += QStringLiteral("\n") + problems.join(QLatin1Char('\n'));
    if (cancelled)
        text += QCoreApplication::translate("RecordSync", "\nStopped: what was done before is kept; the next sync goes on from there.");
    if (!ok)
        text += QStringLiteral("\n") + error;
    return text;
}

SyncReport syncRecords(RecordKind& kind, DavClient& client, const QString& dataPath, const QUrl& collectionUrl,
                       bool syncCollection, const std::atomic_bool* cancel, const QString& serverToken,
                       const SyncProgress& progress)
{
    const QString Table = kind.table();
    SyncReport report;
    const int requestsBefore = client.requestCount();
    // The state of cards the server has taken, written to the book together every so often rather than one
    // write each (a state lost to a crash is found again by the card's UID at the next sync); the book is
    // not held while a request is under way.
    QSqlDatabase* stateDb = nullptr;
    QList<SyncState::Entry> unsaved;
    QElapsedTimer sinceSaved;
    sinceSaved.start();
    // Writes every pending entry in one transaction, and the && stops further saves after the
    // first failure. unsaved is cleared and the timer restarted whether or not the commit
    // succeeded. With nothing pending, or before the book is open, it returns true.
    auto saveStates = [&]() -> bool {
        if (unsaved.isEmpty() || !stateDb)
            return true;
        QString why;
        bool saved = stateDb->transaction();
        for (const SyncState::Entry& e : std::as_const(unsaved))
            saved = saved && SyncState::save(*stateDb, Table, e, &why);
        saved = saved ? stateDb->commit() : (stateDb->rollback(), false);
        unsaved.clear();
        sinceSaved.restart();
        return saved;
    };
    // Every exit flushes pending states, ignoring whether that succeeds, and counts the requests
    // made during this sync only.
    auto finish = [&](SyncReport& r) -> SyncReport {
        saveStates();
        r.requests = client.requestCount() - requestsBefore;
        return r;
    };
    auto stopped = [&] { return cancel && cancel->load(); };
    QElapsedTimer sinceTold;
    // Messages are throttled to one per 200 ms unless always is set. The first call always passes
    // because the timer is not yet started.
    auto tell = [&](const QString& what, bool always) {
        if (progress && (always || !sinceTold.isValid() || sinceTold.elapsed() >= 200)) {
            progress(what);
            sinceTold.start();
        }
    };
    auto fail = [&](const QString& why) -> SyncReport {
        // Cancellation is checked first, so a request that failed because the user cancelled is
        // reported as cancelled rather than as an error.
        if (stopped()) {
            // A request cut short by Cancel: stopped, not failed (what was done before is kept).
            report.cancelled = true;
            return finish(report);
        }
        report.ok = false;
        report.error = why;
        return finish(report);
    };
    const QUrl collection = collectionUrl;
    // User info is removed so that the token saved for a collection does not depend on credentials
    // written into its URL.
    const QString collectionKey = collection.toString(QUrl::RemoveUserInfo);

    DbConnection conn(dataPath, DbConnection::ReadWrite);
    QString error;
    if (!conn.isOpen())
        return fail(QCoreApplication::translate("RecordSync", "The book could not be opened: %1").arg(conn.errorText()));
    QSqlDatabase& db = conn.db();
    stateDb = &db;
    if (!kind.prepare(db, &error))
        return fail(QCoreApplication::translate("RecordSync", "The book could not be opened: %1").arg(error));
    if (!SyncState::ensureTables(db, &error) || !RecordIdentity::ensureTable(db, &error))
        return fail(QCoreApplication::translate("RecordSync", "The sync state could not be kept in the book: %1").arg(error));
    QHash<qint64, QStringList> local;
    if (!kind.readAll(db, &local, &error))
        return fail(error);
    QHash<qint64, QString> hashes;
    for (auto it = local.cbegin(); it != local.cend(); ++it)
        hashes.insert(it.key(), hashOf(it.value()));
    QHash<qint64, SyncState::Entry> state = SyncState::entries(db, Table);
    QHash<QString, qint64> byHref;
    // byHref maps each saved href back to its record id, to match the server's listing against the
    // book.
    for (const SyncState::Entry& e : state)
        byHref.insert(e.href, e.id);

    // 1. What changed on the server: href -> ETag, and the hrefs gone.
    QHash<QString, QString> changed;
    QSet<QString> gone;
    QString newToken;
    bool listed = false;
    // When the caller's serverToken equals the token saved at the last sync, the server has
    // nothing new, and no listing request is made.
    if (syncCollection && !serverToken.isEmpty() && serverToken == SyncState::token(db, collectionKey)) {
        newToken = serverToken; // nothing new on the server
        listed = true;
    } else if (syncCollection) {
        tell(QCoreApplication::translate("RecordSync", "Asking the server what changed in the %1...").arg(kind.plural()), true);
        const QString token = SyncState::token(db, collectionKey);
        DavResponse r = client.report(collection, 0, DavXml::syncCollection(token));
        // With no saved token, the report lists every member. This makes it a full listing in
        // which a saved href that is absent counts as gone.
        bool full = token.isEmpty();
        // A saved token rejected with 400, 403 or 409 is dropped, and the report is repeated with
        // an empty token as a full listing.
        if (!r.ok() && !token.isEmpty() && (r.status == 403 || r.status == 409 || r.status == 400)) {
            // The token is no longer valid: start over with the whole collection.
            r = client.report(collection, 0, DavXml::syncCollection({}));
            full = true;
        }
        if (!r.ok())
            return fail(QCoreApplication::translate("RecordSync", "The %1 on the server could not be read. %2").arg(kind.plural(), r.describe()));
        const DavXml::Multistatus m = DavXml::parse(r.body);
        if (!m.ok)
            return fail(m.error);
        QSet<QString> present;
        for (const DavXml::Resource& res : m.resources) {
            const QString href = pathOf(collection, res.href);
            // The collection's own entry is not a card and is skipped.
            if (href == collection.path(QUrl::FullyEncoded))
                continue;
            // In a sync-collection answer, a response status of 404 means the member was deleted.
            if (res.status == 404) {
                gone.insert(href);
                continue;
            }
            present.insert(href);
            const qint64 id = byHref.value(href, -1);
            // An href not yet known, or one whose ETag differs from the saved one, is fetched.
            if (id < 0 || state.value(id).etag != res.etag)
                changed.insert(href, res.etag);
        }
        // Only a full listing shows absence. An incremental one lists only changes, so unlisted
        // hrefs cannot be taken as gone there.
        if (full)
            for (const SyncState::Entry& e : state)
                if (!present.contains(e.href))
                    gone.insert(e.href);
        newToken = m.syncToken;
        listed = true;
    }
    if (!listed) {
        // Without sync-collection, a Depth 1 PROPFIND lists every member's ETag. Every saved href
        // missing from it is treated as gone.
        const DavResponse r = client.propfind(collection, 1, DavXml::etagQuery());
        if (!r.ok())
            return fail(QCoreApplication::translate("RecordSync", "The address book on the server could not be read. %1").arg(r.describe()));
        const DavXml::Multistatus m = DavXml::parse(r.body);
        if (!m.ok)
            return fail(m.error);
        QSet<QString> present;
        for (const DavXml::Resource& res : m.resources) {
            // Entries marked as collections, including the collection itself, are skipped.
            if (res.resourceTypes.contains(QStringLiteral("collection")))
                continue;
            const QString href = pathOf(collection, res.href);
            present.insert(href);
            const qint64 id = byHref.value(href, -1);
            if (id < 0 || state.value(id).etag != res.etag)
                changed.insert(href, res.etag);
        }
        for (const SyncState::Entry& e : state)
            if (!present.contains(e.href))
                gone.insert(e.href);
    }
    if (stopped()) {
        report.cancelled = true;
        return finish(report);
    }

    // 2. The changed cards themselves.
    if (!changed.isEmpty())
        tell(QCoreApplication::translate("RecordSync", "Reading %1 changed %2 from the server...").arg(changed.size()).arg(kind.plural()), true);
    QHash<QString, QPair<QString, QByteArray>> fetched; // href -> (ETag, card)
    const QStringList hrefs = changed.keys();
    for (qsizetype i = 0; i < hrefs.size(); i += MultigetBatch) {
        const QStringList batch = hrefs.mid(i, MultigetBatch);
        const DavResponse r = client.report(collection, 1, kind.calendar() ? DavXml::calendarMultiget(batch)
                                                                           : DavXml::addressbookMultiget(batch));
        if (!r.ok())
            return fail(QCoreApplication::translate("RecordSync", "The changed %1 could not be read from the server. %2").arg(kind.plural(), r.describe()));
        const DavXml::Multistatus m = DavXml::parse(r.body);
        if (!m.ok)
            return fail(m.error);
        // Responses without data are skipped. Their hrefs stay in changed but are not in fetched,
        // so step 4 does not touch them.
        for (const DavXml::Resource& res : m.resources)
            if (!res.data.isEmpty())
                fetched.insert(pathOf(collection, res.href), { res.etag, res.data });
        if (stopped()) {
            report.cancelled = true;
            return finish(report);
        }
    }

    // 3. What each side would lose; more than a quarter of a side is asked about first.
    QList<qint64> deleteHere; // records the server deleted and the book did not change
    for (const QString& href : gone) {
        const qint64 id = byHref.value(href, -1);
        // A record is deleted here only if it is still in the book and its hash equals the one
        // saved at the last sync, meaning it was not edited here since.
        if (id >= 0 && local.contains(id) && hashes.value(id) == state.value(id).hash)
            deleteHere << id;
    }
    QList<qint64> deleteThere; // records the book deleted, still on the server
    // Records deleted here are sent as deletions only if the server neither deleted nor changed
    // them meanwhile.
    for (const SyncState::Entry& e : state)
        if (!local.contains(e.id) && !gone.contains(e.href) && !changed.contains(e.href))
            deleteThere << e.id;
    const int remoteCount = int(state.size());
    bool mayDeleteHere = true, mayDeleteThere = true;
    // A question is asked only when more than a quarter of a side would go. For example, 30 of 100
    // records gives 120 > 100 and asks, while 25 of 100 gives 100, which is not more, and does not
    // ask.
    if (!deleteHere.isEmpty() && deleteHere.size() * 4 > local.size())
        mayDeleteHere = askDeletions(int(deleteHere.size()), int(local.size()), kind.plural(), QCoreApplication::translate("RecordSync", "in this book"));
    if (!deleteThere.isEmpty() && deleteThere.size() * 4 > remoteCount)
        mayDeleteThere = askDeletions(int(deleteThere.size()), remoteCount, kind.plural(), QCoreApplication::translate("RecordSync", "on the server"));

    // 4. The server's changes into the book, in one transaction.
    if (!db.transaction())
        return fail(db.lastError().text());
    bool ok = true;
    // Only the first failure is kept: its description is put in front of the error text the step
    // left. step is returned so that the caller can break out.
    auto check = [&](bool step, const QString& what) {
        if (!step && ok) {
            ok = false;
            error = what + QStringLiteral(" ") + error;
        }
        return step;
    };
    for (auto it = fetched.cbegin(); it != fetched.cend() && ok; ++it) {
        const QString& href = it.key();
        QStringList fields;
        QString uid;
        bool whole = false;
        // A card that cannot be converted is reported and skipped. No state is written for it, and
        // the book is left unchanged.
        if (!kind.fromServer(it.value().second, &fields, &uid, &whole)) {
            report.problems << QCoreApplication::translate("RecordSync", "%1 on the server cannot be read or has no name; it was left there.").arg(href);
            continue;
        }
        qint64 id = byHref.value(href, -1);
        if (id >= 0 && !local.contains(id))
            id = -1; // deleted here, changed there: the server's version comes back
        // Without a saved href, a record carrying the same UID and not yet tracked is taken as the
        // same card, so that no duplicate is added.
        if (id < 0 && !uid.isEmpty()) {
            const qint64 known = RecordIdentity::recordOf(db, Table, uid);
            if (known >= 0 && !state.contains(known))
                id = known; // a record of this book already on the server (an earlier export, another sync)
        }
        SyncState::Entry entry { -1, href, it.value().first, uid, {} };
        // A conflict arises when the record is tracked and its current hash differs from the saved
        // one, meaning it was edited here since the last sync.
        if (id >= 0 && state.contains(id) && hashes.value(id) != state.value(id).hash) {
            // Changed on both sides: the book's version stays and goes to the server; the server's is kept
            // as a second record.
            report.conflicts << kind.nameOf(local.value(id));
            qint64 copy = -1;
            if (!check(kind.insert(db, kind.markedAsConflict(fields), &copy, &error),
                       QCoreApplication::translate("RecordSync", "A conflicting record could not be kept.")))
                break;
            // The copy has no state entry, so step 5 sends it to the server as a new card.
            local.insert(copy, kind.readOne(db, copy)); // sent to the server below
            hashes.insert(copy, hashOf(local.value(copy)));
            SyncState::Entry mine = state.value(id);
            // Only the ETag moves forward and the saved hash stays old. Step 5 therefore sees the
            // book's version as changed and sends it against the server's current ETag.
            mine.etag = it.value().first; // the book's version replaces this one on the server
            check(SyncState::save(db, Table, mine, &error), QString());
            state[id] = mine;
            continue;
        }
        if (id >= 0) {
            bool differs = false;
            // differs is set only when the stored fields really changed, so only those updates are
            // counted.
            if (!check(kind.update(db, id, fields, whole, &differs, &error), QCoreApplication::translate("RecordSync", "A record could not be updated.")))
                break;
            if (differs)
                ++report.fromServerChanged;
        } else {
            if (!check(kind.insert(db, fields, &id, &error), QCoreApplication::translate("RecordSync", "A record could not be added.")))
                break;
            ++report.fromServerAdded;
        }
        if (!uid.isEmpty())
            check(RecordIdentity::setUid(db, Table, id, uid, &error), QString());
        // The record is read back from the book. This keeps the hash matching what the book holds,
        // not what the server sent, so step 5 does not send it straight back.
        local.insert(id, kind.readOne(db, id));
        hashes.insert(id, hashOf(local.value(id)));
        entry.id = id;
        entry.hash = hashes.value(id);
        check(SyncState::save(db, Table, entry, &error), QString());
        state.insert(id, entry);
        byHref.insert(href, id);
    }
    for (const QString& href : gone) {
        if (!ok)
            break;
        const qint64 id = byHref.value(href, -1);
        if (id < 0)
            continue;
        // Only records in deleteHere are deleted. For every other gone href, only its state is
        // removed below.
        if (deleteHere.contains(id)) {
            // When the user refused, both the record and its state stay, so the same deletion is
            // found again next time.
            if (!mayDeleteHere)
                continue; // kept, asked again next time
            QSqlQuery q(db);
            q.prepare(QStringLiteral("DELETE FROM [%1] WHERE [ID]=?").arg(Table));
            q.addBindValue(id);
            if (!q.exec()) {
                error = q.lastError().text();
                ok = false;
                break;
            }
            local.remove(id);
            ++report.fromServerDeleted;
        }
        // Changed here meanwhile: the record stays and goes back to the server as a new card.
        check(SyncState::remove(db, Table, id, &error), QString());
        state.remove(id);
    }
    // Any failure rolls back every change of step 4, leaving the book as it was before this sync's
    // changes.
    if (!ok) {
        db.rollback();
        return fail(QCoreApplication::translate("RecordSync", "The server's changes could not be saved in the book; it is as it was. %1").arg(error));
    }
    if (!db.commit()) {
        error = db.lastError().text();
        db.rollback();
        return fail(QCoreApplication::translate("RecordSync", "The server's changes could not be saved in the book. %1").arg(error));
    }

    // 5. The book's changes to the server, each card's state saved once the server has it.
    QHash<qint64, QString> uids;
    // Every record that is still in the book after step 4 gets a UID here, which is needed to
    // build its card and its file name.
    if (!RecordIdentity::uidsOf(db, Table, local.keys(), &uids, &error))
        return fail(QCoreApplication::translate("RecordSync", "The %1 could not be given their UIDs. %2").arg(kind.plural(), error));
    bool pushed = false;
    int toSend = 0, sent = 0;
    // The count uses the same test as the skip below, so "Sending n of m" reaches m when all sends
    // succeed.
    for (auto it = local.cbegin(); it != local.cend(); ++it)
        if (!state.contains(it.key()) || state.value(it.key()).hash != hashes.value(it.key()))
            ++toSend;
    for (auto it = local.cbegin(); it != local.cend(); ++it) {
        if (stopped()) {
            report.cancelled = true;
            return finish(report);
        }
        const qint64 id = it.key();
        const bool known = state.contains(id);
        if (known && state.value(id).hash == hashes.value(id))
            continue;
        // The first message is always shown, and later ones follow the 200 ms throttle.
        tell(QCoreApplication::translate("RecordSync", "Sending %1 of %2 %3...").arg(++sent).arg(toSend).arg(kind.plural()), sent == 1);
        const QString uid = uids.value(id);
        const QString name = kind.nameOf(it.value());
        const QByteArray data = kind.toServer(it.value(), uid);
        SyncState::Entry entry = known ? state.value(id) : SyncState::Entry {};
        if (!known) {
            // The file name is the last colon-separated part of the UID, with every character
            // outside A-Z, a-z, 0-9, ., _ and - replaced. For example, "urn:uuid:ab/c" becomes
            // "ab_c" followed by the kind's extension.
            QString file = uid.section(QLatin1Char(':'), -1);
            file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
            entry = { id, collection.resolved(QUrl(file + kind.extension())).path(QUrl::FullyEncoded), {}, uid, {} };
        }
        const DavResponse r = client.put(collection.resolved(QUrl(entry.href)), data, kind.contentType(),
                                         known ? entry.etag : QString(), !known);
        // 412 means the server's copy no longer matches the ETag given. The state is left as it
        // was, and the card is skipped for this sync.
        if (r.status == 412) {
            report.problems << QCoreApplication::translate("RecordSync", "%1 was changed on the server meanwhile; the next sync takes it up.")
                                   .arg(name);
            continue;
        }
        if (!r.ok()) {
            // No answer, a server error or a 401 stops the whole sync. Any other refusal is noted
            // for that card alone, and sending goes on.
            if (r.status == 0 || r.status >= 500 || r.status == 401)
                return fail(QCoreApplication::translate("RecordSync", "The server stopped taking the %1. %2").arg(kind.plural(), r.describe()));
            report.problems << QCoreApplication::translate("RecordSync", "The server refused %1: %2").arg(name, r.describe());
            continue;
        }
        pushed = true;
        entry.etag = r.etag();
        entry.hash = hashes.value(id);
        unsaved << entry;
        // Pending states are written once 200 are waiting or 500 ms have passed since the last
        // write.
        if ((unsaved.size() >= StateBatch || sinceSaved.elapsed() >= StateBatchMs) && !saveStates())
            return fail(QCoreApplication::translate("RecordSync", "The sync state could not be kept in the book: %1").arg(db.lastError().text()));
        state.insert(id, entry);
        ++(known ? report.toServerChanged : report.toServerAdded);
    }
    if (!saveStates())
        return fail(QCoreApplication::translate("RecordSync", "The sync state could not be kept in the book: %1").arg(db.lastError().text()));
    if (mayDeleteThere) {
        for (qint64 id : deleteThere) {
            const SyncState::Entry e = state.value(id);
            const DavResponse r = client.remove(collection.resolved(QUrl(e.href)), e.etag);
            // The server's copy changed after the deletion here. Its state is removed and the card
            // stays on the server.
            if (r.status == 412) {
                report.problems << QCoreApplication::translate("RecordSync", "A record deleted here was changed on the server; it is kept there.");
                SyncState::remove(db, Table, id, &error);
                continue;
            }
            // A 404 counts as deleted, since the card is already gone from the server.
            if (!r.ok() && r.status != 404) {
                if (r.status == 0 || r.status >= 500)
                    return fail(QCoreApplication::translate("RecordSync", "The server stopped taking the deletions. %1").arg(r.describe()));
                report.problems << QCoreApplication::translate("RecordSync", "The server refused a deletion: %1").arg(r.describe());
                continue;
            }
            SyncState::remove(db, Table, id, &error);
            ++report.toServerDeleted;
            pushed = true;
        }
    }

    // 6. The token to start from next time; after our own writes it is asked for again, so that they do not
    // come back as the server's changes.
    if (syncCollection) {
        // After our own writes, the report is repeated from the token we started with. The new
        // token is taken only if every change it lists matches the states just saved. Otherwise
        // the older token is kept, so that changes by others come in next time.
        if (pushed) {
            const DavResponse r = client.report(collection, 0, DavXml::syncCollection(newToken));
            const DavXml::Multistatus m = DavXml::parse(r.body);
            if (r.ok() && m.ok) {
                bool onlyOurs = true;
                const QHash<qint64, SyncState::Entry> now = SyncState::entries(db, Table);
                QHash<QString, QString> etags;
                for (const SyncState::Entry& e : now)
                    etags.insert(e.href, e.etag);
                for (const DavXml::Resource& res : m.resources) {
                    const QString href = pathOf(collection, res.href);
                    if (href == collection.path(QUrl::FullyEncoded))
                        continue;
                    // Worked example: a 404 for an href still in the saved states, or an ETag
                    // different from the saved one, is a change not made by us. Either case keeps
                    // the older token.
                    if (res.status == 404 ? etags.contains(href) : etags.value(href) != res.etag)
                        onlyOurs = false;
                }
                if (onlyOurs)
                    newToken = m.syncToken;
            }
        }
        // The token is written only when it is non-empty and differs from the saved one.
        if (!newToken.isEmpty() && newToken != SyncState::token(db, collectionKey)
            && !SyncState::saveToken(db, collectionKey, newToken, &error))
            return fail(error);
    }
    return finish(report);
}
