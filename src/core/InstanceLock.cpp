// SPDX-License-Identifier: GPL-3.0-or-later
#include "InstanceLock.h"

#include "Prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <cstdio>

// m_lock is built from m_path, which is only filled in first because m_path is declared before
// m_lock in the class; swapping the two declarations would give QLockFile an empty path.
InstanceLock::InstanceLock(const QString& folder)
    : m_path(QDir(folder).filePath(fileName()))
    , m_lock(m_path)
{
    // A lock is never judged stale by its age: only a dead process on this computer leaves a stale one.
    m_lock.setStaleLockTime(0);
}

QString InstanceLock::fileName()
{
    return QStringLiteral("ostrel.lock");
}

InstanceLock::State InstanceLock::acquire()
{
    // A timeout of 0 makes one attempt without waiting.
    if (m_lock.tryLock(0))
        return State::Held;
    // Any error other than "held by someone else", such as a folder that cannot be written, means
    // the lock file itself is unusable.
    if (m_lock.error() != QLockFile::LockFailedError) {
        m_error = QCoreApplication::translate("InstanceLock", "The lock file %1 cannot be made.").arg(QDir::toNativeSeparators(m_path));
        return State::Failed;
    }
    qint64 pid = 0;
    QString host;
    QString app;
    // The user is asked only when the lock names another host. A lock whose details cannot be
    // read, or that has no host name or this computer's host name, is reported as a copy running
    // here.
    if (!m_lock.getLockInfo(&pid, &host, &app) || host.isEmpty() || host == QSysInfo::machineHostName())
        return State::RunningHere;
    const QString question
        = QCoreApplication::translate("InstanceLock", "The folder %1 is marked as in use by Ostrel on the computer \"%2\" (process %3).\n\n"
                         "If Ostrel is not running there (the folder may have been copied from that computer), "
                         "the mark is left over and can be removed.\n\nRemove the mark and go on?")
              .arg(QDir::toNativeSeparators(QFileInfo(m_path).absolutePath()), host)
              .arg(pid);
    // No is the default answer, so only an explicit Yes takes over another computer's lock.
    if (ask(question, PromptButtons::YesNo, PromptIcon::Exclamation, QString(), PromptAnswer::No)
        != PromptAnswer::Yes) {
        m_error = QCoreApplication::translate("InstanceLock", "The folder is marked as in use by Ostrel on the computer \"%1\"; nothing was done.")
                      .arg(host);
        return State::Declined;
    }
    // The other computer's file is deleted and one more attempt is made. If another process takes
    // the lock in between, the result is Failed, not RunningHere.
    if (!m_lock.removeStaleLockFile() || !m_lock.tryLock(0)) {
        m_error = QCoreApplication::translate("InstanceLock", "The lock file %1 cannot be replaced.").arg(QDir::toNativeSeparators(m_path));
        return State::Failed;
    }
    return State::Held;
}

bool InstanceLock::acquireForCommand(const QString& outcome)
{
    // Declined and Failed both fall to the default branch and print the text acquire left in
    // m_error. RunningHere sets no text, so its message is built here, with the folder and
    // `outcome`.
    switch (acquire()) {
    case State::Held:
        return true;
    case State::RunningHere:
        std::fprintf(stderr, "ostrel: Ostrel is running on %s; close it first. %s\n",
                     qPrintable(QDir::toNativeSeparators(QFileInfo(m_path).absolutePath())), qPrintable(outcome));
        return false;
    default:
        std::fprintf(stderr, "ostrel: %s\n", qPrintable(m_error));
        return false;
    }
}
