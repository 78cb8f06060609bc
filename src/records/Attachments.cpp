// SPDX-License-Identifier: GPL-3.0-or-later
#include "Attachments.h"

#include "Database.h"
#include "Files.h"
#include "Globals.h"
#include "ProgramFolder.h"
#include "SealedBook.h"
#include "SealedFile.h"
#include "Sha256.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Attachments {

namespace {

// Called after each block copyIn reads, with the bytes copied so far; empty unless setCopyHook set
// it.
std::function<void(qint64)>& copyHook()
{
    static std::function<void(qint64)> hook;
    return hook;
}

// Unsealed files are copied in blocks of this size, so memory stays bounded whatever the file's
// size.
constexpr qint64 BlockBytes = 1024 * 1024;

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// The book's key when the book at `dataPath` is open sealed: the store is then sealed with it.
const SealKey* bookKey(const QString& dataPath)
{
    const SealedBook* book = SealedBook::forPath(dataPath);
    return book ? &book->key() : nullptr;
}

// The key of the book open for the run (contents are read without naming the book).
const SealKey* anyBookKey()
{
    return bookKey(Ostrel::DataPath);
}

// The value order must match Columns. ADDED is written by SQLite's strftime 'now', which is UTC,
// so the parsed time is marked UTC.
Attachment fromQuery(const QSqlQuery& q)
{
    Attachment a;
    a.id = q.value(0).toLongLong();
    a.table = q.value(1).toString();
    a.recordId = q.value(2).toLongLong();
    a.position = q.value(3).toInt();
    a.sha256 = q.value(4).toString();
    a.name = q.value(5).toString();
    a.size = q.value(6).toLongLong();
    a.added = QDateTime::fromString(q.value(7).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    a.added.setTimeSpec(Qt::UTC);
    return a;
}

const QString Columns = QStringLiteral("[ID], [TABLENAME], [RECORDID], [POSITION], [SHA256], [NAME], [SIZE], [ADDED]");

// A connection with the link table made.
bool openBook(DbConnection& conn, QString* error)
{
    if (!conn.isOpen()) {
        setError(error, QObject::tr("The book cannot be opened: %1").arg(conn.errorText()));
        return false;
    }
    // The link table and its index are made on every open, before any query reads or writes them.
    return ensure(conn.db(), error);
}

bool exec(QSqlQuery& q, QString* error)
{
    if (q.exec())
        return true;
    setError(error, q.lastError().text());
    return false;
}

// A temporary file in `folder`, 0600, open for writing.
int makeTemporary(const QString& folder, QString& path)
{
    // The XXXXXX is replaced by mkostemp; the leading dot and the name never match isContentName,
    // so unusedContents never lists a temporary.
    QByteArray name = QFile::encodeName(folder + QStringLiteral("/.adding-XXXXXX"));
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) {
        ::fchmod(fd, PrivateFileMode);
        path = QFile::decodeName(name);
    }
    return fd;
}

bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        // Loops over partial writes and retries a write cut short by a signal (EINTR); any other
        // error stops with false.
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Reads errno, so it has to run straight after the call that failed, before anything else can
// change errno.
QString diskError(const QString& name)
{
    if (errno == ENOSPC || errno == EDQUOT)
        return QObject::tr("\"%1\" was not added: the disk is full.").arg(name);
    return QObject::tr("\"%1\" was not added: the store cannot be written (%2).")
        .arg(name, QString::fromLocal8Bit(std::strerror(errno)));
}

// Moves a written temporary file into the store under `sha`; on failure it is removed. With `synced`, the file and
// the store's folder are synced around the rename; without, the caller syncs the store once for many files.
struct Stored {
    bool ok = false;
    bool isNew = false;
};
Stored storeContents(const QString& sha, const QString& temporary, QString* error, const QString& name,
                     bool synced = true)
{
    const QString target = contentPath(sha);
    // Contents live in a subfolder named by the hash's first two characters.
    if (!makePrivateFolder(QFileInfo(target).path())) {
        QFile::remove(temporary);
        setError(error, diskError(name));
        return {};
    }
    // Same hash, same contents: the temporary is dropped and isNew stays false, so a later failure
    // does not remove contents other links may use.
    if (QFileInfo::exists(target)) { // the same contents are in the store already
        QFile::remove(temporary);
        return { true, false };
    }
    QString renameError;
    // Without sync a plain rename is used, and errno is read right after it fails.
    const bool renamed = synced ? renameOver(temporary, target, &renameError)
                                : ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData())
                                    == 0;
    if (!renamed && !synced)
        renameError = QString::fromLocal8Bit(std::strerror(errno));
    if (!renamed) {
        QFile::remove(temporary);
        setError(error, QObject::tr("\"%1\" was not added: %2").arg(name, renameError));
        return {};
    }
    return { true, true };
}

