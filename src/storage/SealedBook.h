// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An encrypted database file opened for the run. Its contents live only in memory: a shared in-memory database
// that every DbConnection to the file's path reaches instead of the file. After each commit the whole database
// is sealed again and written over the file atomically, so no plaintext page, journal or temporary file ever
// reaches the disk.

#include "SealedFile.h"

#include <QString>

struct sqlite3;

class SealedBook {
public:
    ~SealedBook();
    SealedBook(const SealedBook&) = delete;
    SealedBook& operator=(const SealedBook&) = delete;

    // Opens the sealed file at `path` with `passphrase` for the rest of the run (or until closed). Nothing is
    // written to the file by opening it. Null with `error` set when the file cannot be opened.
    static SealedBook* open(const QString& path, const QString& passphrase, SealError* error = nullptr);
    // The same with the key already made (a file sealed together with the book, under the book's key).
    static SealedBook* open(const QString& path, const SealKey& key, const QString& passphrase,
                            SealError* error = nullptr);
    // Seals the plain database at `plainPath` into `sealedPath` (a new file or a replacement, written atomically)
    // under `key`. The plain file is left as it is. False with `error` when it cannot.
    static bool sealDatabaseFile(const QString& plainPath, const QString& sealedPath, const SealKey& key,
                                 QString* error = nullptr);
    // Whether a database image (SQLite's file format, in memory) passes SQLite's integrity check.
    static bool imageIsSound(const QByteArray& image);
    // The book open for `path`, if any.
    static SealedBook* forPath(const QString& path);
    // Closes every book open (each written first when it has unsaved changes).
    static void closeAll();

    QString path() const { return m_path; }
    // The address DbConnection opens in place of the file.
    QString uri() const { return m_uri; }
    const SealKey& key() const { return m_key; }
    // The passphrase the book was opened with, kept in memory for the run: what the book derives (a backup
    // archive) is sealed with it under a salt of its own.
    QString passphrase() const { return m_passphrase; }
    // From now on the file is sealed with `key` (a new passphrase); written at once.
    bool rekey(const SealKey& key, QString* error = nullptr);
    // The database as it stands, in SQLite's file format (in memory only).
    QByteArray image() const;

    // Writes the database back, sealed, when a commit changed it since the last write. False on a failed write
    // (the file keeps its previous state and the book stays marked as changed).
    bool save(QString* error = nullptr);
    bool hasUnsavedChanges() const { return m_dirty; }
    QString lastSaveError() const { return m_saveError; }
    // Called on every connection to the book: in-memory journal and temporary storage, commits noted.
    void attach(sqlite3* connection);
    // Writes the book and drops it: DbConnection goes to the file at `path` again.
    void close();

private:
    SealedBook() = default;
    static SealedBook* openPlain(const QString& path, QByteArray& plainImage, const SealKey& key,
                                 const QString& passphrase, SealError* error);
    static int commitHook(void* book);
    void scheduleSave();

    QString m_path;
    QString m_uri;
    SealKey m_key;
    QString m_passphrase;
    sqlite3* m_holder = nullptr; // keeps the shared in-memory database alive
    bool m_dirty = false;
    bool m_saveScheduled = false;
    QString m_saveError;
};
