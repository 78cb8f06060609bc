// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What backup and restore share: the names a backup holds, file digests, the database check and the
// words for a failed system call.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace Backup {

struct Manifest;

// The manifest as the archive holds it (JSON), and read back: false when it is no Ostrel manifest.
QByteArray manifestJson(const Manifest& m);
bool parseManifest(const QByteArray& data, Manifest* m);

// The program folder's own files a backup takes (besides the databases and the pictures).
extern const QStringList ProgramFiles;
// The picture kinds a backup takes when the settings name them.
extern const QStringList PictureSuffixes;

// The files of the attachments store, as members: "attachments/<first 2 hex>/<64 hex>", nothing else.
bool isAttachmentMember(const QString& member);
// The store's files in the program folder, by member name.
QStringList attachmentMembers();

// "yyyyMMdd-hhmmss" of `t`.
QString stamp(const QDateTime& t = QDateTime::currentDateTime());

// The SHA-256 of a file as hex; empty when it cannot be read.
QString sha256Of(const QString& path);

// The version in "[Database Info]", or -1 (with a reason) when the file is no database that passes
// PRAGMA integrity_check.
int checkedDatabaseVersion(const QString& path, QString* error);
// The same for a database image held in memory (an encrypted member, never written in the clear); `name` names it.
int checkedImageVersion(const QByteArray& image, const QString& name, QString* error);

// A member path the archive may hold: relative, no "..", no empty or "." parts, no backslashes.
bool safeMemberPath(const QString& path);

// What a failed system call means, in words a user reads: "The disk is full", else the system's text.
QString systemErrorText(int errnoValue);

// Writes a new file (created 0600, never an existing one) from a stream of buffers and syncs it; every
// write, the sync and the close are checked, so a full disk is reported as such.
class SyncedFile {
public:
    ~SyncedFile();
    bool create(const QString& path);
    bool write(const char* data, qint64 size);
    bool finish(); // fsync and close
    QString errorString() const { return m_error; }

private:
    bool failed(int err);
    int m_fd = -1;
    QString m_path;
    QString m_error;
};

// Copies a file into a new file at `target` through SyncedFile.
bool copySynced(const QString& source, const QString& target, QString* error);

} // namespace Backup
