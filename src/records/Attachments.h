// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files kept with a record: scans, receipts, policies. Each file's contents are copied into the program folder's
// store, named by their SHA-256 ("attachments/<first 2 hex>/<sha256>", files 0600, folders 0700), never read again
// from where they came from. When the book is encrypted the store's files are sealed under the book's key. The
// table "ostrel_attachment" links a record (table and ID) to the contents, in the record's order, with the name the
// file had, its size and when it was added.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QSqlDatabase;

namespace Attachments {

inline constexpr const char* TableName = "ostrel_attachment";
inline constexpr const char* StoreFolderName = "attachments";
// Larger files are added only when the user agreed.
inline constexpr qint64 LargeFileBytes = 200LL * 1024 * 1024;

struct Attachment {
    qint64 id = -1; // the link's own ID
    QString table; // the record's table, lower case
    qint64 recordId = -1;
    int position = 0;
    QString sha256; // of the contents as the user gave them (lower-case hex)
    QString name; // the file's name when it was added
    qint64 size = 0;
    QDateTime added; // UTC
};

// Makes the link table (kept by the upgrade as one of the program's own).
bool ensure(QSqlDatabase& db, QString* error = nullptr);

// The store folder in the program folder, and the file of one content.
QString storeFolder();
QString contentPath(const QString& sha256);
// Whether `text` is a content name: 64 lower-case hex digits.
bool isContentName(const QString& text);

struct AddResult {
    bool ok = false;
    bool tooLarge = false; // refused for its size only: ask the user and add again with largeAgreed
    QString error; // a sentence for the user
    Attachment attachment;
};
// Adds the file at `source` to the record `table`/`recordId`, last in its order. Nothing is left half-copied and
// the record keeps its attachments as they were when anything goes wrong.
AddResult add(const QString& dataPath, const QString& table, qint64 recordId, const QString& source,
              bool largeAgreed = false);
// The same for several files at once, linked in one transaction: one result per source, in their order. A file too
// large is skipped with `tooLarge` unless `largeAgreed`. `progress`, when given, is called before each file with its
// index; when it returns false the files left are not added (their results are not ok, with no error).
QList<AddResult> addFiles(const QString& dataPath, const QString& table, qint64 recordId, const QStringList& sources,
                          bool largeAgreed = false, const std::function<bool(int)>& progress = {});
// The same for contents held in memory (a picture pasted from the clipboard), under `name`.
AddResult addData(const QString& dataPath, const QString& table, qint64 recordId, const QByteArray& data,
                  const QString& name);

// A record's attachments in their order.
QList<Attachment> list(const QString& dataPath, const QString& table, qint64 recordId, QString* error = nullptr);
// Every attachment of the book, by table, record and position.
QList<Attachment> listAll(const QString& dataPath, QString* error = nullptr);
// Puts the record's attachments in the order of `ids` (the links' IDs, each of the record's once).
bool reorder(const QString& dataPath, const QString& table, qint64 recordId, const QList<qint64>& ids,
             QString* error = nullptr);
// Drops one link; the contents stay in the store until a clean-up removes them.
bool removeLink(const QString& dataPath, qint64 id, QString* error = nullptr);

// The contents of an attachment (unsealed when the store is sealed), checked against their hash.
std::optional<QByteArray> contents(const QString& sha256, QString* error = nullptr);
// A private copy (0600, in the program's runtime folder) under the attachment's own name, for the desktop's
// viewer: the store itself is never handed out, so a viewer that saves cannot change it. Empty on failure.
QString openableCopy(const Attachment& attachment, QString* error = nullptr);
// Writes the attachment's contents to `target` atomically.
bool saveCopy(const Attachment& attachment, const QString& target, QString* error = nullptr);

// A file name made safe for the disk from an attachment's name: no folders, no control characters, not hidden,
// not too long; "attachment" when nothing is left.
QString safeFileName(const QString& name);

// Contents in the store that no link uses.
QStringList unusedContents(const QString& dataPath, QString* error = nullptr);
// Removes those of `sha256s` that are still unused. Returns how many were removed.
int removeUnused(const QString& dataPath, const QStringList& sha256s, QString* error = nullptr);
// What deleting a record leaves: its attachments whose contents no other record uses.
QList<Attachment> leftByDeletion(const QString& dataPath, const QString& table, qint64 recordId);
// Drops the links of a deleted record; with `removeContents`, also the contents no other record uses.
bool forgetRecord(const QString& dataPath, const QString& table, qint64 recordId, bool removeContents,
                  QString* error = nullptr);

// For tests: called after each block copied while adding, with the bytes copied so far.
void setCopyHook(std::function<void(qint64)> hook);

} // namespace Attachments
