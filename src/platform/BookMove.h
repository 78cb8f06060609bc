// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Moving a book that an older version kept beside the executable (where a clean rebuild of a build tree
// deletes it) into the per-user data folder.

#include <QString>
#include <QStringList>

struct BookMove {
    QStringList moved;  // names moved into the data folder
    QStringList left;   // names left where they were (the data folder has a file of that name already)
    QString error;      // why nothing or not everything was moved
};

// The files and folders of a book in a program folder, the records database last: until it has moved, the
// data folder holds no book and an interrupted move is taken up again at the next start.
QStringList bookFileNames();

// Moves the book beside the executable in `from` (OSTREL.MDB there) into `to` when `to` holds no OSTREL.MDB
// and no running copy holds either folder. Each file is renamed when both folders are on one file system,
// else copied, compared with the original and only then removed. OL.ini's paths into `from` are rewritten
// to `to`. OL.ini goes to `settingsTarget` when one is given (the settings folder), else into `to`. Nothing is
// ever overwritten.
BookMove moveBook(const QString& from, const QString& to, const QString& settingsTarget = QString());

// Rewrites the full paths in the settings file `ini` that lead into folder `from` so that they lead into `to`.
// Doing it twice changes nothing.
void rewriteSettingsPaths(const QString& ini, const QString& from, const QString& to);

// Copies the folder `from` with everything in it to `to` (made 0700 when missing), each file written whole,
// given its original's mode and compared with it. `from` is left as it was. False (with `error`) at the first
// file that cannot be copied.
bool copyFolderVerified(const QString& from, const QString& to, QString* error);
