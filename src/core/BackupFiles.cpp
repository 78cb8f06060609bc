// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackupFiles.h"

#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>

#include "Backup.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Backup {

// Plain file names looked up directly in the program folder, without any sub-folder.
const QStringList ProgramFiles = { QStringLiteral("OL.ini"), QStringLiteral("info2.txt"), QStringLiteral("Jotter.txt"),
                                   QStringLiteral("hints.txt") };
const QStringList PictureSuffixes = { QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                      QStringLiteral("bmp"), QStringLiteral("gif") };

// Accepts only a two-level path of lowercase hex whose folder name equals the first two characters
// of the file name; a file of 64 hex digits beginning "ab" passes only under attachments/ab, and
// the same file under attachments/cd fails the startsWith test.
bool isAttachmentMember(const QString& member)
{
    static const QRegularExpression name(QStringLiteral("^attachments/([0-9a-f]{2})/([0-9a-f]{64})$"));
    const QRegularExpressionMatch m = name.match(member);
    return m.hasMatch() && m.captured(2).startsWith(m.captured(1));
}

QStringList attachmentMembers()
{
    QStringList out;
    const QDir root(programFolder());
    // Walks the attachments folder recursively and turns each file into a path relative to the
    // program folder; stray names, upper-case hex and deeper folders fail isAttachmentMember and
    // are left out.
    QDirIterator it(root.filePath(QStringLiteral("attachments")), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString member = root.relativeFilePath(it.next());
        if (isAttachmentMember(member))
            out << member;
    }
    // Sorted so that the list does not depend on the order in which the directory is read.
    out.sort();
    return out;
}

QString stamp(const QDateTime& t)
{
    return t.toString(QStringLiteral("yyyyMMdd-hhmmss"));
}

// Streams the file into the hash through the QIODevice overload, so a large file is never held in
// memory whole; an open or read failure gives an empty string, which no hex digest equals.
QString sha256Of(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

namespace {

// The check and version of an open database; closes it.
int checkedVersionOf(sqlite3* db, const QString& name, QString* error)
{
    // Waits up to 5 seconds on a locked database instead of failing at once with SQLITE_BUSY.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* st = nullptr;
    QString result;
    // integrity_check returns the single row "ok" when it finds nothing; otherwise the first line
    // of its report goes into the message, or SQLite's own error text when no row came back at
    // all.
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (result != QLatin1String("ok")) {
        if (error)
            *error = QCoreApplication::translate("Backup", "%1 is damaged (%2).")
                         .arg(name, result.isEmpty() ? QString::fromUtf8(sqlite3_errmsg(db))
                                                     : result.section(QLatin1Char('\n'), 0, 0));
        // The handle is closed on every path, so callers never own `db` after this call.
        sqlite3_close_v2(db);
        return -1;
    }
    // A missing [Database Info] table or row gives version 0 rather than -1; only the integrity
    // check fails the call.
    int version = 0;
    if (sqlite3_prepare_v2(db, "SELECT [Version] FROM [Database Info]", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        version = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return version;
}

} // namespace

int checkedDatabaseVersion(const QString& path, QString* error)
{
    sqlite3* db = nullptr;
    // sqlite3_open_v2 may hand back a handle even when it fails, so that handle's message is
    // preferred and it is closed; a null handle is accepted by sqlite3_close_v2.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path),
                                                  QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
        sqlite3_close_v2(db);
        return -1;
    }
    return checkedVersionOf(db, QFileInfo(path).fileName(), error);
}

int checkedImageVersion(const QByteArray& image, const QString& name, QString* error)
{
    sqlite3* db = nullptr;
    // One byte more than the image, so an empty image still asks for a nonzero size, since
    // sqlite3_malloc64 returns null for zero.
    auto* buffer = static_cast<unsigned char*>(sqlite3_malloc64(sqlite3_uint64(image.size()) + 1));
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK || !buffer) {
        // sqlite3_free and sqlite3_close_v2 both accept null, so one cleanup covers a failed open,
        // a failed allocation or both.
        sqlite3_free(buffer);
        sqlite3_close_v2(db);
        if (error)
            *error = QCoreApplication::translate("Backup", "%1 could not be read (not enough memory?).").arg(name);
        return -1;
    }
    std::memcpy(buffer, image.constData(), size_t(image.size()));
    // FREEONCLOSE gives the buffer to SQLite, which frees it when the connection closes or when
    // deserialize fails, so it is never freed here; READONLY keeps the check from writing to the
    // image.
    if (sqlite3_deserialize(db, "main", buffer, image.size(), image.size(),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY)
        != SQLITE_OK) {
        sqlite3_close_v2(db);
        if (error)
            *error = QCoreApplication::translate("Backup", "%1 is not a database.").arg(name);
        return -1;
    }
    const int version = checkedVersionOf(db, name, error);
    return version;
}

// Splitting on '/' turns doubled or trailing slashes into empty parts; "a//b" gives a, "", b and
// is refused, as are "x/../y" and "./x".
bool safeMemberPath(const QString& path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\'))
        || path.contains(QChar(0)))
        return false;
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const QString& p : parts)
        if (p.isEmpty() || p == QLatin1String(".") || p == QLatin1String(".."))
            return false;
    return true;
}