// Makes everything written into the store's file system durable at once: for a batch of files one flush instead
// of one for each file, its name and its folder.
bool syncStore()
{
    // syncfs flushes the whole file system holding the store, covering every temporary, rename and
    // folder at once.
    const int fd = ::open(QFile::encodeName(storeFolder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::syncfs(fd) == 0;
    ::close(fd);
    return ok;
}

// Stored contents waiting for their link, and what became of it.
struct Linked {
    QString sha;
    QString name;
    qint64 size = 0;
    bool isNew = false;
    AddResult result;
};

// Links stored contents to the record, last in its order, all in one transaction. When the links cannot be
// written, none is, and contents new to the store are removed again.
void linkAll(const QString& dataPath, const QString& table, qint64 recordId, QList<Linked>& items)
{
    if (items.isEmpty())
        return;
    QString error;
    // Each row's POSITION is one past the record's highest, 0 for its first: with positions 0 to 2
    // present a batch of three gets 3, 4 and 5, since each insert sees the rows before it within
    // the transaction.
    DbConnection conn(dataPath);
    bool ok = openBook(conn, &error);
    QSqlDatabase db = ok ? conn.db() : QSqlDatabase();
    ok = ok && db.transaction();
    QSqlQuery q(db);
    QList<qint64> ids;
    if (ok)
        q.prepare(QStringLiteral("INSERT INTO [ostrel_attachment] ([TABLENAME], [RECORDID], [POSITION], [SHA256], "
                                 "[NAME], [SIZE], [ADDED]) VALUES (?, ?, (SELECT COALESCE(MAX([POSITION]), -1) + 1 "
                                 "FROM [ostrel_attachment] WHERE [TABLENAME] = ? AND [RECORDID] = ?), ?, ?, ?, "
                                 "strftime('%Y-%m-%d %H:%M:%S', 'now'))"));
    for (const Linked& item : items) {
        if (!ok)
            break;
        // Seven values in placeholder order; the table name is stored in lower case, as list and
        // forgetRecord look it up.
        for (const QVariant& v : { QVariant(table.toLower()), QVariant(recordId), QVariant(table.toLower()),
                                   QVariant(recordId), QVariant(item.sha), QVariant(item.name), QVariant(item.size) })
            q.addBindValue(v);
        ok = exec(q, &error);
        ids.append(q.lastInsertId().toLongLong());
    }
    if (ok && !db.commit()) {
        ok = false;
        error = db.lastError().text();
    }
    // On any failure no link is kept: the transaction is rolled back, contents this adding brought
    // into the store are removed, and every item gets the same error.
    if (!ok) {
        if (db.isOpen())
            db.rollback();
        for (Linked& item : items) {
            if (item.isNew)
                QFile::remove(contentPath(item.sha));
            item.result.error = QObject::tr("\"%1\" was not added: %2").arg(item.name, error);
        }
        return;
    }
    // Once the commit succeeded the links exist, so each item counts as added even when reading
    // its row back fails.
    q.prepare(QStringLiteral("SELECT %1 FROM [ostrel_attachment] WHERE [ID] = ?").arg(Columns));
    for (int i = 0; i < items.size(); ++i) {
        q.addBindValue(ids.at(i));
        if (q.exec() && q.next())
            items[i].result.attachment = fromQuery(q);
        items[i].result.ok = true;
    }
}

} // namespace

bool ensure(QSqlDatabase& db, QString* error)
{
    QSqlQuery q(db);
    // POSITION orders a record's attachments; SHA256 names the stored contents, which several rows
    // may share.
    if (q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS [ostrel_attachment] ([ID] INTEGER PRIMARY KEY "
                              "AUTOINCREMENT, [TABLENAME] TEXT NOT NULL, [RECORDID] INTEGER NOT NULL, "
                              "[POSITION] INTEGER NOT NULL DEFAULT 0, [SHA256] TEXT NOT NULL, [NAME] TEXT NOT NULL, "
                              "[SIZE] INTEGER NOT NULL DEFAULT 0, [ADDED] TEXT NOT NULL)"))
        && q.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS [ostrel_attachment_record] ON [ostrel_attachment] "
                                 "([TABLENAME], [RECORDID], [POSITION])")))
        return true;
    setError(error, q.lastError().text());
    return false;
}

