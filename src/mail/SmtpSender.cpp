// SPDX-License-Identifier: GPL-3.0-or-later
#include "SmtpSender.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>
#include <QThread>
#include <curl/curl.h>
#include <mutex>
#include <thread>

QString securityName(MailSecurity security)
{
    switch (security) {
    case MailSecurity::None:
        return QStringLiteral("None");
    case MailSecurity::StartTls:
        return QStringLiteral("STARTTLS");
    case MailSecurity::Tls:
        return QStringLiteral("TLS");
    }
    return QStringLiteral("STARTTLS");
}

MailSecurity securityFromName(const QString& name)
{
    const QString n = name.trimmed();
    if (n.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0)
        return MailSecurity::None;
    if (n.compare(QLatin1String("TLS"), Qt::CaseInsensitive) == 0)
        return MailSecurity::Tls;
    return MailSecurity::StartTls;
}

int defaultPort(MailSecurity security)
{
    switch (security) {
    case MailSecurity::None:
        return 25;
    case MailSecurity::StartTls:
        return 587;
    case MailSecurity::Tls:
        return 465;
    }
    return 587;
}

QString MailResult::text() const
{
    QString t = error;
    if (!serverReply.isEmpty())
        t += QCoreApplication::translate("SmtpSender", "\nThe server said: ") + serverReply;
    return t;
}

namespace {

// What a transfer keeps while it runs.
struct Transfer {
    const MailProgress* progress = nullptr;
    QByteArray replyLine; // the server's reply being read
    QStringList errorReply; // the last reply that refused something (4xx, 5xx), line by line
    QStringList currentReply;
    QString lastStatus;
    bool cancelled = false;
};

// Only what the server says is kept (its replies give the reason of a failure). What we send, the login
// included, is never looked at.
int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    if (type != CURLINFO_HEADER_IN)
        return 0;
    auto* t = static_cast<Transfer*>(user);
    t->replyLine.append(data, qsizetype(size));
    qsizetype end;
    while ((end = t->replyLine.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(t->replyLine.left(end)).trimmed();
        t->replyLine.remove(0, end + 1);
        if (line.isEmpty())
            continue;
        t->currentReply << line.left(300);
        // "250-..." goes on, "250 ..." ends the reply.
        if (line.size() < 4 || line.at(3) != QLatin1Char('-')) {
            if (line.startsWith(QLatin1Char('4')) || line.startsWith(QLatin1Char('5')))
                t->errorReply = t->currentReply;
            t->currentReply.clear();
        }
    }
    return 0;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t ultotal, curl_off_t ulnow)
{
    auto* t = static_cast<Transfer*>(user);
    QString status;
    if (ultotal <= 0 && ulnow <= 0)
        status = QCoreApplication::translate("SmtpSender", "Connecting to the mail server...");
    else if (ultotal > 0 && ulnow < ultotal)
        status = QStringLiteral("Sending... %1 of %2 KB").arg((ulnow + 1023) / 1024).arg((ultotal + 1023) / 1024);
    else
        status = QCoreApplication::translate("SmtpSender", "Waiting for the mail server to accept the message...");
    const bool changed = status != t->lastStatus;
    t->lastStatus = status;
    if (t->progress && *t->progress && !(*t->progress)(changed ? status : QString())) {
        t->cancelled = true;
        return 1;
    }
    return 0;
}

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QByteArray crlfText(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t.toUtf8();
}

struct CurlHandles {
    CURL* curl = curl_easy_init();
    curl_mime* mime = nullptr;
    curl_slist* headers = nullptr;
    curl_slist* recipients = nullptr;
    ~CurlHandles()
    {
        curl_slist_free_all(recipients);
        curl_slist_free_all(headers);
        curl_mime_free(mime);
        if (curl)
            curl_easy_cleanup(curl);
    }
};

} // namespace