QString systemErrorText(int errnoValue)
{
    switch (errnoValue) {
    case ENOSPC:
        return QCoreApplication::translate("Backup", "The disk is full");
    case EDQUOT:
        return QCoreApplication::translate("Backup", "The disk quota is used up");
    case EROFS:
        return QCoreApplication::translate("Backup", "The disk is read-only");
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("Backup", "Permission denied");
    case EIO:
        return QCoreApplication::translate("Backup", "The disk could not be read or written (input/output error)");
    case EXDEV:
        return QCoreApplication::translate("Backup", "The file lies on another disk");
    default:
        // Any other code falls back to the C library's text, decoded in the local encoding.
        return QString::fromLocal8Bit(std::strerror(errnoValue));
    }
}

SyncedFile::~SyncedFile()
{
    // A descriptor still open here belongs to a file whose finish() was never reached; it is
    // closed without a sync.
    if (m_fd >= 0)
        ::close(m_fd);
}

// Records the message, closes the descriptor and returns false, so callers can end with `return
// failed(errno)`.
bool SyncedFile::failed(int err)
{
    m_error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_path), systemErrorText(err));
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    return false;
}

bool SyncedFile::create(const QString& path)
{
    m_path = path;
    // O_EXCL makes the call fail when the path already exists, so an existing file is never
    // overwritten; O_CLOEXEC keeps the descriptor out of child processes.
    m_fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    return m_fd >= 0 || failed(errno);
}

bool SyncedFile::write(const char* data, qint64 size)
{
    // Loops because write may take fewer bytes than asked; an interrupted call is retried with the
    // same data.
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failed(errno);
        }
        data += n;
        size -= n;
    }
    return true;
}

bool SyncedFile::finish()
{
    if (::fsync(m_fd) != 0)
        return failed(errno);
    // m_fd is cleared before close, so a failing close is not followed by a second close in
    // failed() or the destructor.
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return failed(errno);
    return true;
}

bool copySynced(const QString& source, const QString& target, QString* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(source), in.errorString());
        return false;
    }
    SyncedFile out;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    // When create fails, the loop is skipped and the message comes from `out`.
    bool ok = out.create(target);
    while (ok) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(source), in.errorString());
            // A read error after the target was created removes the partial copy.
            QFile::remove(target);
            return false;
        }
        if (n == 0)
            break;
        ok = out.write(buffer.constData(), n);
    }
    if (ok)
        ok = out.finish();
    if (!ok) {
        if (error)
            *error = out.errorString();
        QFile::remove(target);
    }
    return ok;
}

// QMap iterates in key order, so members appear sorted; the "program" marker written here is what
// parseManifest demands.
QByteArray manifestJson(const Manifest& m)
{
    QJsonObject files;
    for (auto it = m.sha256.cbegin(); it != m.sha256.cend(); ++it)
        files.insert(it.key(), it.value());
    QJsonObject o;
    o.insert(QStringLiteral("program"), QStringLiteral("Ostrel"));
    o.insert(QStringLiteral("programVersion"), m.programVersion);
    o.insert(QStringLiteral("databaseVersion"), m.databaseVersion);
    o.insert(QStringLiteral("time"), m.time.toString(Qt::ISODate));
    o.insert(QStringLiteral("programFolder"), m.programFolder);
    o.insert(QStringLiteral("sha256"), files);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

bool parseManifest(const QByteArray& data, Manifest* m)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    if (o.value(QStringLiteral("program")).toString() != QLatin1String("Ostrel"))
        return false;
    m->programVersion = o.value(QStringLiteral("programVersion")).toString();
    // toInt(-1) turns a missing or non-numeric version into -1, which the final check rejects.
    m->databaseVersion = o.value(QStringLiteral("databaseVersion")).toInt(-1);
    // A time that does not parse gives an invalid QDateTime without failing the manifest.
    m->time = QDateTime::fromString(o.value(QStringLiteral("time")).toString(), Qt::ISODate);
    m->programFolder = o.value(QStringLiteral("programFolder")).toString();
    const QJsonObject files = o.value(QStringLiteral("sha256")).toObject();
    for (auto it = files.begin(); it != files.end(); ++it)
        m->sha256.insert(it.key(), it.value().toString());
    // A manifest without any digests is refused, as is one without a usable database version.
    return m->databaseVersion >= 0 && !m->sha256.isEmpty();
}

} // namespace Backup
