// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncBook.h"

#include "Backup.h"
#include "DateSync.h"
#include "DavDiscovery.h"
#include "DavXml.h"
#include "Globals.h"
#include "ProgramFolder.h"
#include "Settings.h"

#include <QCoreApplication>

namespace {

// Gives the path with exactly one trailing slash, so "/dav/addr" and "/dav/addr/" both become
// "/dav/addr/"; the token keys built below and the lookups in run use this same form, so they
// match whichever way the server or the settings wrote the path.
QString folderPath(const QUrl& url)
{
    QString path = url.path(QUrl::FullyEncoded);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// When the address book and the calendar live side by side in one folder of the server (the usual home of a
// user's collections), the sync-tokens of both in one request: collection path -> token. Empty when they do
// not, or the server does not say; then each collection is asked on its own.
QHash<QString, QString> tokensTogether(DavClient& client, const QUrl& book, const QUrl& calendar)
{
    QHash<QString, QString> tokens;
    // The shared listing is tried only when both collections are known and on the same host and
    // port; otherwise the empty hash makes each sync ask its own collection.
    if (book.isEmpty() || calendar.isEmpty() || book.host() != calendar.host() || book.port() != calendar.port())
        return tokens;
    // The folder one level above the book; the calendar must resolve to the same folder.
    const QUrl parent = book.resolved(QUrl(QStringLiteral("..")));
    // When the parent comes out as the book's own folder, as at the server root, there is no
    // separate shared folder to list.
    if (folderPath(parent) != folderPath(calendar.resolved(QUrl(QStringLiteral("..")))) || folderPath(parent) == folderPath(book))
        return tokens;
    // A depth-1 PROPFIND returns the parent and each collection directly inside it, so one request
    // can carry both sync-tokens.
    const DavResponse r = client.propfind(parent, 1, DavXml::tokenQuery());
    if (!r.ok())
        return tokens; // the collections' own requests tell what is wrong
    const DavXml::Multistatus m = DavXml::parse(r.body);
    for (const DavXml::Resource& res : m.resources)
        if (!res.syncToken.isEmpty())
            tokens.insert(folderPath(parent.resolved(QUrl(res.href))), res.syncToken);
    return tokens;
}

} // namespace

namespace SyncBook {

QString backupPath() { return programFile(QStringLiteral("OSTREL before sync.tar.gz")); }

DavAccount settingsAccount(const QString& password)
{
    DavAccount a;
    a.server = QUrl(readSetting(QStringLiteral("SyncServer")));
    a.user = readSetting(QStringLiteral("SyncUser"));
    a.password = password;
    return a;
}

Outcome run(const QString& password, const std::atomic_bool* cancel, const SyncProgress& progress)
{
    Outcome out;
    // Returns a copy of out marked as failed, keeping any summaries already gathered, so an error
    // after the addresses still reports them.
    auto fail = [&](const QString& why) {
        out.ok = false;
        out.error = why;
        return out;
    };
    const DavAccount account = settingsAccount(password);
    if (account.server.isEmpty())
        return fail(QCoreApplication::translate("SyncBook", "No sync server is set up."));
    QString error;
    // The backup comes before any server request; if it fails, nothing is touched on either side.
    if (!Backup::createBackup(backupPath(), &error))
        return fail(QCoreApplication::translate("SyncBook", "The book could not be backed up, so it was not synced. %1").arg(error));
    DavClient client(account);
    client.setCancelFlag(cancel);
    QUrl book(readSetting(QStringLiteral("SyncAddressBook")));
    bool incremental = SettingTrue(readSetting(QStringLiteral("SyncAddressBookIncremental")));
    // Discovery runs only while either collection is unset, so after the first successful run the
    // saved URLs are used without asking the server.
    if (book.isEmpty() || readSetting(QStringLiteral("SyncCalendar")).isEmpty()) {
        const DavDiscovery d = discover(client);
        if (!d.ok)
            return fail(d.error);
        if (book.isEmpty()) {
            if (!d.addressBooks.isEmpty()) {
                book = d.addressBooks.first().url;
                incremental = d.addressBooks.first().syncCollection;
            } else {
                book = makeCollection(client, d.addressbookHome, false, QStringLiteral("Ostrel addresses"), &error);
                if (book.isEmpty())
                    return fail(error);
                // A collection just made is asked what it offers.
                for (const DavCollection& c : discover(client).addressBooks)
                    if (c.url == book)
                        incremental = c.syncCollection;
            }
            writeSetting(QStringLiteral("SyncAddressBook"), book.toString());
            writeSetting(QStringLiteral("SyncAddressBookIncremental"),
                         incremental ? QStringLiteral("True") : QStringLiteral("False"));
        }
        if (readSetting(QStringLiteral("SyncCalendar")).isEmpty()) {
            QUrl calendar = d.calendars.isEmpty() ? QUrl() : d.calendars.first().url;
            bool calendarIncremental = !d.calendars.isEmpty() && d.calendars.first().syncCollection;
            // A calendar is made only when the server named a calendar home; otherwise an empty
            // URL is saved, the setting stays empty, and the next run tries discovery again.
            if (calendar.isEmpty() && !d.calendarHome.isEmpty()) {
                calendar = makeCollection(client, d.calendarHome, true, QStringLiteral("Ostrel dates"), &error);
                if (calendar.isEmpty())
                    return fail(error);
                for (const DavCollection& c : discover(client).calendars)
                    if (c.url == calendar)
                        calendarIncremental = c.syncCollection;
            }
            writeSetting(QStringLiteral("SyncCalendar"), calendar.toString());
            writeSetting(QStringLiteral("SyncCalendarIncremental"),
                         calendarIncremental ? QStringLiteral("True") : QStringLiteral("False"));
        }
    }
    // Counting starts here, so the reported requests leave out backup and discovery and cover only
    // the token listing and the two syncs.
    const int before = client.requestCount();
    const QUrl calendar(readSetting(QStringLiteral("SyncCalendar")));
    const bool calendarIncremental = SettingTrue(readSetting(QStringLiteral("SyncCalendarIncremental")));
    // With nothing changed, this one request is the whole sync.
    const QHash<QString, QString> tokens
        = incremental && calendarIncremental ? tokensTogether(client, book, calendar) : QHash<QString, QString>();
    const SyncReport addresses
        = syncAddresses(client, Ostrel::DataPath, book, incremental, cancel, tokens.value(folderPath(book)), progress);
    out.summaries << addresses.summary(QStringLiteral("Addresses"));
    out.requests = client.requestCount() - before;
    out.cancelled = addresses.cancelled;
    // The calendar is not touched when the addresses fail: fail stops the run before the dates.
    if (!addresses.ok)
        return fail(addresses.error);
    // An empty calendar URL (the server had no calendar home) or a cancel during the addresses
    // skips the dates.
    if (!calendar.isEmpty() && !out.cancelled) {
        const int beforeDates = client.requestCount();
        const SyncReport dates
            = syncDates(client, Ostrel::DataPath, calendar, calendarIncremental,
                        SettingTrue(readSetting(QStringLiteral("SyncOtherOccasionsYearly")), true), cancel,
                        tokens.value(folderPath(calendar)), progress);
        out.summaries << dates.summary(QStringLiteral("Dates"));
        out.requests += client.requestCount() - beforeDates;
        out.cancelled = dates.cancelled;
        if (!dates.ok)
            return fail(dates.error);
    }
    return out;
}

} // namespace SyncBook
