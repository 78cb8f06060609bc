// SPDX-License-Identifier: GPL-3.0-or-later
#include "SealedBook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTimer>

#include <sqlite3.h>
#include <unistd.h>

#include <cstring>

namespace {

// Registry of open books keyed by keyOf(path). It holds raw pointers; openPlain adds entries, and
// close() removes them and deletes the book.
QHash<QString, SealedBook*>& openBooks()
{
    static QHash<QString, SealedBook*> books;
    return books;
}

// Absolute and cleaned, so "data/./a.db" and "data/a.db" give the same key. Symbolic links are not
// resolved.
QString keyOf(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// True only for SQLITE_OK, and the error message is not kept.
bool exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A private in-memory database that sqlite3_serialize can hand out whole.
sqlite3* openScratch()
{
    // sqlite3_open_v2 can return a handle even when it fails, so that handle is closed here before
    // returning null.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    // Turned into an in-memory file of the memdb kind, which serialises without copying page by page.
    sqlite3_deserialize(db, "main", nullptr, 0, 0, SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    return db;
}

int pageSize(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    int size = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA main.page_size", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        size = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return size;
}

// An in-memory destination takes a copy only with the source's page size, set while it is still empty.
bool copyDatabase(sqlite3* from, sqlite3* to)
{
    const int size = pageSize(from);
    if (size > 0 && size != pageSize(to))
        exec(to, QByteArray("PRAGMA main.page_size=" + QByteArray::number(size)).constData());
    // One step of -1 copies every page at once. Only SQLITE_DONE counts as success, so a busy or
    // locked source returns false.
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        return false;
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    return rc == SQLITE_DONE;
}

// sqlite3_serialize with no flags returns a fresh copy owned by the caller. It is copied into a
// QByteArray, then zeroed and freed so no plaintext is left in SQLite's heap.
QByteArray serialise(sqlite3* db)
{
    sqlite3_int64 size = 0;
    unsigned char* data = sqlite3_serialize(db, "main", &size, 0);
    // A null result with size 0 is an empty database and gives an empty but non-null array. Any
    // other null result gives a null array, which callers test with isNull().
    if (!data)
        return size == 0 ? QByteArray("") : QByteArray();
    QByteArray out(reinterpret_cast<const char*>(data), qsizetype(size));
    std::memset(data, 0, size_t(size));
    sqlite3_free(data);
    return out;
}

// The database of `db` in SQLite's file format, read under a read transaction; null when it is busy.
QByteArray imageOf(sqlite3* db)
{
    // The copy goes through a scratch memdb so that serialise reads one consistent image. `out`
    // stays null on any failure.
    sqlite3* scratch = openScratch();
    if (!scratch)
        return {};
    QByteArray out;
    if (copyDatabase(db, scratch))
        out = serialise(scratch);
    sqlite3_close(scratch);
    return out;
}

// Overwrites the bytes before clearing so the plaintext does not linger in the released buffer.
void wipe(QByteArray& data)
{
    if (!data.isEmpty())
        std::memset(data.data(), 0, size_t(data.size()));
    data.clear();
}

} // namespace

// The passphrase is zeroed in place. Closing the holder releases the connection that keeps the
// shared in-memory database alive.
SealedBook::~SealedBook()
{
    m_passphrase.fill(QChar(0));
    if (m_holder)
        sqlite3_close_v2(m_holder);
}

// A book already open for the path is returned as it is, without reading the file. Otherwise
// readSealedFile decrypts the file and fills `key` for later writes.
SealedBook* SealedBook::open(const QString& path, const QString& passphrase, SealError* error)
{
    if (SealedBook* book = forPath(path))
        return book;
    SealKey key;
    std::optional<QByteArray> plain = readSealedFile(path, passphrase, error, &key);
    if (!plain)
        return nullptr;
    return openPlain(path, *plain, key, passphrase, error);
}

SealedBook* SealedBook::open(const QString& path, const SealKey& key, const QString& passphrase, SealError* error)
{
    if (SealedBook* book = forPath(path))
        return book;
    // Reads the whole sealed file and unseals it with the given key; a file that cannot be opened
    // reports Unreadable.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = SealError::Unreadable;
        return nullptr;
    }
    std::optional<QByteArray> plain = unseal(file.readAll(), key, error);
    if (!plain)
        return nullptr;
    return openPlain(path, *plain, key, passphrase, error);
}

SealedBook* SealedBook::openPlain(const QString& path, QByteArray& plainImage, const SealKey& key,
                                  const QString& passphrase, SealError* error)
{
    // The plaintext is moved out of the caller's array into this local, which is wiped at the end
    // on success and on failure alike.
    std::optional<QByteArray> plain(std::move(plainImage));
    // The process id and the counter make each book's memdb name unique, e.g. pid 4711 with the
    // second book gives "file:/ostrel-sealed-4711-2?vfs=memdb".
    static int counter = 0;
    auto* book = new SealedBook;
    book->m_path = keyOf(path);
    book->m_key = key;
    book->m_passphrase = passphrase;
    // A name beginning with "/" makes the in-memory database shared by every connection of this process.
    book->m_uri = QStringLiteral("file:/ostrel-sealed-%1-%2?vfs=memdb").arg(::getpid()).arg(++counter);
    bool ok = sqlite3_open_v2(book->m_uri.toUtf8().constData(), &book->m_holder,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr)
        == SQLITE_OK;
    // The journal and temporary data stay in memory, so nothing of the book reaches a file beside
    // it.
    ok = ok && exec(book->m_holder, "PRAGMA journal_mode=MEMORY") && exec(book->m_holder, "PRAGMA temp_store=MEMORY");
    // An empty plaintext leaves the new database empty. Otherwise the image is loaded into a
    // scratch database and copied page by page into the shared one.
    if (ok && !plain->isEmpty()) {
        sqlite3* scratch = openScratch();
        const qsizetype size = plain->size();
        // The image is copied into SQLite's allocator because FREEONCLOSE hands the buffer to
        // SQLite, which frees it with sqlite3_free. When either the scratch database or the buffer
        // is missing, the buffer is freed here instead.
        auto* buffer = static_cast<unsigned char*>(sqlite3_malloc64(sqlite3_uint64(size)));
        ok = scratch && buffer;
        if (ok) {
            std::memcpy(buffer, plain->constData(), size_t(size));
            ok = sqlite3_deserialize(scratch, "main", buffer, size, size,
                                     SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE)
                    == SQLITE_OK
                && copyDatabase(scratch, book->m_holder);
        } else {
            sqlite3_free(buffer);
        }
        sqlite3_close(scratch);
    }
    wipe(*plain);
    // Any failure counts as damaged contents, and the half-made book is deleted before it enters
    // the registry.
    if (!ok) {
        if (error)
            *error = SealError::DamagedContents;
        delete book;
        return nullptr;
    }
    openBooks().insert(book->m_path, book);
    // A run that ends without closing its books still writes what they hold.
    static bool routineAdded = false;
    // The post routine is added once, and only when an application object exists at the time a
    // book is opened.
    if (!routineAdded && QCoreApplication::instance()) {
        qAddPostRoutine(&SealedBook::closeAll);
        routineAdded = true;
    }
    return book;
}

bool SealedBook::sealDatabaseFile(const QString& plainPath, const QString& sealedPath, const SealKey& key,
                                  QString* error)
{
    sqlite3* source = nullptr;
    QByteArray image;
    // Opened read-only, and the handle is closed whether or not the open succeeded. A null image
    // means the file could not be opened or copied.
    if (sqlite3_open_v2(QFile::encodeName(plainPath).constData(), &source, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        image = imageOf(source);
    sqlite3_close(source);
    if (image.isNull()) {
        if (error)
            *error = QObject::tr("%1 could not be read as a database.").arg(plainPath);
        return false;
    }
    const bool written = writeSealedFile(sealedPath, image, key, error);
    wipe(image);
    return written;
}

bool SealedBook::imageIsSound(const QByteArray& image)
{
    sqlite3* scratch = openScratch();
    // One extra byte keeps the allocation non-null for an empty image, since sqlite3_malloc64(0)
    // returns null.
    auto* buffer = static_cast<unsigned char*>(sqlite3_malloc64(sqlite3_uint64(image.size()) + 1));
    bool sound = false;
    if (scratch && buffer) {
        std::memcpy(buffer, image.constData(), size_t(image.size()));
        sqlite3_stmt* st = nullptr;
        // The image is deserialised read-only, so the check cannot change it. The result is sound
        // only when the first row of integrity_check is exactly "ok".
        if (sqlite3_deserialize(scratch, "main", buffer, image.size(), image.size(),
                                SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY)
                == SQLITE_OK
            && sqlite3_prepare_v2(scratch, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            sound = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
        sqlite3_finalize(st);
        // The buffer now belongs to the scratch database, so it is not freed again below.
        buffer = nullptr;
    }
    sqlite3_free(buffer);
    sqlite3_close(scratch);
    return sound;
}

SealedBook* SealedBook::forPath(const QString& path)
{
    // The empty check skips building a path key when no book is open.
    if (openBooks().isEmpty() || path.isEmpty())
        return nullptr;
    return openBooks().value(keyOf(path), nullptr);
}

void SealedBook::closeAll()
{
    // The values are copied first because close() removes each book from the hash and deletes it.
    const auto books = openBooks().values();
    for (SealedBook* book : books)
        book->close();
}

QByteArray SealedBook::image() const
{
    return imageOf(m_holder);
}

bool SealedBook::rekey(const SealKey& key, QString* error)
{
    // Marking the book dirty makes save() write at once. On failure the old key comes back and the
    // file keeps its previous sealing.
    const SealKey old = m_key;
    m_key = key;
    m_dirty = true;
    if (save(error))
        return true;
    m_key = old;
    return false;
}

bool SealedBook::save(QString* error)
{
    if (!m_dirty)
        return true;
    // A null image means the database was busy, and the book stays dirty for a later save.
    QByteArray data = image();
    if (data.isNull()) {
        m_saveError = QObject::tr("The book is busy and could not be written yet.");
        if (error)
            *error = m_saveError;
        return false;
    }
    // The flag is cleared before the write and set again if the write fails, so the changes stay
    // marked for the next try and lastSaveError() reports why.
    m_dirty = false;
    QString why;
    const bool written = writeSealedFileQuickly(m_path, data, m_key, &why);
    wipe(data);
    if (!written) {
        m_dirty = true;
        m_saveError = why;
        if (error)
            *error = why;
        return false;
    }
    m_saveError.clear();
    return true;
}

int SealedBook::commitHook(void* connection)
{
    // The hook runs before the commit is final: the write follows once the commit is done (see save()).
    const char* name = sqlite3_db_filename(static_cast<sqlite3*>(connection), "main");
    // Every connection to the same memdb URI reports the same main file name, which is how a
    // connection is matched to its book. Returning 0 lets the commit go ahead.
    for (SealedBook* book : std::as_const(openBooks())) {
        if (name && book->m_holder && std::strcmp(name, sqlite3_db_filename(book->m_holder, "main")) == 0) {
            book->m_dirty = true;
            book->scheduleSave();
        }
    }
    return 0;
}

void SealedBook::scheduleSave()
{
    // At most one save is pending per book. Without an application object nothing is scheduled,
    // and the book stays dirty until save() or close().
    if (m_saveScheduled || !QCoreApplication::instance())
        return;
    m_saveScheduled = true;
    const QString path = m_path;
    // A zero timer runs once control returns to the event loop, after the commit has finished. It
    // captures the path rather than the pointer, so a book closed in the meantime is simply not
    // found.
    QTimer::singleShot(0, QCoreApplication::instance(), [path] {
        if (SealedBook* book = forPath(path)) {
            book->m_saveScheduled = false;
            book->save();
        }
    });
}

void SealedBook::attach(sqlite3* connection)
{
    exec(connection, "PRAGMA journal_mode=MEMORY");
    exec(connection, "PRAGMA temp_store=MEMORY");
    // The connection itself is passed as the hook's argument, which commitHook uses to find the
    // book by file name.
    sqlite3_commit_hook(connection, &SealedBook::commitHook, connection);
}

void SealedBook::close()
{
    // The save result is ignored, and after delete this the pointer must not be used again.
    save();
    openBooks().remove(m_path);
    delete this;
}
