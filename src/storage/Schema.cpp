// SPDX-License-Identifier: GPL-3.0-or-later
#include "Schema.h"

#include "Database.h"
#include "DbHelpers.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlQuery>

// Linear scan that compares names without regard to case, so "username" finds "Username". The
// first match wins, and null means there is no such field. The pointer points into `fields` and
// stays valid only while that list is unchanged.
const FieldDef* TableDef::field(const QString& fieldName) const
{
    for (const FieldDef& f : fields) {
        if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

// A Text field accepts the empty string, so createTableSql adds no "<> ''" check for it. `size`
// becomes both the declared width and the limit in the length CHECK.
void AddTextField(TableDef& def, const QString& name, int size)
{
    FieldDef f;
    f.name = name;
    f.type = dbText;
    f.size = size;
    f.allowZeroLength = true;
    def.fields.append(f);
}

// Shared by the numeric builders. `withDefault` gives the column the SQL default 0, stored as text
// because createTableSql pastes defaultValue into the statement as it stands.
static void addNumberField(TableDef& def, const QString& name, int type, bool withDefault)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    if (withDefault)
        f.defaultValue = QStringLiteral("0");
    def.fields.append(f);
}

void AddIntegerField(TableDef& def, const QString& name)
{
    addNumberField(def, name, dbInteger, true);
}

void AddDoubleField(TableDef& def, const QString& name)
{
    addNumberField(def, name, dbDouble, true);
}

// A Boolean, like a Date, gets no default, so its column is NULL when an insert leaves it out.
void AddBooleanField(TableDef& def, const QString& name)
{
    addNumberField(def, name, dbBoolean, false);
}

// The counter is appended like a Long without a default and then marked; last() is the field just
// appended. createTableSql turns it into the table's INTEGER PRIMARY KEY AUTOINCREMENT.
void AddCounterField(TableDef& def, const QString& name)
{
    addNumberField(def, name, dbLong, false);
    def.fields.last().autoIncrement = true;
}

void AddLongField(TableDef& def, const QString& name)
{
    addNumberField(def, name, dbLong, true);
}

void AddDateField(TableDef& def, const QString& name)
{
    addNumberField(def, name, dbDate, false);
}

// Bracket quoting for SQL identifiers. A closing bracket inside the name is doubled so it cannot
// end the quote early, e.g. "a]b" becomes "[a]]b]".
QString quoteName(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char(']'), QLatin1String("]]"));
    return QLatin1Char('[') + n + QLatin1Char(']');
}

// Maps a FieldType code to the type name written in CREATE TABLE, and Text carries its size, e.g.
// size 30 gives "TEXT(30)". A code that is not in the switch falls through to plain "TEXT".
static QString declaredType(const FieldDef& f)
{
    switch (f.type) {
    case dbText:
        return QStringLiteral("TEXT(%1)").arg(f.size);
    case dbMemo:
        return QStringLiteral("MEMO");
    case dbInteger:
        return QStringLiteral("SMALLINT");
    case dbLong:
        return QStringLiteral("INTEGER");
    case dbDouble:
        return QStringLiteral("DOUBLE");
    case dbSingle:
        return QStringLiteral("SINGLE");
    case dbCurrency:
        return QStringLiteral("CURRENCY");
    case dbByte:
        return QStringLiteral("BYTE");
    case dbBoolean:
        return QStringLiteral("BOOLEAN");
    case dbDate:
        return QStringLiteral("DATETIME");
    }
    return QStringLiteral("TEXT");
}

// Builds one column clause per field, in field order, and joins them with ", " inside the
// statement.
QString createTableSql(const TableDef& def)
{
    QStringList columns;
    for (const FieldDef& f : def.fields) {
        const QString col = quoteName(f.name);
        // A counter column gets only the primary-key clause, so any required, default or text
        // settings on it are not written.
        if (f.autoIncrement) {
            columns << col + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
            continue;
        }
        // Worked example: AddIntegerField(t, "DeleteAfterDays") yields "[DeleteAfterDays] SMALLINT
        // DEFAULT 0", and AddTextField(t, "MONTH", 9) yields "[MONTH] TEXT(9)
        // CHECK(length([MONTH]) <= 9)".
        QString c = col + QLatin1Char(' ') + declaredType(f);
        if (f.required)
            c += QStringLiteral(" NOT NULL");
        if (!f.defaultValue.isEmpty())
            c += QStringLiteral(" DEFAULT ") + f.defaultValue;
        // SQLite does not limit length by the declared width, so the limit is enforced with a
        // CHECK on the character count.
        if (f.type == dbText)
            c += QStringLiteral(" CHECK(length(%1) <= %2)").arg(col).arg(f.size);
        // Only a Text or Memo field with allowZeroLength false gets the non-empty check, and every
        // field made by AddTextField allows empty strings.
        if ((f.type == dbText || f.type == dbMemo) && !f.allowZeroLength)
            c += QStringLiteral(" CHECK(%1 <> '')").arg(col);
        columns << c;
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteName(def.name), columns.join(QStringLiteral(", ")));
}

