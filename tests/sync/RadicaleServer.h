// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A real CardDAV/CalDAV server for the tests: Radicale started on 127.0.0.1 at a free port, with an htpasswd
// user file and its own storage folder in a temporary home, stopped when the object goes.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

class RadicaleServer {
public:
    RadicaleServer() = default;
    ~RadicaleServer();

    // Whether radicale and htpasswd are installed (the tests are skipped without them).
    static bool available();
    // Starts the server with one user; false with `error()` set when it does not come up.
    bool start(const QString& user = QStringLiteral("ann"), const QString& password = QStringLiteral("s3cret pw"));
    void stop();
    // Whether the server syncs each write to the disk (the default); off makes large runs quicker, for every
    // client alike.
    void setFsync(bool on) { m_fsync = on; }

    QUrl url() const; // http://127.0.0.1:port/
    int port() const { return m_port; }
    QString storage() const; // the folder the collections are kept in
    QString home() const { return m_dir.path(); }
    QString error() const { return m_error; }

    // A port nothing listens on at the moment.
    static int freePort();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
    bool m_fsync = true;
};
