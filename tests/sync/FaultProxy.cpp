// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaultProxy.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSaveFile>
#include <QThread>

FaultProxy::~FaultProxy()
{
    // A proxy still running is killed outright, with up to three seconds for it to exit.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

bool FaultProxy::start(int upstreamPort)
{
    // Writing empty rules before the script starts means the rules file already exists and every
    // request passes until a test sets rules.
    setRules({});
    const QString portFile = m_dir.filePath(QStringLiteral("port"));
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    { QStringLiteral(OSTREL_FAULT_PROXY), portFile, QString::number(upstreamPort),
                      m_dir.filePath(QStringLiteral("rules.json")) });
    // The script reports its port by writing the port file; this polls every 50 ms for up to 15
    // seconds and gives up early if the process exits. A file that holds no number gives port 0
    // and false.
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        QFile f(portFile);
        if (f.open(QIODevice::ReadOnly)) {
            m_port = f.readAll().trimmed().toInt();
            return m_port > 0;
        }
        if (m_process.state() == QProcess::NotRunning) {
            m_error = QStringLiteral("the proxy stopped");
            return false;
        }
        QThread::msleep(50);
    }
    m_error = QStringLiteral("the proxy did not start");
    return false;
}

QUrl FaultProxy::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_port));
}

void FaultProxy::setRules(const QByteArray& json)
{
    // QSaveFile writes a temporary file and renames it on commit, so the proxy never reads
    // half-written rules; if the open fails, the old rules stay.
    QSaveFile f(m_dir.filePath(QStringLiteral("rules.json")));
    if (f.open(QIODevice::WriteOnly)) {
        f.write(json);
        f.commit();
    }
}

int FaultProxy::requests() const
{
    QFile f(m_dir.filePath(QStringLiteral("port.count")));
    // A missing count file reads as zero requests.
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toInt() : 0;
}
