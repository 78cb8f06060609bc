// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Searching the mounted local file systems for a file whose picture has moved. The search runs on the
// user-interface thread; between directory entries it looks for Escape, so the user can stop it.

#include <QString>
#include <QStringList>

namespace Ostrel {

// The search globals: set by SearchForFile, read by the picture chooser.
inline bool SearchCancelled = false;
inline bool FileFound = false;
inline QString FoundFilePath; // after a successful search: the full path found

} // namespace Ostrel

// The question asked when Escape is pressed during a search.
inline constexpr const char* StopSearchQuestion = "Do you want to stop processing?";

// False unless Escape was pressed since the last call. With an empty prompt an Escape is enough;
// otherwise the prompt is asked (Yes/No): Yes sets SearchCancelled and gives true, No gives false.
// Lets pending window events run now and then (at least every 50 ms); while a search runs, the
// user's other key presses and mouse clicks are dropped so that no window acts on them.
bool StopRequested(const QString& prompt);

// Searches `folder` and the folders below it for `name` (wildcards * and ?, letter case ignored) and
// stops at the first hit: FileFound and FoundFilePath are set. Each folder's own files are looked at
// before its sub-folders, which are searched in listing order. The search stays on the file system of
// `folder`, never follows a symbolic link to a folder, never enters /proc, /sys, /dev or /run, and
// skips folders it cannot read. Escape (StopRequested with StopSearchQuestion) stops it at once.
// Returns the number of folders searched.
int SearchForFile(const QString& folder, const QString& name);

// SearchForFile over each root in order until the file is found or the search is cancelled; clears
// FileFound and SearchCancelled first. Returns FileFound.
bool SearchFileSystems(const QStringList& roots, const QString& name);

// The root chosen by the user moved to the front; the root that was first takes its place.
QStringList startRootFirst(QStringList roots, const QString& chosen);

// The kind of drive a path lies on: "Removable Drive", "Fixed Drive", "Remote Drive", "CD-ROM",
// "RAM Disk", or "Drive Doesn't Exist" (no such path, or a system pseudo file system).
// A path without a trailing "/" gets one.
QString DriveTypeName(QString& path);
// The same decision from a mount's file system type, device and mount point.
QString driveTypeFor(const QString& fileSystemType, const QString& device, const QString& mountPoint);

// The mount points of the mounted local file systems ("Fixed Drive"), sorted by path, each once.
QStringList localFileSystems();

// Of `roots`, the one holding `path` (the longest root that is a prefix of it); empty when none.
QString rootHolding(const QStringList& roots, const QString& path);
