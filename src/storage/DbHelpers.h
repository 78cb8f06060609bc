// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Generic database helpers shared by both databases: the version marker, comparing a table with its
// new definition, copying rows into a rebuilt table, temporary names, and the error report.

#include "Schema.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>

// One entry of the engine's error collection.
struct EngineError {
    QString source;
    int number = 0;
    QString description;
};

// A database error as the program reports it: a number, a description and the engine's collection.
struct DbError {
    int number = 0;
    QString description;
    QList<EngineError> collection;

    // Error 70: the file is held by another process (busy, locked, permission denied).
    static constexpr int InUse = 70;

    bool inUse() const { return number == InUse; }
    static DbError fromSql(const QSqlError& error, const QString& source = QStringLiteral("SQLite"));
    static DbError make(int number, const QString& description);
};

// The version in "[Database Info]", 0 when the file is missing, unreadable or has no version table.
int DatabaseVersion(const QString& path);
// Writes the version (creating the table on first write); nothing when the file does not exist.
bool SetDatabaseVersion(const QString& path, int version);
// The same on an open connection.
int DatabaseVersion(QSqlDatabase& db);
bool SetDatabaseVersion(QSqlDatabase& db, int version);

// A table's definition as SQLite itself describes it; empty name when there is no such table.
TableDef readTableDef(QSqlDatabase& db, const QString& table);
// The names of the user tables (not SQLite's own), in the order SQLite lists them.
QStringList userTables(QSqlDatabase& db);
// Tables the program keeps beside the records (identities, change times, links, sync state) are named
// "ostrel_...": the upgrade leaves them and their rows as they are, whatever the schema says.
bool isOwnTable(const QString& name);

bool FieldsDiffer(const QList<FieldDef>& a, const QList<FieldDef>& b, bool compare = false);
bool IndexesDiffer(const QList<IndexDef>& a, const QList<IndexDef>& b, bool compare = false);
// True when `def` differs from the table named its name followed by "$$" (or from the table `existing`).
bool TableChanged(QSqlDatabase& db, const TableDef& def, const QString& existing = {});

struct FieldMapEntry {
    QString name;
    int oldType = 0;
    int oldSize = 0;
    int newType = 0;
    int newSize = 0;
    bool allowZeroLength = true;
};

QVariant ConvertFieldValue(const QVariant& value, const FieldMapEntry& entry);
QVariant CoerceValue(const QVariant& value, int type);

// Copies the rows of "<name>$$" into the table of `def` (which exists), converting each value.
// Throws DbError on failure.
bool CopyTableData(QSqlDatabase& db, const TableDef& def);

// A new, empty file (mode 0600) in the program folder whose name starts with `prefix` (for example cdb1A2.TMP).
QString TempFileName(const QString& prefix);

bool BeforeUpdate(QSqlDatabase& db, int oldVersion, int newVersion);
bool AfterUpdate(QSqlDatabase& db, int oldVersion, int newVersion);

// True when the command line, in capitals, holds "/TESTDB".
bool TestDbMode();

// Shows "Error in <name>: <number>" and the description; when the collection holds several errors,
// also writes DBERROR.LOG in the program folder and names it.
void ReportDbError(const DbError& error, const QString& procedureName);

// Runs a statement, throwing DbError when it fails.
void execOrThrow(QSqlDatabase& db, const QString& sql);
