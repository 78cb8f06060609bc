// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadicaleServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

// The destructor stops the server, so a test's Radicale does not outlive its object.
RadicaleServer::~RadicaleServer() { stop(); }

bool RadicaleServer::available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("radicale")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("htpasswd")).isEmpty();
}

int RadicaleServer::freePort()
{
    // Listening on port 0 lets the system choose a free port. The probe closes when it goes out of
    // scope, which frees the port for the server; 0 means listening failed.
    QTcpServer probe;
    if (!probe.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0))
        return 0;
    return probe.serverPort();
}

QUrl RadicaleServer::url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_port)); }

QString RadicaleServer::storage() const { return m_dir.filePath(QStringLiteral("collections")); }

bool RadicaleServer::start(const QString& user, const QString& password)
{
    const QString users = m_dir.filePath(QStringLiteral("users"));
    QProcess htpasswd;
    // -c creates the user file afresh, -b takes the password from the arguments and -m hashes it
    // with MD5. This matches htpasswd_encryption = md5 in the config below.
    htpasswd.start(QStringLiteral("htpasswd"), { QStringLiteral("-cbm"), users, user, password });
    if (!htpasswd.waitForFinished(10000) || htpasswd.exitCode() != 0) {
        m_error = QStringLiteral("htpasswd failed: ") + QString::fromLocal8Bit(htpasswd.readAllStandardError());
        return false;
    }
    m_port = freePort();
    const QString config = m_dir.filePath(QStringLiteral("config"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n\n[auth]\ntype = htpasswd\nhtpasswd_filename = %2\n"
                           "htpasswd_encryption = md5\ndelay = 0\n\n[storage]\nfilesystem_folder = %3\n\n"
                           "[rights]\ntype = owner_only\n\n[web]\ntype = none\n\n[logging]\nlevel = warning\n")
                .arg(m_port)
                .arg(users, storage())
                .toUtf8());
    f.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME points at the temporary directory, so anything the server reads or writes under the
    // home stays there.
    env.insert(QStringLiteral("HOME"), m_dir.path());
    m_process.setProcessEnvironment(env);
    // Merged channels let the error messages below quote everything the server printed, its errors
    // included.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // Without fsync, the inline script swaps os.fsync for a function that does nothing before
    // Radicale's own run() starts. Files are still written, just not flushed.
    if (m_fsync)
        m_process.start(QStringLiteral("radicale"), { QStringLiteral("--config"), config });
    else // the same server with the disk syncs left out (its file setting for that is not open to a config file)
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        { QStringLiteral("-c"),
                          QStringLiteral("import os, sys; os.fsync = lambda fd: None; sys.argv[0] = 'radicale'; "
                                         "from radicale.__main__ import run; run()"),
                          QStringLiteral("--config"), config });
    if (!m_process.waitForStarted(10000)) {
        m_error = QStringLiteral("radicale did not start");
        return false;
    }
    // A started process may not be listening yet, so readiness means a TCP connect succeeds. It
    // tries roughly every 300 ms for 20 seconds and fails with the server's output if the server
    // exits first.
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (m_process.state() != QProcess::Running) {
            m_error = QStringLiteral("radicale stopped: ") + QString::fromLocal8Bit(m_process.readAll());
            return false;
        }
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), quint16(m_port));
        if (s.waitForConnected(200))
            return true;
        QThread::msleep(100);
    }
    m_error = QStringLiteral("radicale did not answer on port %1: %2").arg(m_port).arg(QString::fromLocal8Bit(m_process.readAll()));
    return false;
}

void RadicaleServer::stop()
{
    // Returns at once when nothing runs, so stop() may be called before the destructor calls it
    // again.
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The server is asked to quit first and gets five seconds; only then is it killed.
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}
