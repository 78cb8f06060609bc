// SPDX-License-Identifier: GPL-3.0-or-later
#include "SmtpTestServer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QStandardPaths>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Tries /usr/bin/python3 first, then python3 from PATH, each by importing aiosmtpd with a 20
// second wait. A working interpreter is cached in the static for later calls. A failed search is
// not cached, so each later call probes again and again returns empty.
QString pythonWithAiosmtpd()
{
    static QString found;
    if (!found.isEmpty())
        return found;
    QStringList candidates { QStringLiteral("/usr/bin/python3") };
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (!onPath.isEmpty())
        candidates << onPath;
    for (const QString& python : candidates) {
        QProcess probe;
        probe.start(python, { QStringLiteral("-c"), QStringLiteral("import aiosmtpd") });
        if (probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return found = python;
    }
    return QString();
}

// Starts the script with --out set to the m_out folder, plus any extra arguments, then reads
// standard output until a newline arrives or 30 seconds pass with no output. If Python is missing
// or the start fails, m_error is set and nothing is read.
SmtpTestServer::SmtpTestServer(const QString& script, const QStringList& arguments)
{
    const QString python = pythonWithAiosmtpd();
    if (python.isEmpty()) {
        m_error = QStringLiteral("no python3 with aiosmtpd");
        return;
    }
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(python, QStringList { script, QStringLiteral("--out"), m_out.path() } + arguments);
    if (!m_process.waitForStarted(20000)) {
        m_error = m_process.errorString();
        return;
    }
    QByteArray line;
    while (!line.contains('\n') && m_process.waitForReadyRead(30000))
        line += m_process.readAllStandardOutput();
    // A first line of "PORT 2525\n" gives mid(5) = "2525\n", trimmed to 2525. Anything else
    // becomes m_error, together with whatever is on standard error.
    if (line.startsWith("PORT "))
        m_port = line.mid(5).trimmed().toInt();
    else
        m_error = QString::fromUtf8(line + m_process.readAllStandardError());
}

// Closing the write channel ends the script's standard input. It then gets 10 seconds to exit
// before being killed, with up to 5 seconds more to reap it.
SmtpTestServer::~SmtpTestServer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

int SmtpTestServer::messageCount() const
{
    return int(QDir(m_out.path()).entryList({ QStringLiteral("*.eml") }, QDir::Files).size());
}

QByteArray SmtpTestServer::message(int n) const
{
    QFile f(m_out.filePath(QStringLiteral("%1.eml").arg(n)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QJsonObject SmtpTestServer::envelope(int n) const
{
    QFile f(m_out.filePath(QStringLiteral("%1.json").arg(n)));
    // A file that cannot be opened gives an empty object, and so does JSON that is not an object.
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
}

bool makeTestCertificates(const QString& folder, QString* error)
{
    const QDir dir(folder);
    QFile ext(dir.filePath(QStringLiteral("server.ext")));
    if (!ext.open(QIODevice::WriteOnly)) {
        *error = ext.errorString();
        return false;
    }
    ext.write("basicConstraints=CA:FALSE\nsubjectAltName=IP:127.0.0.1,DNS:localhost\n"
              "extendedKeyUsage=serverAuth\n");
    ext.close();
    QFile otherExt(dir.filePath(QStringLiteral("other.ext")));
    if (!otherExt.open(QIODevice::WriteOnly)) {
        *error = otherExt.errorString();
        return false;
    }
    otherExt.write("basicConstraints=CA:FALSE\nsubjectAltName=DNS:mail.other.example\nextendedKeyUsage=serverAuth\n");
    otherExt.close();
    const QString ec = QStringLiteral("ec");
    const QString curve = QStringLiteral("ec_paramgen_curve:prime256v1");
    const QList<QStringList> steps = {
        { "req", "-x509", "-newkey", ec, "-pkeyopt", curve, "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days",
          "2", "-subj", "/CN=Ostrel Test CA", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
          "keyUsage=critical,keyCertSign,cRLSign" },
        { "req", "-newkey", ec, "-pkeyopt", curve, "-nodes", "-keyout", "server.key", "-out", "server.csr", "-subj",
          "/CN=127.0.0.1" },
        { "x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out",
          "server.pem", "-days", "2", "-extfile", "server.ext" },
        // Signed by the same authority, for another server's name.
        { "req", "-newkey", ec, "-pkeyopt", curve, "-nodes", "-keyout", "other.key", "-out", "other.csr", "-subj",
          "/CN=mail.other.example" },
        { "x509", "-req", "-in", "other.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out",
          "other.pem", "-days", "2", "-extfile", "other.ext" },
    };
    for (const QStringList& step : steps) {
        QProcess openssl;
        openssl.setWorkingDirectory(folder);
        openssl.start(QStringLiteral("openssl"), step);
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
            *error = QStringLiteral("openssl %1: %2")
                         .arg(step.join(QLatin1Char(' ')), QString::fromUtf8(openssl.readAllStandardError()));
            return false;
        }
    }
    return true;
}

// Binds a TCP socket on loopback to port 0 so the kernel picks a free port, and reads that port
// back with getsockname. The socket is closed without ever listening, so the port is expected to
// refuse connections. It returns 0 if any step fails.
int closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}