QString storeFolder()
{
    return programFile(QString::fromLatin1(StoreFolderName));
}

QString contentPath(const QString& sha256)
{
    // E.g. a hash starting "ab" is stored at <store>/ab/<hash>.
    return storeFolder() + QLatin1Char('/') + sha256.left(2) + QLatin1Char('/') + sha256;
}

bool isContentName(const QString& text)
{
    // Only 64 lowercase hex digits pass; any other text, uppercase included, is not a content
    // name.
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    return hex.match(text).hasMatch();
}

namespace {

// One file copied into a synced temporary file of the store, not yet named by its hash nor linked.
struct Copied {
    AddResult result;
    QString name;
    QString sha;
    QString temporary;
    qint64 size = 0;
    bool isNew = false; // named into the store by this adding (not there before)
};

Copied copyIn(const QString& dataPath, const QString& source, bool largeAgreed)
{
    Copied c;
    AddResult& r = c.result;
    const QFileInfo info(source);
    c.name = info.fileName();
    const QString& name = c.name;
    QFile in(source);
    // A folder, a missing file or one that cannot be opened is reported with the name only, and
    // nothing is written.
    if (!info.isFile() || !in.open(QIODevice::ReadOnly)) {
        r.error = QObject::tr("\"%1\" cannot be read: %2").arg(name, info.isDir() ? QObject::tr("it is a folder")
                                                                                   : in.errorString());
        return c;
    }
    const qint64 expected = in.size();
    // Checked before anything is copied; tooLarge lets the caller ask and call again with
    // largeAgreed.
    if (expected > LargeFileBytes && !largeAgreed) {
        r.tooLarge = true;
        r.error = QObject::tr("\"%1\" is %2 MB, more than the %3 MB an attachment usually has. It would be copied "
                              "into the book's folder in full.")
                      .arg(name)
                      .arg(expected / (1024 * 1024))
                      .arg(LargeFileBytes / (1024 * 1024));
        return c;
    }
    if (!makePrivateFolder(storeFolder())) {
        r.error = diskError(name);
        return c;
    }
    const SealKey* key = bookKey(dataPath);
    const int fd = makeTemporary(storeFolder(), c.temporary);
    if (fd < 0) {
        r.error = diskError(name);
        return c;
    }
    // Every failure after the temporary exists goes through here, so the descriptor is closed and
    // the temporary removed before the error is returned.
    auto fail = [&](const QString& text) {
        ::close(fd);
        QFile::remove(c.temporary);
        c.temporary.clear();
        r.error = text;
        return c;
    };
    Sha256 hash;
    // Sealing takes the whole contents at once, so a sealed book holds the file in memory in full;
    // an unsealed one writes block by block.
    QByteArray plain; // held whole only when it is to be sealed
    QByteArray block(BlockBytes, Qt::Uninitialized);
    qint64 copied = 0;
    for (;;) {
        const qint64 n = in.read(block.data(), block.size());
        if (n < 0)
            return fail(QObject::tr("\"%1\" could not be read to the end: %2").arg(name, in.errorString()));
        if (n == 0)
            break;
        // The hash is taken over the plain contents, so the same file gets the same store name
        // whether the book is sealed or not.
        hash.addData(QByteArrayView(block.constData(), n));
        if (key)
            plain.append(block.constData(), n);
        else if (!writeAll(fd, block.constData(), n))
            return fail(diskError(name));
        copied += n;
        if (copyHook())
            copyHook()(copied);
    }
    // A byte count that differs from the size seen at open, or a source gone by the end, means the
    // file changed during the copy.
    if (copied != expected || !QFileInfo::exists(source))
        return fail(QObject::tr("\"%1\" was not added: it was changed or removed while it was being copied.")
                        .arg(name));
    if (key) {
        const QByteArray sealed = seal(plain, *key);
        if (!writeAll(fd, sealed.constData(), sealed.size()))
            return fail(diskError(name));
    }
    // Synced with the rest of the batch (see addFiles).
    if (::close(fd) != 0) {
        QFile::remove(c.temporary);
        c.temporary.clear();
        r.error = diskError(name);
        return c;
    }
    // The hash and size are set only on success; failures leave sha empty.
    c.sha = hash.hexResult();
    c.size = copied;
    r.ok = true;
    return c;
}

} // namespace