namespace {

// Starts an empty definition with only its name set; the builders below append the fields.
TableDef table(const QString& name)
{
    TableDef t;
    t.name = name;
    return t;
}

TableDef usersTable()
{
    TableDef t = table(QStringLiteral("Users"));
    AddTextField(t, QStringLiteral("Username"), 30);
    AddDoubleField(t, QStringLiteral("Password"));
    AddLongField(t, QStringLiteral("IDNUM"));
    AddTextField(t, QStringLiteral("PasswordHint"), 255);
    return t;
}

TableDef setupTable()
{
    TableDef t = table(QStringLiteral("Setup"));
    AddTextField(t, QStringLiteral("MailServer"), 70);
    AddIntegerField(t, QStringLiteral("DeleteAfterDays"));
    AddIntegerField(t, QStringLiteral("BackupAfterDays"));
    AddDoubleField(t, QStringLiteral("AdminPassword"));
    AddTextField(t, QStringLiteral("PasswordHint"), 255);
    return t;
}

// ID is added first as the counter, so it becomes the primary key, and MONTH is limited to 9
// characters.
TableDef datesTable()
{
    TableDef t = table(QStringLiteral("Dates"));
    AddCounterField(t, QStringLiteral("ID"));
    AddDateField(t, QStringLiteral("DATE"));
    AddTextField(t, QStringLiteral("MONTH"), 9);
    AddTextField(t, QStringLiteral("NAME"), 100);
    AddTextField(t, QStringLiteral("OCCASION"), 100);
    AddLongField(t, QStringLiteral("IDNUM"));
    return t;
}

// A table of an ID counter, text fields of the given sizes, and IDNUM.
TableDef textTable(const QString& name, const QList<QPair<QString, int>>& texts)
{
    // For example, Services gets ID, SERVICE TEXT(100), NAME TEXT(100), PHONE TEXT(50) and IDNUM
    // with default 0.
    TableDef t = table(name);
    AddCounterField(t, QStringLiteral("ID"));
    for (const auto& [field, size] : texts)
        AddTextField(t, field, size);
    AddLongField(t, QStringLiteral("IDNUM"));
    return t;
}

// Repeated groups are flattened into numbered columns: 5 vehicles of 6 fields, 5 tyre sets of 5, 8
// oil changes of 4 and 8 repairs of 4. With ID, the five contact fields, the three REPAIR_ fields
// and IDNUM, the table has 129 columns.
TableDef autoTable()
{
    TableDef t = table(QStringLiteral("Auto"));
    AddCounterField(t, QStringLiteral("ID"));
    AddTextField(t, QStringLiteral("NAME"), 100);
    AddTextField(t, QStringLiteral("PHONE"), 25);
    AddTextField(t, QStringLiteral("MEMBERSHIPNUM"), 50);
    AddTextField(t, QStringLiteral("EXPIRATIONDATE"), 25);
    AddTextField(t, QStringLiteral("DRIVERSLICENCE"), 50);
    const QList<QPair<QString, int>> vehicle = {{"YEAR", 4},          {"MAKE", 30},    {"MODEL", 30},
                                                {"VEHICLEIDNUM", 50}, {"PLATENUM", 12}, {"WARRANTYEXPIRES", 11}};
    // Names take the slot number first and then the field, e.g. k = 2 with "MAKE" gives AUTO2_MAKE
    // as TEXT(30).
    for (int k = 1; k <= 5; ++k)
        for (const auto& [field, size] : vehicle)
            AddTextField(t, QStringLiteral("AUTO%1_%2").arg(k).arg(field), size);
    const QList<QPair<QString, int>> tyres = {
        {"BRAND", 40}, {"WHEREPURCHASED", 100}, {"PHONE", 25}, {"DATEPURCHASED", 11}, {"WARRANTYEXPIRES", 11}};
    for (int k = 1; k <= 5; ++k)
        for (const auto& [field, size] : tyres)
            AddTextField(t, QStringLiteral("TYRES%1_%2").arg(k).arg(field), size);
    AddTextField(t, QStringLiteral("REPAIR_DEALER"), 100);
    AddTextField(t, QStringLiteral("REPAIR_PHONE"), 25);
    AddTextField(t, QStringLiteral("REPAIR_SERVICEMANAGER"), 50);
    const QList<QPair<QString, int>> oil = {{"YEARMAKEMODEL", 100}, {"DATE", 11}, {"SERVICEDBY", 50}, {"OILTYPE", 20}};
    for (int k = 1; k <= 8; ++k)
        for (const auto& [field, size] : oil)
            AddTextField(t, QStringLiteral("OIL%1_%2").arg(k).arg(field), size);
    const QList<QPair<QString, int>> repairs = {
        {"TYPEOFREPAIR", 100}, {"DATE", 11}, {"SERVICEDBY", 50}, {"WARRANTYEXPIRES", 11}};
    for (int k = 1; k <= 8; ++k)
        for (const auto& [field, size] : repairs)
            AddTextField(t, QStringLiteral("REPAIRS%1_%2").arg(k).arg(field), size);
    AddLongField(t, QStringLiteral("IDNUM"));
    return t;
}

TableDef addressTable()
{
    TableDef t = table(QStringLiteral("Address"));
    AddCounterField(t, QStringLiteral("ID"));
    AddTextField(t, QStringLiteral("NAME"), 150);
    AddTextField(t, QStringLiteral("EMAIL"), 50);
    AddTextField(t, QStringLiteral("HOMEPHONE"), 50);
    AddTextField(t, QStringLiteral("WORKPHONE"), 50);
    AddTextField(t, QStringLiteral("CELLPHONE"), 50);
    AddTextField(t, QStringLiteral("FAX"), 50);
    AddTextField(t, QStringLiteral("OTHER"), 250);
    AddTextField(t, QStringLiteral("ADDRESS"), 250);
    // PRINT has no default, unlike IDNUM, which defaults to 0.
    AddBooleanField(t, QStringLiteral("PRINT"));
    AddLongField(t, QStringLiteral("IDNUM"));
    return t;
}

} // namespace

