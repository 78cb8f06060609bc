// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding the user's address books and calendars on a server (RFC 6764): the address as typed, else
// /.well-known/carddav and /.well-known/caldav, asked for the current-user-principal; the principal asked
// for its addressbook-home-set and calendar-home-set; each home listed one level deep.

#include "DavClient.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

struct DavCollection {
    QUrl url;
    QString displayName;
    bool syncCollection = false; // the server offers the sync-collection report here
    QStringList components; // a calendar's component kinds
};

struct DavDiscovery {
    bool ok = false;
    QString error; // why nothing could be found, for the user
    QUrl principal;
    QUrl addressbookHome;
    QUrl calendarHome;
    QList<DavCollection> addressBooks;
    QList<DavCollection> calendars;
};

DavDiscovery discover(DavClient& client);

// Makes a new address book (or calendar) named `displayName` in `home`; returns its address, or an empty
// one with `error` set.
QUrl makeCollection(DavClient& client, const QUrl& home, bool calendar, const QString& displayName,
                    QString* error);

// A collection's address with the trailing "/" that collections carry.
QUrl asCollection(const QUrl& url);
