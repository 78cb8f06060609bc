// SPDX-License-Identifier: GPL-3.0-or-later
// Discovery walks principal -> home sets -> collections, a request or two each.

#include "DavDiscovery.h"

#include "DavXml.h"

#include <QCoreApplication>
#include <QUuid>

namespace {

// The first answer to a PROPFIND that reads as a multistatus, or the failure that says most.
DavXml::Multistatus ask(DavClient& client, const QUrl& url, int depth, const QByteArray& body, DavResponse* answer)
{
    *answer = client.propfind(url, depth, body);
    // A failed answer gives an empty multistatus. The caller reads the failure from answer.
    if (!answer->ok())
        return {};
    return DavXml::parse(answer->body);
}

} // namespace

// The trailing slash makes relative resolution go inside the collection. Resolving "x" against
// ".../books" gives ".../x", but against ".../books/" gives ".../books/x".
QUrl asCollection(const QUrl& url)
{
    QUrl u = url;
    if (!u.path().endsWith(QLatin1Char('/')))
        u.setPath(u.path() + QLatin1Char('/'));
    return u;
}

DavDiscovery discover(DavClient& client)
{
    DavDiscovery d;
    const QUrl server = client.account().server;
    if (!server.isValid() || server.host().isEmpty()) {
        d.error = QCoreApplication::translate("DavDiscovery", "The server address \"%1\" is not a web address.").arg(server.toString());
        return d;
    }
    // The typed address is asked first, then the two well-known paths at the root of its host.
    const QList<QUrl> candidates = { server, server.resolved(QUrl(QStringLiteral("/.well-known/carddav"))),
                                     server.resolved(QUrl(QStringLiteral("/.well-known/caldav"))) };
    DavResponse answer;
    QString lastProblem;
    for (const QUrl& url : candidates) {
        const DavXml::Multistatus m = ask(client, url, 0, DavXml::principalQuery(), &answer);
        // A transport failure or a rejected password ends discovery at once. Any other failed
        // status moves on to the next candidate.
        if (!answer.error.isEmpty() || answer.status == 401) {
            d.error = answer.describe(); // no network, refused, a wrong password: asking elsewhere cannot help
            return d;
        }
        for (const DavXml::Resource& r : m.resources)
            if (!r.principal.isEmpty()) {
                // The principal's href is resolved against where the answer came from, so a
                // redirect to another path or host is followed.
                d.principal = answer.url.resolved(QUrl(r.principal));
                break;
            }
        if (!d.principal.isEmpty())
            break;
        // Only the last candidate's problem is kept for the final message.
        lastProblem = answer.ok() ? QCoreApplication::translate("DavDiscovery", "The server does not tell who the user is (no principal).")
                                  : answer.describe();
    }
    if (d.principal.isEmpty()) {
        d.error = QCoreApplication::translate("DavDiscovery", "No address books or calendars were found at %1. %2")
                      .arg(server.toDisplayString(QUrl::RemoveUserInfo), lastProblem);
        return d;
    }
    const DavXml::Multistatus homes = ask(client, d.principal, 0, DavXml::homeSetQuery(), &answer);
    if (!answer.ok()) {
        d.error = answer.describe();
        return d;
    }
    // When several resources name a home, the last one read wins.
    for (const DavXml::Resource& r : homes.resources) {
        if (!r.addressbookHome.isEmpty())
            d.addressbookHome = asCollection(answer.url.resolved(QUrl(r.addressbookHome)));
        if (!r.calendarHome.isEmpty())
            d.calendarHome = asCollection(answer.url.resolved(QUrl(r.calendarHome)));
    }
    if (d.addressbookHome.isEmpty() && d.calendarHome.isEmpty()) {
        d.error = QCoreApplication::translate("DavDiscovery", "The server keeps no address books or calendars for this user.");
        return d;
    }
    QList<QUrl> listed;
    // The address book and calendar homes can be one URL, and it is then listed only once.
    for (const QUrl& home : { d.addressbookHome, d.calendarHome }) {
        if (home.isEmpty() || listed.contains(home))
            continue;
        listed << home;
        // Depth 1 returns the home itself with its children. The home is kept only if it is itself
        // an address book or calendar.
        const DavXml::Multistatus m = ask(client, home, 1, DavXml::collectionQuery(), &answer);
        if (!answer.ok()) {
            d.error = answer.describe();
            return d;
        }
        for (const DavXml::Resource& r : m.resources) {
            DavCollection c;
            c.url = asCollection(answer.url.resolved(QUrl(r.href)));
            // Without a display name, the last path segment is used: "/dav/books/work/" gives
            // "work".
            c.displayName = r.displayName.isEmpty() ? c.url.path().section(QLatin1Char('/'), -2, -2) : r.displayName;
            c.syncCollection = r.reports.contains(QStringLiteral("sync-collection"));
            c.components = r.components;
            if (r.isAddressBook())
                d.addressBooks << c;
            else if (r.isCalendar())
                d.calendars << c;
        }
    }
    d.ok = true;
    return d;
}

QUrl makeCollection(DavClient& client, const QUrl& home, bool calendar, const QString& displayName, QString* error)
{
    // A random UUID gives the new collection a name that does not collide with others under the
    // home.
    const QUrl url = asCollection(
        home.resolved(QUrl(QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('/'))));
    const DavResponse r = client.mkcol(url, calendar ? DavXml::makeCalendar(displayName)
                                                     : DavXml::makeAddressBook(displayName));
    if (!r.ok()) {
        if (error)
            *error = QCoreApplication::translate("DavDiscovery", "The %1 could not be made: %2")
                         .arg(calendar ? QStringLiteral("calendar") : QCoreApplication::translate("DavDiscovery", "address book"), r.describe());
        // Failure returns an empty URL. The reason is written only when an error pointer is given.
        return {};
    }
    return url;
}
