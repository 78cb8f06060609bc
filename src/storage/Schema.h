// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Table definitions of the records and passwords databases, the field builders they are written with,
// and the SQL that makes them.

#include <QList>
#include <QString>
#include <QStringList>

// Field type codes as the old engine numbered them; kept because conversions are described in them.
enum FieldType : int {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbText = 10,
    dbMemo = 12,
};

struct FieldDef {
    QString name;
    int type = dbText;
    int size = 0;                 // characters for Text; 0 otherwise
    bool autoIncrement = false;   // the Counter kind
    bool allowZeroLength = false; // Text only
    bool required = false;
    QString defaultValue;         // SQL text of the default, empty for none
    QString validationRule;
    QString validationText;
};

struct IndexDef {
    QString name;
    QList<FieldDef> fields;
    bool unique = false;
    bool primary = false;
};

struct TableDef {
    QString name;
    QList<FieldDef> fields;
    QList<IndexDef> indexes;

    const FieldDef* field(const QString& fieldName) const;  // without regard to case
};

// The field builders.
void AddTextField(TableDef& def, const QString& name, int size);
void AddIntegerField(TableDef& def, const QString& name);
void AddDoubleField(TableDef& def, const QString& name);
void AddBooleanField(TableDef& def, const QString& name);
void AddCounterField(TableDef& def, const QString& name);
void AddLongField(TableDef& def, const QString& name);
void AddDateField(TableDef& def, const QString& name);

// "[name]" with any "]" doubled, for identifiers that come from the schema or the file itself.
QString quoteName(const QString& name);

// The CREATE TABLE statement of a definition.
QString createTableSql(const TableDef& def);

// The records database's tables in the order they are built: Users, Setup, Dates, Services, Emergency,
// Family, Auto, Warranty, Insurance, Restaurant, BankCards, Address, Other.
QList<TableDef> recordsSchema();
// The passwords database's one table, PASSWORDS.
QList<TableDef> passwordsSchema();

// Makes a new database at `path` (which must not exist) with the given tables and version 9.
bool createDatabase(const QString& path, const QList<TableDef>& tables, QString* error = nullptr);
bool createRecordsDatabase(const QString& path, QString* error = nullptr);
bool createPasswordsDatabase(const QString& path, QString* error = nullptr);
