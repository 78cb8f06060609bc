// SPDX-License-Identifier: GPL-3.0-or-later
#include "Database.h"

#include "SealedBook.h"

#include <QCoreApplication>
#include <QAtomicInt>
#include <QDate>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace {

// Each connection needs its own Qt connection name. The counter is bumped atomically, so
// connections opened from any thread get distinct names: "ostrel-0", "ostrel-1" and so on.
QAtomicInt g_connectionCounter;

// Year, month and day of a date stored as ISO text ("YYYY-MM-DD" with an optional time).
bool isoParts(const unsigned char* text, int& y, int& m, int& d)
{
    // SQLite gives a null text pointer for a NULL argument; MONTH and DAY then return NULL.
    if (!text)
        return false;
    // Only the first ten characters are parsed, so a stored "YYYY-MM-DD HH:MM:SS" is cut to its
    // date part. Text that is not an ISO date makes the function return false.
    const QDate date = QDate::fromString(QString::fromUtf8(reinterpret_cast<const char*>(text)).left(10),
                                         Qt::ISODate);
    if (!date.isValid())
        return false;
    y = date.year();
    m = date.month();
    d = date.day();
    return true;
}

void monthFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    int y, m, d;
    // A NULL or non-date argument gives SQL NULL rather than 0.
    if (isoParts(sqlite3_value_text(argv[0]), y, m, d))
        sqlite3_result_int(ctx, m);
    else
        sqlite3_result_null(ctx);
}

void dayFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    int y, m, d;
    if (isoParts(sqlite3_value_text(argv[0]), y, m, d))
        sqlite3_result_int(ctx, d);
    else
        sqlite3_result_null(ctx);
}

void ucaseFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // Qt's toUpper also folds letters outside ASCII, which SQLite's built-in upper() leaves as
    // they are.
    const QByteArray upper = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])))
                                 .toUpper()
                                 .toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which it must because `upper` is destroyed
    // when the function returns.
    sqlite3_result_text(ctx, upper.constData(), int(upper.size()), SQLITE_TRANSIENT);
}

void valFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const unsigned char* text = sqlite3_value_text(argv[0]);
    // A NULL argument counts as 0, as VAL gives for text with no number.
    const double v = text ? jetVal(QString::fromUtf8(reinterpret_cast<const char*>(text))) : 0.0;
    // Whole results come back as integers so they compare and print like integer columns. For
    // example, "12abc" gives 12.0 and returns the integer 12, while "1.5" stays a double.
    if (v == double(qint64(v)))
        sqlite3_result_int64(ctx, qint64(v));
    else
        sqlite3_result_double(ctx, v);
}

// DATESERIAL(year, month, day): months and days out of range roll over as Jet does.
void dateSerialFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    for (int i = 0; i < 3; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    const int year = sqlite3_value_int(argv[0]);
    const int month = sqlite3_value_int(argv[1]);
    const int day = sqlite3_value_int(argv[2]);
    // Counting from 1 January makes out-of-range parts roll over. Month 13, day 1 gives 1 January
    // of the next year; month 3, day 0 goes back one day to the last day of February.
    QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    // A year QDate cannot represent leaves the date invalid, and the result is NULL.
    if (!date.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray iso = date.toString(Qt::ISODate).toUtf8();
    sqlite3_result_text(ctx, iso.constData(), int(iso.size()), SQLITE_TRANSIENT);
}

} // namespace

double jetVal(const QString& text)
{
    QString digits;
    int i = 0;
    const int n = int(text.size());
    auto skipBlanks = [&] {
        while (i < n && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
            ++i;
    };
    skipBlanks();
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        digits.append(text.at(i++));
    bool seenDigit = false;
    bool seenPoint = false;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            digits.append(c);
            seenDigit = true;
        } else if (c == QLatin1Char('.') && !seenPoint) {
            digits.append(c);
            seenPoint = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            continue;  // VAL ignores blanks inside the number
        } else {
            break;
        }
    }
    // Text with a sign or point but no digit, such as "-.", gives 0 instead of a parse failure.
    if (!seenDigit)
        return 0.0;
    return digits.toDouble();
}

