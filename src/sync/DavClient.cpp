// SPDX-License-Identifier: GPL-3.0-or-later
// The WebDAV requests: one curl handle reused, so the connection is kept alive between requests.

#include "DavClient.h"

#include <QCoreApplication>
#include <QHostAddress>

#include <curl/curl.h>

namespace {

size_t collectBody(char* data, size_t size, size_t count, void* user)
{
    // Returning the full size tells curl every byte was taken. Any other count would abort the
    // transfer.
    static_cast<QByteArray*>(user)->append(data, qsizetype(size * count));
    return size * count;
}

size_t collectHeader(char* data, size_t size, size_t count, void* user)
{
    // curl calls this once per header line, the status line and the blank closing line included.
    auto* headers = static_cast<QList<QPair<QByteArray, QByteArray>>*>(user);
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    if (line.startsWith("HTTP/")) {
        // Clearing on each status line leaves only the headers of the final answer.
        headers->clear(); // a new answer (after a redirect or a 100 Continue)
    } else if (const qsizetype colon = line.indexOf(':'); colon > 0) {
        // The blank closing line and lines without a name before a colon are skipped. Names are
        // lowered for DavResponse::header.
        headers->append({ line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed() });
    }
    return size * count;
}

int checkCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // The progress callback. A nonzero return makes curl_easy_perform end with
    // CURLE_ABORTED_BY_CALLBACK, which request reports as "Stopped.". With no flag set it never
    // stops a request.
    const auto* flag = static_cast<const std::atomic_bool*>(user);
    return flag && flag->load() ? 1 : 0;
}

QString statusMeaning(int status)
{
    // Statuses with no text of their own (400 or a 3xx, for instance) give an empty string, and
    // describe then shows the number alone. Every 5xx other than 507 reads as "the server failed".
    switch (status) {
    case 401:
        return QCoreApplication::translate("DavClient", "the user name or password was not accepted");
    case 403:
        return QCoreApplication::translate("DavClient", "the server does not allow this");
    case 404:
        return QCoreApplication::translate("DavClient", "nothing is there");
    case 405:
        return QCoreApplication::translate("DavClient", "the server does not offer this there");
    case 409:
        return QCoreApplication::translate("DavClient", "the server found a conflict");
    case 412:
        return QCoreApplication::translate("DavClient", "it was changed on the server meanwhile");
    case 413:
        return QCoreApplication::translate("DavClient", "the server finds it too large");
    case 415:
    case 422:
        return QCoreApplication::translate("DavClient", "the server refused its contents");
    case 507:
        return QCoreApplication::translate("DavClient", "the server has no room left");
    default:
        return status >= 500 ? QCoreApplication::translate("DavClient", "the server failed") : QString();
    }
}

} // namespace

QByteArray DavResponse::header(const QByteArray& lowerName) const
{
    // A linear search that returns the first match. The name must already be in lower case, as
    // collectHeader stores it. A missing header gives an empty array.
    for (const auto& [name, value] : headers)
        if (name == lowerName)
            return value;
    return {};
}

QString DavResponse::describe() const
{
    // A transport error wins: its status is 0 and would say nothing.
    if (!error.isEmpty())
        return error;
    const QString meaning = statusMeaning(status);
    return meaning.isEmpty() ? QCoreApplication::translate("DavClient", "The server answered %1.").arg(status)
                             : QCoreApplication::translate("DavClient", "The server answered %1: %2.").arg(status).arg(meaning);
}

DavClient::DavClient(const DavAccount& account) : m_account(account)
{
    // A function-local static runs the global curl set-up once per process, on the first client. A
    // handle that fails to start is reported on each request, not here.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(initialised);
    m_curl = curl_easy_init();
}

DavClient::~DavClient()
{
    if (m_curl)
        curl_easy_cleanup(static_cast<CURL*>(m_curl));
}

