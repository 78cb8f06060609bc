#pragma once
// Safe file writing: every file the program writes goes to a temporary file in the same folder
// and is renamed into place, so a crash leaves either the old or the new file.

#include <QByteArray>
#include <QString>

// Writes `data` to `path` atomically and syncs the folder. Returns false (and leaves the old file)
// on any failure; `error` then says why.
bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error = nullptr);

// Copies `source` to `target` atomically (temporary file beside target, flushed, renamed, folder synced).
bool copyFileAtomically(const QString& source, const QString& target, QString* error = nullptr);

// Renames `from` over `to` (same file system) and syncs the folder of `to`.
bool renameOver(const QString& from, const QString& to, QString* error = nullptr);

// Flushes a file's or a folder's contents to disk.
bool syncPath(const QString& path);
