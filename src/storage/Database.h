// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening the SQLite database files. Every connection gets the Jet functions MONTH, DAY, UCASE$, VAL
// and DATESERIAL, so that queries read as they always have.

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

struct sqlite3;

// SQLite's own handle of a connection opened through Qt's SQLite driver; nullptr for any other.
sqlite3* sqliteHandle(const QSqlDatabase& db);

class DbConnection {
public:
    enum Mode { ReadWrite, ReadOnly, ReadWriteCreate };

    // Opens `path`. A missing file is created only in ReadWriteCreate mode.
    explicit DbConnection(const QString& path, Mode mode = ReadWrite);
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    bool isOpen() const { return m_open; }
    QSqlDatabase& db() { return m_db; }
    QString path() const { return m_path; }
    QString errorText() const { return m_error; }
    // The error that kept the connection from opening (with SQLite's own code), if any.
    QSqlError lastError() const { return m_lastError; }
    sqlite3* handle() const { return sqliteHandle(m_db); }
    void close();

private:
    QString m_name;
    QString m_path;
    QSqlDatabase m_db;
    bool m_open = false;
    QString m_error;
    QSqlError m_lastError;
};

// Registers the Jet functions on a raw connection (done by DbConnection for every open).
void registerJetFunctions(sqlite3* db);

// The Jet VAL of a text: its leading number (blanks skipped), 0 when there is none.
double jetVal(const QString& text);

// Busy time SQLite waits for a lock before reporting the file busy.
inline constexpr int DbBusyTimeoutMs = 2000;
