// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sending a message over SMTP through libcurl: the page picture and the extra file as MIME attachments,
// STARTTLS whenever the server offers it (and required when chosen), implicit TLS on its own port, a
// user name and password when given, server certificates always verified.

#include "MailMessage.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

enum class MailSecurity { None, StartTls, Tls };

// "None", "STARTTLS", "TLS" (the settings file's words) and back; an unknown word is STARTTLS.
QString securityName(MailSecurity security);
MailSecurity securityFromName(const QString& name);
// 25 without encryption, 587 for STARTTLS, 465 for TLS.
int defaultPort(MailSecurity security);

struct MailAccount {
    QString server;
    int port = 0; // 0: the security's usual port
    MailSecurity security = MailSecurity::StartTls;
    QString user; // blank: no login
    QString password; // never written anywhere
    QString caFile; // certificates to trust besides the system's (blank: the system's alone)
    int connectTimeout = 30; // seconds
    int idleTimeout = 60; // seconds without progress before giving up
    int replyTimeout = 60; // seconds to wait for any one reply of the server (the one to the message's end too)
    int totalTimeout = 900; // seconds the whole send may take
};

struct MailResult {
    bool ok = false;
    bool cancelled = false;
    bool loginDenied = false; // the server refused the user name or password
    int code = 0; // libcurl's result code
    QString error; // what went wrong, in libcurl's words
    QString serverReply; // the server's last reply (its reason), when it gave one
    // The text shown to the user: the error and the server's reason.
    QString text() const;
};

// Reports what is happening; returns false to cancel the send. Called on the sending thread, at least
// every second while the send waits, so a cancel ends it within about a second.
using MailProgress = std::function<bool(const QString& status)>;

// Sends the message and waits for the server's answer. The password never reaches a log.
MailResult sendMail(const MailAccount& account, const MailMessage& message, const MailProgress& progress = {});

// Sends on a thread of its own so that the window stays responsive; status and the result arrive as
// signals on the thread that owns the sender.
class MailSender : public QObject {
    Q_OBJECT
public:
    explicit MailSender(QObject* parent = nullptr);
    // Cancels a send still running without waiting for it: the thread ends on its own, within about a
    // second, and reports to nobody.
    ~MailSender() override;

    // False when a send is already running.
    bool start(const MailAccount& account, const MailMessage& message);
    void cancel();
    bool isRunning() const { return m_running; }

signals:
    void status(const QString& text);
    void finished(const MailResult& result);

public:
    // What a sending thread shares with its sender; the sender lets go of it when it is destroyed.
    struct Link;

private:
    std::shared_ptr<Link> m_link;
    bool m_running = false;
};
