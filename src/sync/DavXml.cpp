// SPDX-License-Identifier: GPL-3.0-or-later
// Reading multistatus answers with QXmlStreamReader, namespaces aware; writing the few bodies we send.

#include "DavXml.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

namespace DavXml {

namespace {

    // The namespace URI that parse requires of the root element. Elements below the root are
    // matched by local name only, so DAV:, CardDAV, CalDAV and calendarserver elements are found
    // whatever prefix the server gives them.
    const QString Dav = QStringLiteral("DAV:");

    // The text of every href element inside the current one.
    QStringList hrefsIn(QXmlStreamReader& x)
    {
        QStringList out;
        // readNextStartElement returns false at the current element's end tag. The loop therefore
        // stops there, and the reader is left just past the element that was current on entry.
        // Non-href children are searched recursively, so an href at any depth is collected in
        // document order.
        while (x.readNextStartElement()) {
            if (x.name() == QLatin1String("href"))
                out << x.readElementText().trimmed();
            else
                out += hrefsIn(x);
        }
        return out;
    }

    // The local names of every element inside the current one.
    QStringList namesIn(QXmlStreamReader& x)
    {
        QStringList out;
        while (x.readNextStartElement()) {
            out << x.name().toString();
            // A comp element yields both "comp" and a prefixed entry. For example, <cal:comp
            // name="VEVENT"/> adds "comp" then "comp:VEVENT", and readProp keeps only the prefixed
            // ones.
            if (x.name() == QLatin1String("comp"))
                out << QStringLiteral("comp:") + x.attributes().value(QLatin1String("name")).toString();
            out += namesIn(x);
        }
        return out;
    }

    // "HTTP/1.1 404 Not Found" gives 404. A line with no second word, or a second word that is not
    // a number, gives 0.
    int statusOf(const QString& line)
    {
        // "HTTP/1.1 200 OK"
        const QStringList parts = line.simplified().split(QLatin1Char(' '));
        return parts.size() >= 2 ? parts.at(1).toInt() : 0;
    }

    // Each known property is read to its end tag by readElementText, namesIn or hrefsIn, and any
    // other property is skipped. So every pass resumes at the next sibling inside prop.
    void readProp(QXmlStreamReader& x, Resource& r)
    {
        while (x.readNextStartElement()) {
            const QString name = x.name().toString();
            if (name == QLatin1String("getetag")) {
                r.etag = x.readElementText().trimmed();
            } else if (name == QLatin1String("displayname")) {
                r.displayName = x.readElementText().trimmed();
            } else if (name == QLatin1String("resourcetype")) {
                r.resourceTypes = namesIn(x);
            } else if (name == QLatin1String("supported-report-set")) {
                // Each supported report is wrapped as supported-report/report/<name>. Removing the
                // two wrapper names leaves only report names such as sync-collection.
                r.reports = namesIn(x);
                r.reports.removeAll(QStringLiteral("supported-report"));
                r.reports.removeAll(QStringLiteral("report"));
            } else if (name == QLatin1String("supported-calendar-component-set")) {
                // mid(5) drops the "comp:" prefix, so "comp:VTODO" becomes "VTODO".
                for (const QString& n : namesIn(x))
                    if (n.startsWith(QLatin1String("comp:")))
                        r.components << n.mid(5);
            } else if (name == QLatin1String("current-user-principal")) {
                // value(0) gives an empty string when the property holds no href.
                r.principal = hrefsIn(x).value(0);
            } else if (name == QLatin1String("addressbook-home-set")) {
                r.addressbookHome = hrefsIn(x).value(0);
            } else if (name == QLatin1String("calendar-home-set")) {
                r.calendarHome = hrefsIn(x).value(0);
            } else if (name == QLatin1String("sync-token")) {
                r.syncToken = x.readElementText().trimmed();
            } else if (name == QLatin1String("getctag")) {
                r.ctag = x.readElementText().trimmed();
            } else if (name == QLatin1String("address-data") || name == QLatin1String("calendar-data")) {
                // The text is not trimmed, so the card or event bytes are kept exactly as the
                // server sent them.
                r.data = x.readElementText().toUtf8();
            } else {
                x.skipCurrentElement();
            }
        }
    }

