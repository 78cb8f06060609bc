// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A proxy in front of the test's Radicale that fails requests as it is told (fault_proxy.py): an error status
// for some requests, or the connection closed without an answer, before or after the server had the request.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

class FaultProxy {
public:
    ~FaultProxy();
    // Starts the proxy in front of the server on `upstreamPort`; false with `error()` set when it does not.
    bool start(int upstreamPort);
    QUrl url() const; // http://127.0.0.1:port/
    // The rules as JSON (see fault_proxy.py), e.g. R"({"rules": [{"method": "PUT", "status": 503}]})"; "" lets
    // every request through. Counts start afresh.
    void setRules(const QByteArray& json);
    // Requests the proxy has had since it started.
    int requests() const;
    QString error() const { return m_error; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};