void registerJetFunctions(sqlite3* db)
{
    // SQLITE_DETERMINISTIC lets SQLite use these functions in indexes and reuse a result for equal
    // arguments.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "MONTH", 1, flags, nullptr, monthFunction, nullptr, nullptr);
    sqlite3_create_function(db, "DAY", 1, flags, nullptr, dayFunction, nullptr, nullptr);
    // Both spellings are registered, so a query may use either name.
    sqlite3_create_function(db, "UCASE$", 1, flags, nullptr, ucaseFunction, nullptr, nullptr);
    sqlite3_create_function(db, "UCASE", 1, flags, nullptr, ucaseFunction, nullptr, nullptr);
    sqlite3_create_function(db, "VAL", 1, flags, nullptr, valFunction, nullptr, nullptr);
    sqlite3_create_function(db, "DATESERIAL", 3, flags, nullptr, dateSerialFunction, nullptr, nullptr);
}

DbConnection::DbConnection(const QString& path, Mode mode)
    : m_name(QStringLiteral("ostrel-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1)))
    , m_path(path)
{
    // An encrypted book open for the run is reached in memory, never through its file.
    SealedBook* sealed = SealedBook::forPath(path);
    // The existence check applies only to the modes that must not create a file. A sealed book
    // lives in memory and has no file to check. On this early return m_db is never added, and
    // isOpen stays false.
    if (mode != ReadWriteCreate && !sealed && !QFileInfo(path).isFile()) {
        m_error = QCoreApplication::translate("Database", "The database file %1 does not exist.").arg(path);
        // "14" is SQLite's cannot-open code, so DbError::fromSql reports it as 14 and not as a
        // file in use.
        m_lastError = QSqlError(m_error, m_error, QSqlError::ConnectionError, QStringLiteral("14"));
        return;
    }
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    // A sealed book is opened through its URI, which needs QSQLITE_OPEN_URI. The read-only flag is
    // not applied to it.
    m_db.setDatabaseName(sealed ? sealed->uri() : path);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(DbBusyTimeoutMs);
    if (sealed)
        options += QStringLiteral(";QSQLITE_OPEN_URI");
    else if (mode == ReadOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    m_db.setConnectOptions(options);
    if (!m_db.open()) {
        m_lastError = m_db.lastError();
        m_error = m_lastError.text();
        return;
    }
    if (sqlite3* h = handle()) {
        registerJetFunctions(h);
        if (sealed)
            sealed->attach(h);
    }
    // Reading the schema fails at once for a file that is not a database.
    QSqlQuery probe(m_db);
    // Opening a file that is not a database still succeeds. This first read of the schema is what
    // fails. The query is finished before close so no statement stays active on the handle.
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        m_lastError = probe.lastError();
        m_error = m_lastError.text();
        probe.finish();
        m_db.close();
        return;
    }
    probe.finish();
    QSqlQuery(m_db).exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    // A file opened only to be read may come from another program: its schema runs no functions of ours.
    if (mode == ReadOnly)
        QSqlQuery(m_db).exec(QStringLiteral("PRAGMA trusted_schema=OFF"));
    // m_open becomes true only after every step above has succeeded.
    m_open = true;
}

sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    // Only Qt's SQLite driver hands out a variant typed "sqlite3*". Any other driver, or a
    // connection with no driver, gives nullptr.
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(v.data());
    return nullptr;
}

void DbConnection::close()
{
    // close runs both when called and from the destructor. The second time, m_db is already
    // invalid, so only m_open is cleared.
    if (m_db.isValid()) {
        m_db.close();
        // The member must stop referring to the connection before removeDatabase, which Qt expects
        // to find no copies still in use.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        // What this connection committed reaches the encrypted file before the caller goes on.
        if (SealedBook* sealed = SealedBook::forPath(m_path))
            sealed->save();
    }
    m_open = false;
}

DbConnection::~DbConnection()
{
    // Closing here means a DbConnection that leaves scope also saves a sealed book.
    close();
}
