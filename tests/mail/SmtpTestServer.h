// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A real SMTP server (aiosmtpd) on a free 127.0.0.1 port, started by the test, and the certificates a
// TLS test trusts (a CA made here with openssl, and a server certificate for 127.0.0.1 signed by it).

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class SmtpTestServer {
public:
    // `script` is smtp_server.py; `arguments` its options (--tls, --auth, --fault ...).
    SmtpTestServer(const QString& script, const QStringList& arguments);
    ~SmtpTestServer();

    bool isRunning() const { return m_port > 0; }
    int port() const { return m_port; }
    QString error() const { return m_error; }

    // The messages the server accepted so far (raw message text) and what it noted about each.
    int messageCount() const;
    QByteArray message(int n) const; // 1-based
    QJsonObject envelope(int n) const;

private:
    QTemporaryDir m_out;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};

// The Python that has aiosmtpd (the system's, not a private one earlier in PATH).
QString pythonWithAiosmtpd();

// Makes ca.pem, server.pem and server.key (for 127.0.0.1 and localhost) and other.pem and other.key (for
// mail.other.example, signed by the same CA) in `folder` (openssl); false with `error` when it cannot.
bool makeTestCertificates(const QString& folder, QString* error);

// A 127.0.0.1 port nobody listens on.
int closedPort();