// Restaurant and Other are built from the same field list, so their columns are identical.
QList<TableDef> recordsSchema()
{
    const QList<QPair<QString, int>> restaurant = {{"NAME", 100}, {"PHONE", 25}, {"ADDRESS", 150}, {"COMMENTS", 200}};
    return {
        usersTable(),
        setupTable(),
        datesTable(),
        textTable("Services", {{"SERVICE", 100}, {"NAME", 100}, {"PHONE", 50}}),
        textTable("Emergency", {{"SERVICE", 100}, {"NAME", 100}, {"SPECIALTY", 50}, {"PHONE", 50}}),
        textTable("Family", {{"NAME", 100},
                             {"DOB", 11},
                             {"SOCIALSECURITY", 50},
                             {"BLOODTYPE", 50},
                             {"DRIVERSLICENCE", 50},
                             {"ALLERGIES", 250},
                             {"MEDICATION", 250},
                             {"IMMUNIZATIONS", 250}}),
        autoTable(),
        textTable("Warranty", {{"NAME", 100},
                               {"MODEL", 100},
                               {"DATEPURCHASED", 11},
                               {"WARRANTYEXPIRES", 11},
                               {"TELEPHONE", 25}}),
        textTable("Insurance", {{"INSURANCETYPE", 100},
                                {"INSURANCECOMPANY", 100},
                                {"INSURANCEAGENT", 100},
                                {"INSURANCEADDRESS", 200},
                                {"POLICYNUMBER", 30},
                                {"POLICYDATES", 50},
                                {"PHONE", 25},
                                {"CUSTOMERSERVICE", 50}}),
        textTable("Restaurant", restaurant),
        textTable("BankCards", {{"COMPANYNAME", 100}, {"CARDNUMBER", 20}, {"EXPIRYDATE", 11}, {"CONTACT", 250}}),
        addressTable(),
        textTable("Other", restaurant),
    };
}

// A single table. Unlike the records tables it has no IDNUM, and its last field is USERSNAME, a
// 30-character text field.
QList<TableDef> passwordsSchema()
{
    TableDef t = table(QStringLiteral("PASSWORDS"));
    AddCounterField(t, QStringLiteral("ID"));
    AddTextField(t, QStringLiteral("ORGANISATION"), 255);
    AddTextField(t, QStringLiteral("Website"), 200);
    AddTextField(t, QStringLiteral("USERNAME"), 150);
    AddTextField(t, QStringLiteral("PASSWORD"), 50);
    AddTextField(t, QStringLiteral("REGONUMBER"), 50);
    AddTextField(t, QStringLiteral("OTHER"), 255);
    AddBooleanField(t, QStringLiteral("Confidential"));
    AddTextField(t, QStringLiteral("USERSNAME"), 30);
    return {t};
}

// Fails without opening anything when the path already exists. `error` may be null, in which case
// the reason is dropped.
bool createDatabase(const QString& path, const QList<TableDef>& tables, QString* error)
{
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QCoreApplication::translate("Schema", "%1 already exists.").arg(path);
        return false;
    }
    {
        // The connection lives only in this block, so it is closed before SetDatabaseVersion is
        // called with the path.
        DbConnection conn(path, DbConnection::ReadWriteCreate);
        if (!conn.isOpen()) {
            if (error)
                *error = conn.errorText();
            return false;
        }
        // Every CREATE TABLE statement runs in one transaction. A failing statement rolls back all
        // tables made so far and reports that statement's error text.
        QSqlQuery q(conn.db());
        conn.db().transaction();
        for (const TableDef& t : tables) {
            if (!q.exec(createTableSql(t))) {
                if (error)
                    *error = q.lastError().text();
                conn.db().rollback();
                return false;
            }
        }
        conn.db().commit();
    }
    // Every new database is stamped version 9, and the result of that step is the result of the
    // whole call.
    return SetDatabaseVersion(path, 9);
}

bool createRecordsDatabase(const QString& path, QString* error)
{
    return createDatabase(path, recordsSchema(), error);
}

bool createPasswordsDatabase(const QString& path, QString* error)
{
    return createDatabase(path, passwordsSchema(), error);
}