AddResult add(const QString& dataPath, const QString& table, qint64 recordId, const QString& source,
              bool largeAgreed)
{
    // One source through the batch path, which gives exactly one result.
    return addFiles(dataPath, table, recordId, { source }, largeAgreed).constFirst();
}

QList<AddResult> addFiles(const QString& dataPath, const QString& table, qint64 recordId, const QStringList& sources,
                          bool largeAgreed, const std::function<bool(int)>& progress)
{
    QList<Copied> copies;
    copies.reserve(sources.size());
    for (int i = 0; i < sources.size(); ++i) {
        // A file the progress callback declines is skipped: its result is not ok and carries no
        // error text.
        if (progress && !progress(i)) {
            copies.append(Copied {}); // not tried: no error to tell
            continue;
        }
        copies.append(copyIn(dataPath, sources.at(i), largeAgreed));
    }
    // The copies reach the disk together, then each is named by its hash, the names reach the disk together, and
    // only then are all of them linked in one transaction: a link never names contents that a crash could lose.
    const auto failAll = [&](bool removeStored) {
        for (Copied& c : copies) {
            if (!c.result.ok)
                continue;
            if (!removeStored)
                QFile::remove(c.temporary);
            else if (c.isNew)
                QFile::remove(contentPath(c.sha));
            c.result.ok = false;
            c.result.error = diskError(c.name);
        }
    };
    const bool anyCopied = std::any_of(copies.begin(), copies.end(), [](const Copied& c) { return c.result.ok; });
    // First sync: the temporaries' data is on disk before any of them gets its hash name.
    if (anyCopied && !syncStore())
        failAll(false);
    for (Copied& c : copies) {
        if (!c.result.ok)
            continue;
        // Renamed without its own sync; the next syncStore covers all renames.
        const Stored stored = storeContents(c.sha, c.temporary, &c.result.error, c.name, false);
        c.result.ok = stored.ok;
        c.isNew = stored.isNew;
    }
    // Second sync: the names are on disk before any link is written.
    if (anyCopied && !syncStore())
        failAll(true);
    QList<Linked> toLink;
    for (const Copied& c : copies)
        if (c.result.ok)
            toLink.append({ c.sha, c.name, c.size, c.isNew, {} });
    linkAll(dataPath, table, recordId, toLink);
    QList<AddResult> out;
    int next = 0;
    // toLink holds the ok copies in the same order, so next walks it in step with them.
    for (Copied& c : copies) {
        if (c.result.ok)
            c.result = toLink.at(next++).result;
        out.append(c.result);
    }
    return out;
}

AddResult addData(const QString& dataPath, const QString& table, qint64 recordId, const QByteArray& data,
                  const QString& name)
{
    AddResult r;
    if (!makePrivateFolder(storeFolder())) {
        r.error = diskError(name);
        return r;
    }
    const QString sha = Sha256::hexOf(data);
    QString temporary;
    const int fd = makeTemporary(storeFolder(), temporary);
    if (fd < 0) {
        r.error = diskError(name);
        return r;
    }
    const SealKey* key = bookKey(dataPath);
    const QByteArray bytes = key ? seal(data, *key) : data;
    // A single file is synced on its own, and storeContents then syncs around its rename.
    const bool written = writeAll(fd, bytes.constData(), bytes.size()) && ::fsync(fd) == 0;
    if (!written)
        r.error = diskError(name);
    ::close(fd);
    if (!written) {
        QFile::remove(temporary);
        return r;
    }
    const Stored stored = storeContents(sha, temporary, &r.error, name);
    if (!stored.ok)
        return r;
    // The recorded size is that of the plain data, not of the sealed bytes.
    QList<Linked> one { { sha, name, data.size(), stored.isNew, {} } };
    linkAll(dataPath, table, recordId, one);
    return one.constFirst().result;
}

QList<Attachment> list(const QString& dataPath, const QString& table, qint64 recordId, QString* error)
{
    QList<Attachment> out;
    DbConnection conn(dataPath);
    if (!openBook(conn, error))
        return out;
    QSqlQuery q(conn.db());
    // Within the record, order by POSITION, with ties kept in the order the links were made.
    q.prepare(QStringLiteral("SELECT %1 FROM [ostrel_attachment] WHERE [TABLENAME] = ? AND [RECORDID] = ? "
                             "ORDER BY [POSITION], [ID]")
                  .arg(Columns));
    q.addBindValue(table.toLower());
    q.addBindValue(recordId);
    if (exec(q, error))
        while (q.next())
            out.append(fromQuery(q));
    return out;
}