bool DavClient::secureEnough(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QUrl DavClient::resolve(const QString& href) const { return m_account.server.resolved(QUrl(href)); }

DavResponse DavClient::request(const QByteArray& method, const QUrl& url, const QByteArray& body,
                               const QList<QPair<QByteArray, QByteArray>>& headers)
{
    DavResponse r;
    r.url = url;
    // Cancel, a missing handle and a password over plain http are all refused before the counter
    // moves, so requestCount counts only requests handed to curl.
    if (m_cancel && m_cancel->load()) {
        r.error = QStringLiteral("Stopped.");
        return r;
    }
    if (!m_curl) {
        r.error = QCoreApplication::translate("DavClient", "The network library could not be started.");
        return r;
    }
    // Either a user name or a password alone is enough to need a secure address and to send Basic
    // credentials.
    const bool withPassword = !m_account.user.isEmpty() || !m_account.password.isEmpty();
    if (withPassword && !secureEnough(url)) {
        r.error = QCoreApplication::translate("DavClient", "%1 is plain http: the password is sent only over https (or to this machine).")
                      .arg(url.toDisplayString(QUrl::RemoveUserInfo));
        return r;
    }
    ++m_requests;
    CURL* c = static_cast<CURL*>(m_curl);
    // Resetting drops every option of the previous request, credentials and headers included, so
    // each request sets all of its own.
    curl_easy_reset(c); // options only: the connection stays open
    // User info in the URL is stripped, so credentials reach curl only through the account options
    // below.
    const QByteArray address = url.toEncoded(QUrl::RemoveUserInfo);
    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect never leaves https; plain http is followed only where it started (a server on this machine).
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR,
                     url.scheme().toLower() == QLatin1String("https") ? "https" : "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    // Keeps the method and body when a 301, 302 or 303 redirect is followed.
    curl_easy_setopt(c, CURLOPT_POSTREDIR, long(CURL_REDIR_POST_ALL));
    // Timeouts and name lookups run without signals, which a client used off the main thread
    // needs.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = m_account.caFile.toLocal8Bit();
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    // Zero or negative settings become one second. A transfer slower than 1 byte per second for
    // idleTimeout seconds is aborted as a timeout.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(qMax(1, m_account.connectTimeout)));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(qMax(1, m_account.idleTimeout)));
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Ostrel");
    const QByteArray user = m_account.user.toUtf8();
    const QByteArray password = m_account.password.toUtf8();
    if (withPassword) {
        // Basic at once: asking first what the server wants would double every request.
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.constData());
    if (method == "HEAD")
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    // curl does not copy POSTFIELDS, so body must outlive curl_easy_perform, as the caller's
    // reference does. A PUT with an empty body is still sent with a body of size 0.
    if (!body.isEmpty() || method == "PUT") {
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    }
    curl_slist* list = nullptr;
    // An empty "Expect:" removes the header curl would add for a body.
    list = curl_slist_append(list, "Expect:"); // no 100-continue round trip
    for (const auto& [name, value] : headers)
        list = curl_slist_append(list, (name + ": " + value).constData());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &r.body);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, collectHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &r.headers);
    // Progress reporting must be on, or checkCancel is never called.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, checkCancel);
    // curl takes a void pointer. checkCancel only reads the flag.
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic_bool*>(m_cancel));
    // Zeroed so that an empty buffer means curl wrote no detail, and curl_easy_strerror is used
    // instead.
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode rc = curl_easy_perform(c);
    curl_slist_free_all(list);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    char* effective = nullptr;
    // r.url becomes the address the answer came from after redirects. Discovery resolves hrefs
    // against it.
    if (curl_easy_getinfo(c, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
        r.url = QUrl::fromEncoded(effective);
    if (rc != CURLE_OK) {
        // Status 0 keeps ok() false on every transport failure, even one after headers had
        // arrived.
        r.status = 0;
        switch (rc) {
        case CURLE_ABORTED_BY_CALLBACK:
            r.error = QStringLiteral("Stopped.");
            break;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_OPERATION_TIMEDOUT:
            r.error = QCoreApplication::translate("DavClient", "The server %1 cannot be reached: %2")
                          .arg(url.host(), QString::fromUtf8(*errorText ? errorText : curl_easy_strerror(rc)));
            break;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
            r.error = QCoreApplication::translate("DavClient", "The certificate of %1 could not be verified: %2")
                          .arg(url.host(), QString::fromUtf8(*errorText ? errorText : curl_easy_strerror(rc)));
            break;
        case CURLE_GOT_NOTHING:
            r.error = QCoreApplication::translate("DavClient", "The server %1 closed the connection without answering.").arg(url.host());
            break;
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
            r.error = QCoreApplication::translate("DavClient", "The connection to %1 broke off before the server had answered: %2")
                          .arg(url.host(), QString::fromUtf8(*errorText ? errorText : curl_easy_strerror(rc)));
            break;
        default:
            r.error = QCoreApplication::translate("DavClient", "The exchange with %1 failed: %2")
                          .arg(url.host(), QString::fromUtf8(*errorText ? errorText : curl_easy_strerror(rc)));
        }
        return r;
    }
    r.status = int(status);
    return r;
}

DavResponse DavClient::propfind(const QUrl& url, int depth, const QByteArray& body)
{
    // Depth is 0 for the resource alone and 1 for it and its direct members.
    return request("PROPFIND", url, body,
                   { { "Depth", QByteArray::number(depth) }, { "Content-Type", "application/xml; charset=utf-8" } });
}

DavResponse DavClient::report(const QUrl& url, int depth, const QByteArray& body)
{
    return request("REPORT", url, body,
                   { { "Depth", QByteArray::number(depth) }, { "Content-Type", "application/xml; charset=utf-8" } });
}

DavResponse DavClient::put(const QUrl& url, const QByteArray& data, const QByteArray& contentType,
                           const QString& ifMatch, bool create)
{
    QList<QPair<QByteArray, QByteArray>> headers { { "Content-Type", contentType } };
    // A non-empty If-Match wins over create: replacing a known version and creating a new one are
    // exclusive.
    if (!ifMatch.isEmpty())
        headers.append(qMakePair(QByteArray("If-Match"), ifMatch.toUtf8()));
    else if (create)
        headers.append(qMakePair(QByteArray("If-None-Match"), QByteArray("*")));
    return request("PUT", url, data, headers);
}

DavResponse DavClient::remove(const QUrl& url, const QString& ifMatch)
{
    QList<QPair<QByteArray, QByteArray>> headers;
    if (!ifMatch.isEmpty())
        headers.append(qMakePair(QByteArray("If-Match"), ifMatch.toUtf8()));
    // Without an ETag the resource is deleted whatever its version.
    return request("DELETE", url, {}, headers);
}

DavResponse DavClient::mkcol(const QUrl& url, const QByteArray& body)
{
    // A plain MKCOL goes without a Content-Type header.
    if (body.isEmpty())
        return request("MKCOL", url);
    return request("MKCOL", url, body, { { "Content-Type", "application/xml; charset=utf-8" } });
}
