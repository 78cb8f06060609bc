// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The XML of WebDAV, CardDAV and CalDAV: the request bodies we send and the multistatus answers we read
// (RFC 4918, 6352, 4791, 6578). Properties a server answers with a status other than 2xx are left out.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace DavXml {

struct Resource {
    QString href; // as the server wrote it (a path, percent-encoded)
    int status = 0; // the response's own status, when it gives one (sync-collection: 404 = deleted)
    QString etag;
    QString displayName;
    QStringList resourceTypes; // local names: collection, addressbook, calendar, principal
    QStringList reports; // local names of the supported reports (sync-collection, addressbook-multiget, ...)
    QStringList components; // a calendar's component kinds (VEVENT, VTODO)
    QString principal; // current-user-principal
    QString addressbookHome;
    QString calendarHome;
    QString syncToken;
    QString ctag;
    QByteArray data; // address-data or calendar-data
    bool isAddressBook() const { return resourceTypes.contains(QStringLiteral("addressbook")); }
    bool isCalendar() const { return resourceTypes.contains(QStringLiteral("calendar")); }
};

struct Multistatus {
    bool ok = false; // the body is a multistatus
    QString error; // why not
    QList<Resource> resources;
    QString syncToken; // the sync-collection report's new token
};

Multistatus parse(const QByteArray& body);

// PROPFIND bodies.
QByteArray principalQuery(); // current-user-principal
QByteArray homeSetQuery(); // addressbook-home-set, calendar-home-set
QByteArray collectionQuery(); // resourcetype, displayname, supported-report-set, sync-token, getctag, components
QByteArray etagQuery(); // getetag (Depth 1 over a collection: every member's ETag)
QByteArray tokenQuery(); // sync-token, getctag (Depth 1 over a home: each collection's state in one answer)

// REPORT bodies.
QByteArray syncCollection(const QString& token); // RFC 6578, getetag of each change
QByteArray addressbookMultiget(const QStringList& hrefs);
QByteArray calendarMultiget(const QStringList& hrefs);

// Extended MKCOL bodies.
QByteArray makeAddressBook(const QString& displayName);
QByteArray makeCalendar(const QString& displayName);

// Escapes text for an XML element.
QString escaped(const QString& text);

} // namespace DavXml