QList<Attachment> listAll(const QString& dataPath, QString* error)
{
    QList<Attachment> out;
    DbConnection conn(dataPath);
    if (!openBook(conn, error))
        return out;
    QSqlQuery q(conn.db());
    q.prepare(QStringLiteral("SELECT %1 FROM [ostrel_attachment] ORDER BY [TABLENAME], [RECORDID], [POSITION], [ID]")
                  .arg(Columns));
    if (exec(q, error))
        while (q.next())
            out.append(fromQuery(q));
    return out;
}

bool reorder(const QString& dataPath, const QString& table, qint64 recordId, const QList<qint64>& ids,
             QString* error)
{
    const QList<Attachment> now = list(dataPath, table, recordId, error);
    QSet<qint64> have;
    for (const Attachment& a : now)
        have.insert(a.id);
    // The new order must name exactly the current attachments once each: a missing, foreign or
    // repeated id is refused, e.g. {1, 1} against {1} has the same set but the wrong count.
    if (QSet<qint64>(ids.begin(), ids.end()) != have || ids.size() != now.size()) {
        setError(error, QObject::tr("The attachments changed meanwhile; the order was left as it was."));
        return false;
    }
    DbConnection conn(dataPath);
    if (!openBook(conn, error))
        return false;
    QSqlDatabase& db = conn.db();
    // Positions are rewritten as 0 to n-1 in the given order; a failed update rolls back all of
    // them.
    db.transaction();
    QSqlQuery q(db);
    for (int i = 0; i < ids.size(); ++i) {
        q.prepare(QStringLiteral("UPDATE [ostrel_attachment] SET [POSITION] = ? WHERE [ID] = ?"));
        q.addBindValue(i);
        q.addBindValue(ids.at(i));
        if (!exec(q, error)) {
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

bool removeLink(const QString& dataPath, qint64 id, QString* error)
{
    DbConnection conn(dataPath);
    if (!openBook(conn, error))
        return false;
    QSqlQuery q(conn.db());
    q.prepare(QStringLiteral("DELETE FROM [ostrel_attachment] WHERE [ID] = ?"));
    q.addBindValue(id);
    // Only the link goes; its contents stay in the store until removeUnused finds them no longer
    // linked.
    return exec(q, error);
}

std::optional<QByteArray> contents(const QString& sha256, QString* error)
{
    // The name is checked first, so only a hash-shaped name can become a path into the store.
    if (!isContentName(sha256)) {
        setError(error, QObject::tr("Not an attachment's name: %1").arg(sha256));
        return std::nullopt;
    }
    QFile f(contentPath(sha256));
    if (!f.open(QIODevice::ReadOnly)) {
        setError(error, QObject::tr("The attachment is missing from the store: %1").arg(f.errorString()));
        return std::nullopt;
    }
    QByteArray data = f.readAll();
    // Sealed contents are recognised from their first 64 bytes; unsealed ones are used as read.
    if (looksSealed(data.left(64))) {
        const SealKey* key = anyBookKey();
        SealError sealError = SealError::None;
        std::optional<QByteArray> plain = key ? unseal(data, *key, &sealError) : std::nullopt;
        if (!plain) {
            setError(error, key ? sealErrorText(sealError, f.fileName())
                                : QObject::tr("The attachment is encrypted and the book is not open."));
            return std::nullopt;
        }
        data = std::move(*plain);
    }
    // The hash is checked on the plain contents, the same data copyIn and addData hashed.
    if (Sha256::hexOf(data) != sha256) {
        setError(error, QObject::tr("The attachment in the store is damaged: its contents no longer match."));
        return std::nullopt;
    }
    return data;
}

QString safeFileName(const QString& name)
{
    QString s;
    for (const QChar c : name) {
        // Slashes, backslashes and control and format characters become underscores, so the name
        // cannot reach another folder.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control
            || c.category() == QChar::Other_Format)
            s.append(QLatin1Char('_'));
        else
            s.append(c);
    }
    s = s.trimmed();
    // Leading dots are removed, so the copy is neither hidden nor a "." or ".." name.
    while (s.startsWith(QLatin1Char('.')))
        s.remove(0, 1);
    // Keep the extension (the viewer goes by it) within the file system's 255 bytes.
    while (QFile::encodeName(s).size() > 200) {
        const int dot = s.lastIndexOf(QLatin1Char('.'));
        // When the extension with its dot is at most 16 characters, the character before the dot
        // goes, keeping the extension; otherwise the last character goes. Repeats until the
        // encoded name is 200 bytes or less.
        const int cut = (dot > 0 && s.size() - dot <= 16) ? dot - 1 : s.size() - 1;
        s.remove(cut, 1);
    }
    // A name with nothing left becomes "attachment".
    return s.isEmpty() ? QStringLiteral("attachment") : s;
}

QString openableCopy(const Attachment& attachment, QString* error)
{
    const std::optional<QByteArray> data = contents(attachment.sha256, error);
    if (!data)
        return {};
    const QString runtime = programRuntimeFolder();
    if (runtime.isEmpty()) {
        setError(error, QObject::tr("There is no private folder for a copy to open."));
        return {};
    }
    // One folder for each contents, named by the hash's first 16 characters; the copy inside it
    // keeps the attachment's own name.
    const QString folder = runtime + QStringLiteral("/open-") + attachment.sha256.left(16);
    if (!makePrivateFolder(folder)) {
        setError(error, QObject::tr("There is no private folder for a copy to open."));
        return {};
    }
    const QString path = folder + QLatin1Char('/') + safeFileName(attachment.name);
    if (!writeFileAtomically(path, *data, error))
        return {};
    return path;
}

bool saveCopy(const Attachment& attachment, const QString& target, QString* error)
{
    const std::optional<QByteArray> data = contents(attachment.sha256, error);
    return data && writeFileAtomically(target, *data, error);
}

QStringList unusedContents(const QString& dataPath, QString* error)
{
    QStringList unused;
    QSet<QString> used;
    for (const Attachment& a : listAll(dataPath, error))
        used.insert(a.sha256);
    QDirIterator it(storeFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        // Only files named by a full hash, inside the subfolder of their first two characters and
        // linked from no record, count as unused.
        if (isContentName(f.fileName()) && f.dir().dirName() == f.fileName().left(2) && !used.contains(f.fileName()))
            unused.append(f.fileName());
    }
    unused.sort();
    return unused;
}

int removeUnused(const QString& dataPath, const QStringList& sha256s, QString* error)
{
    // Only the asked-for contents that are also unused are removed; the count tells how many files
    // went.
    const QStringList unused = unusedContents(dataPath, error);
    int removed = 0;
    for (const QString& sha : sha256s)
        if (unused.contains(sha) && QFile::remove(contentPath(sha)))
            ++removed;
    return removed;
}

// Contents linked from this record and from no other, which its deletion would leave unused.
QList<Attachment> leftByDeletion(const QString& dataPath, const QString& table, qint64 recordId)
{
    QList<Attachment> left;
    const QList<Attachment> all = listAll(dataPath);
    for (const Attachment& a : all) {
        if (a.table != table.toLower() || a.recordId != recordId)
            continue;
        const bool elsewhere = std::any_of(all.begin(), all.end(), [&](const Attachment& o) {
            return o.sha256 == a.sha256 && (o.table != a.table || o.recordId != a.recordId);
        });
        if (!elsewhere)
            left.append(a);
    }
    return left;
}

bool forgetRecord(const QString& dataPath, const QString& table, qint64 recordId, bool removeContents,
                  QString* error)
{
    // Worked out before the links are deleted; after the delete, removeUnused finds these contents
    // unlinked.
    const QList<Attachment> left = leftByDeletion(dataPath, table, recordId);
    DbConnection conn(dataPath);
    if (!openBook(conn, error))
        return false;
    QSqlQuery q(conn.db());
    q.prepare(QStringLiteral("DELETE FROM [ostrel_attachment] WHERE [TABLENAME] = ? AND [RECORDID] = ?"));
    q.addBindValue(table.toLower());
    q.addBindValue(recordId);
    if (!exec(q, error))
        return false;
    if (removeContents) {
        QStringList shas;
        for (const Attachment& a : left)
            shas.append(a.sha256);
        removeUnused(dataPath, shas, error);
    }
    return true;
}

// Replaces any previous hook; an empty function turns it off.
void setCopyHook(std::function<void(qint64)> hook)
{
    copyHook() = std::move(hook);
}

} // namespace Attachments