MailResult sendMail(const MailAccount& account, const MailMessage& message, const MailProgress& progress)
{
    MailResult result;
    const QString server = account.server.trimmed();
    if (!isServerName(server)) {
        result.error = QCoreApplication::translate("SmtpSender", "The mail server \"%1\" is not a server name.").arg(server.simplified());
        return result;
    }
    const QString problem = messageProblem(message);
    if (!problem.isEmpty()) {
        result.error = problem;
        return result;
    }
    globalInit();
    CurlHandles h;
    if (!h.curl) {
        result.error = QCoreApplication::translate("SmtpSender", "The mail library cannot be started.");
        return result;
    }
    CURL* c = h.curl;

    QString host = server;
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    const int port = account.port > 0 ? account.port : defaultPort(account.security);
    const QByteArray url = (account.security == MailSecurity::Tls ? QByteArray("smtps://") : QByteArray("smtp://"))
        + host.toLatin1() + ':' + QByteArray::number(port);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Certificates are always checked; a private authority is added through its own file.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = account.caFile.toLocal8Bit();
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    // STARTTLS whenever the server offers it; required when chosen, and whenever a password would
    // otherwise cross the network in the clear.
    const bool login = !account.user.isEmpty();
    if (account.security == MailSecurity::None && !login)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    else
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    const QByteArray user = account.user.toUtf8();
    QByteArray password = account.password.toUtf8();
    if (login) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    // Every wait is bounded: the connection, each reply of the server, a stalled transfer and the whole
    // send. The connection is closed (QUIT) by this transfer, under these limits, rather than later by
    // the library's own clean-up, which would wait two minutes for a server that stays silent.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(std::max(1, account.connectTimeout)));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(std::max(1, account.replyTimeout)));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(std::max(1, account.totalTimeout)));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(std::max(1, account.idleTimeout)));
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);

    // Envelope.
    const QByteArray from = '<' + message.from.trimmed().toLatin1() + '>';
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    const QByteArray to = '<' + message.to.trimmed().toLatin1() + '>';
    h.recipients = curl_slist_append(h.recipients, to.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, h.recipients);

    // Headers: every line checked free of CR and LF.
    const QList<QByteArray> headers = messageHeaders(message);
    for (const QByteArray& line : headers)
        h.headers = curl_slist_append(h.headers, line.constData());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, h.headers);

    // Body: the typed text, the page picture, the extra file.
    h.mime = curl_mime_init(c);
    const QByteArray body = crlfText(message.body);
    curl_mimepart* part = curl_mime_addpart(h.mime);
    curl_mime_data(part, body.constData(), size_t(body.size()));
    curl_mime_type(part, "text/plain; charset=UTF-8");
    curl_mime_encoder(part, "quoted-printable");
    if (!message.picture.isEmpty()) {
        part = curl_mime_addpart(h.mime);
        curl_mime_data(part, message.picture.constData(), size_t(message.picture.size()));
        curl_mime_type(part, "image/jpeg");
        curl_mime_filename(part, attachmentName(message.pictureName).toUtf8().constData());
        curl_mime_encoder(part, "base64");
    }
    const QString attach = message.attachment.trimmed();
    if (!attach.isEmpty()) {
        part = curl_mime_addpart(h.mime);
        curl_mime_filedata(part, QFile::encodeName(attach).constData());
        curl_mime_filename(part, attachmentName(attach).toUtf8().constData());
        const QString type = QMimeDatabase().mimeTypeForFile(attach).name();
        curl_mime_type(part,
                       (type.isEmpty() ? QStringLiteral("application/octet-stream") : type).toLatin1().constData());
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, h.mime);

    Transfer transfer;
    transfer.progress = &progress;
    char errorBuffer[CURL_ERROR_SIZE] = { 0 };
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L); // only into onDebug, which keeps the server's replies
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode rc = curl_easy_perform(c);
    password.fill('\0');
    result.code = int(rc);
    result.ok = rc == CURLE_OK;
    result.cancelled = transfer.cancelled;
    result.loginDenied = rc == CURLE_LOGIN_DENIED;
    if (!result.ok) {
        if (result.cancelled) {
            result.error = QCoreApplication::translate("SmtpSender", "Sending was cancelled.");
        } else {
            result.error = QString::fromUtf8(curl_easy_strerror(rc));
            const QString detail = QString::fromUtf8(errorBuffer).trimmed();
            if (!detail.isEmpty() && detail != result.error)
                result.error += QStringLiteral(": ") + detail;
            // The server's refusal that ended the transfer.
            result.serverReply = transfer.errorReply.join(QLatin1Char('\n'));
        }
    }
    return result;
}

struct MailSender::Link {
    std::atomic<bool> cancel { false };
    std::mutex mutex;
    MailSender* sender = nullptr; // under the mutex; nullptr once the sender is gone

    // Runs `report` on the sender's thread, unless the sender is gone. The sender cannot go while the
    // event is posted; an event still queued when it goes is dropped with it.
    template <typename F> void post(F report)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (sender)
            QMetaObject::invokeMethod(sender, std::move(report), Qt::QueuedConnection);
    }
};

MailSender::MailSender(QObject* parent)
    : QObject(parent)
{
}

MailSender::~MailSender()
{
    if (m_link) {
        m_link->cancel = true;
        const std::lock_guard<std::mutex> lock(m_link->mutex);
        m_link->sender = nullptr;
    }
}

bool MailSender::start(const MailAccount& account, const MailMessage& message)
{
    if (m_running)
        return false;
    // A finished send's link is let go of; each send has its own.
    if (m_link) {
        const std::lock_guard<std::mutex> lock(m_link->mutex);
        m_link->sender = nullptr;
    }
    auto link = std::make_shared<Link>();
    link->sender = this;
    m_link = link;
    m_running = true;
    // The thread owns copies of everything it uses and reaches the sender only through the link, so it
    // may outlive the sender (a window closed while the server is silent).
    std::thread([link, account, message] {
        const MailProgress progress = [link](const QString& text) {
            if (!text.isEmpty())
                link->post([link, text] {
                    if (link->sender)
                        emit link->sender->status(text);
                });
            return !link->cancel.load();
        };
        const MailResult result = sendMail(account, message, progress);
        link->post([link, result] {
            if (MailSender* sender = link->sender) {
                sender->m_running = false;
                emit sender->finished(result);
            }
        });
    }).detach();
    return true;
}

void MailSender::cancel()
{
    if (m_link)
        m_link->cancel = true;
}
