// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Safe file writing: every file the program writes goes to a temporary file in the same folder
// and is renamed into place, so a crash leaves either the old or the new file.
// The book is private: folders the program makes are 0700, files 0600; an existing file keeps its mode.

#include <QByteArray>
#include <QLockFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

inline constexpr int PrivateFolderMode = 0700;
inline constexpr int PrivateFileMode = 0600;

// Makes every file and folder this process creates private (umask 077): also the databases SQLite makes
// with their -journal and -wal files, the pictures and the exports. Called first thing at start.
void usePrivateFileModes();

// Creates `path` and each missing folder above it with mode 0700. An existing folder is left as it is.
bool makePrivateFolder(const QString& path);

// Makes an open file 0600 (an archive of the whole book, whatever mode an earlier one had).
bool makeOpenFilePrivate(int fd);

// Whether other users may read, write or enter a file or folder (any group or other permission bit).
bool openToOthers(const QString& path);

// Writes `data` to `path` atomically and syncs the folder. A new file is 0600. Returns false (and leaves the old file)
// on any failure; `error` then says why.
bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error = nullptr);

// Copies `source` to `target` atomically (temporary file beside target, flushed, renamed, folder synced).
// With `mode` (permission bits, for example 0600) the copy has that mode from before it holds any byte;
// without it a new target is 0600 and an existing one keeps its mode.
bool copyFileAtomically(const QString& source, const QString& target, QString* error = nullptr, int mode = -1);

// The permission bits of a file (for example 0600); -1 when it cannot be read.
int fileMode(const QString& path);

// Renames `from` over `to` (same file system) and syncs the folder of `to`.
bool renameOver(const QString& from, const QString& to, QString* error = nullptr);

// Flushes a file's or a folder's contents to disk.
bool syncPath(const QString& path);

// Starts writing a file's cached contents to disk and returns at once, so that the syncPath that must follow finds
// little left to wait for when work is done in between. A hint only: it makes nothing durable by itself.
void startWriteback(const QString& path);
void startWriteback(int fd);

// A folder for temporary work in the program folder (".ostrel-work-XXXXXX"), held by a lock inside it for as
// long as the object lives and removed with its contents afterwards. One that a crash leaves behind is removed
// at the next start (see RemoveLeftovers), never one that a running copy still holds.
class WorkFolder {
public:
    WorkFolder();
    bool isValid() const { return m_lock != nullptr; }
    QString path() const { return m_dir.path(); }

    static constexpr const char* namePattern = ".ostrel-work-*";
    // The lock file inside a work folder.
    static QString lockFileIn(const QString& folder);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QLockFile> m_lock;  // released before the folder is removed
};