    // Copies what a 2xx propstat gave.
    void merge(Resource& into, const Resource& from)
    {
        // An empty value from a propstat never overwrites. When several 2xx propstats carry the
        // same property, the last non-empty one wins.
        auto take = [](auto& a, const auto& b) {
            if (!b.isEmpty())
                a = b;
        };
        take(into.etag, from.etag);
        take(into.displayName, from.displayName);
        take(into.resourceTypes, from.resourceTypes);
        take(into.reports, from.reports);
        take(into.components, from.components);
        take(into.principal, from.principal);
        take(into.addressbookHome, from.addressbookHome);
        take(into.calendarHome, from.calendarHome);
        take(into.syncToken, from.syncToken);
        take(into.ctag, from.ctag);
        take(into.data, from.data);
    }

    void readResponse(QXmlStreamReader& x, Resource& r)
    {
        while (x.readNextStartElement()) {
            const QString name = x.name().toString();
            if (name == QLatin1String("href")) {
                r.href = x.readElementText().trimmed();
            } else if (name == QLatin1String("status")) {
                r.status = statusOf(x.readElementText());
            } else if (name == QLatin1String("propstat")) {
                Resource found;
                // A propstat without its own status element is treated as 200, so its properties
                // are kept.
                int status = 200;
                while (x.readNextStartElement()) {
                    if (x.name() == QLatin1String("prop"))
                        readProp(x, found);
                    else if (x.name() == QLatin1String("status"))
                        status = statusOf(x.readElementText());
                    else
                        x.skipCurrentElement();
                }
                // Properties reported under any non-2xx status, such as 404 for properties the
                // server lacks, are discarded as a whole.
                if (status >= 200 && status < 300)
                    merge(r, found);
            } else {
                x.skipCurrentElement();
            }
        }
    }

    QByteArray propfind(const QString& props)
    {
        // All four prefixes are declared so that every query string can use d:, card:, cal: and
        // cs:. props is inserted unescaped, so it has to be well-formed XML itself.
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<d:propfind xmlns:d=\"DAV:\" "
                              "xmlns:card=\"urn:ietf:params:xml:ns:carddav\" "
                              "xmlns:cal=\"urn:ietf:params:xml:ns:caldav\" xmlns:cs=\"http://calendarserver.org/ns/\">"
                              "<d:prop>%1</d:prop></d:propfind>")
            .arg(props)
            .toUtf8();
    }

    QByteArray hrefs(const QStringList& list)
    {
        QString out;
        for (const QString& h : list)
            out += QStringLiteral("<d:href>") + escaped(h) + QStringLiteral("</d:href>");
        return out.toUtf8();
    }

} // namespace

// toHtmlEscaped replaces <, >, & and double quotes with entities.
QString escaped(const QString& text) { return text.toHtmlEscaped(); }

Multistatus parse(const QByteArray& body)
{
    Multistatus m;
    QXmlStreamReader x(body);
    // The first start element has to be DAV:multistatus. An empty body, a body that is not XML, or
    // one with any other root gives ok false, with the reader's error if it has one.
    if (!x.readNextStartElement() || x.name() != QLatin1String("multistatus") || x.namespaceUri() != Dav) {
        m.error = x.hasError() ? x.errorString() : QCoreApplication::translate("DavXml", "The answer is not a WebDAV multistatus.");
        return m;
    }
    // Only a top-level sync-token, as in a sync-collection report, lands in
    // Multistatus::syncToken. Tokens inside responses, as a PROPFIND returns them, go to each
    // Resource.
    while (x.readNextStartElement()) {
        if (x.name() == QLatin1String("response")) {
            Resource r;
            readResponse(x, r);
            m.resources << r;
        } else if (x.name() == QLatin1String("sync-token")) {
            m.syncToken = x.readElementText().trimmed();
        } else {
            x.skipCurrentElement();
        }
    }
    // A read error after the root yields ok false. This holds even though resources read before
    // the error are already in m.resources.
    if (x.hasError()) {
        m.error = QCoreApplication::translate("DavXml", "The answer could not be read: %1 (line %2).").arg(x.errorString()).arg(x.lineNumber());
        return m;
    }
    m.ok = true;
    return m;
}

