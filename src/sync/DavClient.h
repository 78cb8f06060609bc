// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small WebDAV client over libcurl for CardDAV and CalDAV: one kept-alive connection, blocking calls
// (run it off the window thread), PROPFIND, REPORT, PUT with If-Match / If-None-Match, DELETE, MKCOL and
// extended MKCOL. Certificates are always verified. A password goes only over https, or over plain http to
// the loopback address (a server on this machine); any other plain http request is refused before it is sent.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <atomic>

struct DavAccount {
    QUrl server; // what the user typed: the server, or a collection or principal on it
    QString user;
    QString password;
    int connectTimeout = 15; // seconds
    int idleTimeout = 60; // seconds without a byte before the request is given up
    QString caFile; // a private certificate authority added to the system's (never a way around the check)
};

struct DavResponse {
    int status = 0; // HTTP status; 0 when no answer came
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers; // names in lower case
    QUrl url; // where the answer came from, after redirects
    QString error; // why no answer came (no network, refused, cancelled); empty when one came

    bool ok() const { return error.isEmpty() && status >= 200 && status < 300; }
    QByteArray header(const QByteArray& lowerName) const;
    QString etag() const { return QString::fromUtf8(header("etag")); }
    // A short text for the user: the transport error, or the status with what it means.
    QString describe() const;
};

class DavClient {
public:
    explicit DavClient(const DavAccount& account);
    ~DavClient();
    DavClient(const DavClient&) = delete;
    DavClient& operator=(const DavClient&) = delete;

    // Whether the password may go to `url`: https, or http to 127.0.0.0/8, ::1 or "localhost".
    static bool secureEnough(const QUrl& url);
    // `url` resolved against the server (an href of a multistatus is a path).
    QUrl resolve(const QString& href) const;
    const DavAccount& account() const { return m_account; }

    DavResponse request(const QByteArray& method, const QUrl& url, const QByteArray& body = {},
                        const QList<QPair<QByteArray, QByteArray>>& headers = {});
    DavResponse propfind(const QUrl& url, int depth, const QByteArray& body);
    DavResponse report(const QUrl& url, int depth, const QByteArray& body);
    // PUT: `ifMatch` an ETag to replace only that version; empty `ifMatch` with `create`: only when nothing
    // is there yet (If-None-Match: *).
    DavResponse put(const QUrl& url, const QByteArray& data, const QByteArray& contentType, const QString& ifMatch,
                    bool create = false);
    DavResponse remove(const QUrl& url, const QString& ifMatch = {});
    // MKCOL; with a body, the extended MKCOL of RFC 5689 (a resource type and properties).
    DavResponse mkcol(const QUrl& url, const QByteArray& body = {});

    // Requests sent so far (one per call, redirects not counted).
    int requestCount() const { return m_requests; }
    // A flag that, once set (from any thread), stops the request under way and every later one.
    void setCancelFlag(const std::atomic_bool* flag) { m_cancel = flag; }

private:
    DavAccount m_account;
    void* m_curl = nullptr;
    int m_requests = 0;
    const std::atomic_bool* m_cancel = nullptr;
};
