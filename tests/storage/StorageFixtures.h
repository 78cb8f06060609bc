// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Databases of older versions and damaged files, built by the tests themselves.

#include "Database.h"
#include "DbHelpers.h"
#include "Schema.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <QSqlQuery>
#include <QtTest>

namespace fixtures {

// Counts rows through a read-only connection and returns -1 when the query fails or yields no row,
// for example when the table does not exist, so a caller can tell a missing table from an empty
// one.
inline int count(const QString& path, const QString& table)
{
    DbConnection c(path, DbConnection::ReadOnly);
    QSqlQuery q(c.db());
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoteName(table))) || !q.next())
        return -1;
    return q.value(0).toInt();
}

// Used for setup SQL that must succeed: any failure ends the whole test run through qFatal and
// prints the statement with the driver's error, so no later check fails for an unclear reason.
inline void exec(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        qFatal("fixture SQL failed: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

// A version-8 records database: Address lacks CELLPHONE and FAX, an obsolete table is still there,
// and `addresses`, `dates` and `services` rows are filled in.
inline void makeVersion8(const QString& path, int addresses = 3, int dates = 2, int services = 2,
                         const std::function<void(QList<TableDef>&)>& alter = {})
{
    QList<TableDef> schema = recordsSchema();
    // alter runs before Address loses its two fields, so any change it makes to CELLPHONE or FAX
    // in Address is undone by the loop below.
    if (alter)
        alter(schema);
    for (TableDef& t : schema) {
        if (t.name == QLatin1String("Address")) {
            t.fields.removeIf([](const FieldDef& f) { return f.name == "CELLPHONE" || f.name == "FAX"; });
        }
    }
    TableDef obsolete;
    obsolete.name = QStringLiteral("Obsolete");
    AddTextField(obsolete, QStringLiteral("X"), 10);
    schema.append(obsolete);
    QVERIFY(createDatabase(path, schema));
    DbConnection c(path);
    QVERIFY(c.isOpen());
    QSqlDatabase& db = c.db();
    // All inserts run in one transaction, including the Obsolete row, and the version is stamped
    // only after the commit.
    db.transaction();
    QSqlQuery q(db);
    q.prepare("INSERT INTO Address (NAME, EMAIL, HOMEPHONE, ADDRESS, PRINT) VALUES (?, ?, ?, ?, ?)");
    for (int i = 0; i < addresses; ++i) {
        // The apostrophe puts a quote character into every stored name.
        q.addBindValue(QStringLiteral("Name %1 O'Brien").arg(i));
        q.addBindValue(QStringLiteral("n%1@example.org").arg(i));
        q.addBindValue(QStringLiteral("555-%1").arg(i));
        q.addBindValue(QStringLiteral("%1 High Street").arg(i));
        // PRINT alternates 0, 1, 0, ... by row.
        q.addBindValue(i % 2);
        QVERIFY(q.exec());
    }
    q.prepare("INSERT INTO Dates (DATE, MONTH, NAME, OCCASION) VALUES (?, ?, ?, ?)");
    for (int i = 0; i < dates; ++i) {
        // Row i gets month 1 + i % 12 and day 1 + i % 28, so row 0 is 2020-01-01 and row 1 is
        // 2020-02-02, while MONTH holds the same text for every row.
        q.addBindValue(QDate(2020, 1 + i % 12, 1 + i % 28).toString(Qt::ISODate));
        q.addBindValue(QStringLiteral("January"));
        q.addBindValue(QStringLiteral("Person %1").arg(i));
        q.addBindValue(QStringLiteral("Birthday"));
        QVERIFY(q.exec());
    }
    q.prepare("INSERT INTO Services (SERVICE, NAME, PHONE) VALUES (?, ?, ?)");
    for (int i = 0; i < services; ++i) {
        q.addBindValue(QStringLiteral("Plumber"));
        q.addBindValue(QStringLiteral("Pipes %1").arg(i));
        q.addBindValue(QStringLiteral("555-0%1").arg(i));
        QVERIFY(q.exec());
    }
    exec(db, "INSERT INTO Obsolete (X) VALUES ('gone')");
    db.commit();
    QVERIFY(SetDatabaseVersion(db, 8));
}

inline void writeBytes(const QString& path, const QByteArray& data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A current (version 9) records database with `addresses` rows in Address.
inline void makeCurrent(const QString& path, int addresses)
{
    QVERIFY(createRecordsDatabase(path));
    DbConnection c(path);
    QSqlDatabase& db = c.db();
    db.transaction();
    QSqlQuery q(db);
    q.prepare("INSERT INTO Address (NAME, ADDRESS, OTHER) VALUES (?, ?, ?)");
    for (int i = 0; i < addresses; ++i) {
        q.addBindValue(QStringLiteral("Person %1").arg(i));
        q.addBindValue(QStringLiteral("%1 Long Street, Springfield, with a line that fills the page").arg(i));
        // OTHER is 200 copies of one letter, cycling from a to z (row 26 is 'a' again); with the
        // long address this spreads the rows over many pages, which damageMiddlePage needs.
        q.addBindValue(QString(200, QLatin1Char('a' + i % 26)));
        QVERIFY(q.exec());
    }
    db.commit();
    // The inserts never touch the version, so this checks what createRecordsDatabase stamped.
    QCOMPARE(DatabaseVersion(db), 9);
}

// Overwrites one page in the middle of a database file (a page of the Address table for makeCurrent's
// files) with garbage, leaving the first pages, and so the version, readable.
inline void damageMiddlePage(const QString& path)
{
    QByteArray bytes = readBytes(path);
    // Bytes 16 and 17 of an SQLite file header hold the page size, big-endian.
    const int pageSize = (quint8(bytes.at(16)) << 8) | quint8(bytes.at(17));
    const int pages = int(bytes.size() / pageSize);
    // Needing more than 20 pages keeps the middle page well away from the first pages, which must
    // stay readable.
    QVERIFY(pages > 20);
    for (int i = 0; i < pageSize; ++i)
        bytes[(pages / 2) * pageSize + i] = char((i * 131 + 7) & 0xff);
    writeBytes(path, bytes);
}



} // namespace fixtures