QByteArray principalQuery() { return propfind(QStringLiteral("<d:current-user-principal/>")); }

QByteArray homeSetQuery()
{
    return propfind(QStringLiteral("<card:addressbook-home-set/><cal:calendar-home-set/>"));
}

QByteArray collectionQuery()
{
    return propfind(QStringLiteral("<d:resourcetype/><d:displayname/><d:supported-report-set/><d:sync-token/>"
                                   "<cs:getctag/><cal:supported-calendar-component-set/>"));
}

QByteArray etagQuery() { return propfind(QStringLiteral("<d:resourcetype/><d:getetag/>")); }

QByteArray tokenQuery() { return propfind(QStringLiteral("<d:resourcetype/><d:sync-token/><cs:getctag/>")); }

QByteArray syncCollection(const QString& token)
{
    // sync-level 1 limits the report to direct members. An empty token gives an empty sync-token
    // element, which syncRecords uses to list the whole collection.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<d:sync-collection xmlns:d=\"DAV:\">"
                          "<d:sync-token>%1</d:sync-token><d:sync-level>1</d:sync-level>"
                          "<d:prop><d:getetag/></d:prop></d:sync-collection>")
        .arg(escaped(token))
        .toUtf8();
}

QByteArray addressbookMultiget(const QStringList& list)
{
    // Each multiget asks for the ETag and the data of every listed href. The href elements are
    // appended as UTF-8 bytes.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<card:addressbook-multiget xmlns:d=\"DAV:\" "
           "xmlns:card=\"urn:ietf:params:xml:ns:carddav\"><d:prop><d:getetag/><card:address-data/></d:prop>"
        + hrefs(list) + "</card:addressbook-multiget>";
}

QByteArray calendarMultiget(const QStringList& list)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<cal:calendar-multiget xmlns:d=\"DAV:\" "
           "xmlns:cal=\"urn:ietf:params:xml:ns:caldav\"><d:prop><d:getetag/><cal:calendar-data/></d:prop>"
        + hrefs(list) + "</cal:calendar-multiget>";
}

QByteArray makeAddressBook(const QString& displayName)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<d:mkcol xmlns:d=\"DAV:\" "
                          "xmlns:card=\"urn:ietf:params:xml:ns:carddav\"><d:set><d:prop><d:resourcetype>"
                          "<d:collection/><card:addressbook/></d:resourcetype><d:displayname>%1</d:displayname>"
                          "</d:prop></d:set></d:mkcol>")
        .arg(escaped(displayName))
        .toUtf8();
}

QByteArray makeCalendar(const QString& displayName)
{
    // The new calendar is created accepting only VEVENT components.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<d:mkcol xmlns:d=\"DAV:\" "
                          "xmlns:cal=\"urn:ietf:params:xml:ns:caldav\"><d:set><d:prop><d:resourcetype>"
                          "<d:collection/><cal:calendar/></d:resourcetype><d:displayname>%1</d:displayname>"
                          "<cal:supported-calendar-component-set><cal:comp name=\"VEVENT\"/>"
                          "</cal:supported-calendar-component-set></d:prop></d:set></d:mkcol>")
        .arg(escaped(displayName))
        .toUtf8();
}

} // namespace DavXml
