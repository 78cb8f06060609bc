// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program folder's single-instance lock ("ostrel.lock"): the window, --backup and --restore each hold
// it for as long as they work on the folder.

#include <QLockFile>
#include <QString>

class InstanceLock {
public:
    enum class State {
        Held, // this process holds the lock
        RunningHere, // another copy on this computer holds it
        Declined, // the lock names another computer and the user chose not to take it over
        Failed, // the lock file cannot be made (see errorString)
    };

    explicit InstanceLock(const QString& folder);
    // Takes the lock. A lock written on another computer (a folder copied or shared from there) cannot be
    // judged from here, so the user is asked whether to take it over.
    State acquire();
    // For a command without a window: takes the lock, or says on standard error why not (a copy running here
    // ends the message with `outcome`, such as "Nothing was done.") and returns false.
    bool acquireForCommand(const QString& outcome);
    QString errorString() const { return m_error; }

    static QString fileName(); // "ostrel.lock"

private:
    QString m_path;
    QLockFile m_lock;
    QString m_error;
};
