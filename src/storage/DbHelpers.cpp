// SPDX-License-Identifier: GPL-3.0-or-later
#include "DbHelpers.h"

#include "Database.h"
#include "Files.h"
#include "ProgramFolder.h"
#include "Prompt.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <fcntl.h>
#include <unistd.h>

DbError DbError::fromSql(const QSqlError& error, const QString& source)
{
    DbError e;
    // SQLite's extended codes keep the primary code in the low byte. For example, 517 & 0xff is 5
    // (busy), which is reported as InUse. A code that is not numeric reads as 0 and becomes 3000.
    const int native = error.nativeErrorCode().toInt();
    const int primary = native & 0xff;
    // SQLITE_BUSY, SQLITE_LOCKED, SQLITE_PERM and SQLITE_READONLY: another process holds the file,
    // or it may not be written.
    if (primary == 5 || primary == 6 || primary == 3 || primary == 8)
        e.number = InUse;
    else
        e.number = native ? native : 3000;
    // SQLite's own message is preferred; Qt's combined text is used only when the database gives
    // none.
    e.description = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    // The first entry carries the native code. A second entry is added only when the driver text
    // says something more, and it carries e.number, which is what lets ReportDbError write its
    // log.
    e.collection.append({source, native, e.description});
    if (!error.driverText().isEmpty() && error.driverText() != e.description)
        e.collection.append({QStringLiteral("Qt SQL"), e.number, error.driverText()});
    return e;
}

DbError DbError::make(int number, const QString& description)
{
    DbError e;
    e.number = number;
    e.description = description;
    // A made error has a single entry, so ReportDbError never writes a log for it.
    e.collection.append({QStringLiteral("Ostrel"), number, description});
    return e;
}

void execOrThrow(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw DbError::fromSql(q.lastError());
}

int DatabaseVersion(QSqlDatabase& db)
{
    QSqlQuery q(db);
    // A missing table, an empty table or any failed query all give 0.
    if (q.exec(QStringLiteral("SELECT [Version] FROM [Database Info]")) && q.next())
        return q.value(0).toInt();
    return 0;
}

int DatabaseVersion(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return 0;
    int version = 0;
    {
        // The block closes the read-only connection before a writing one may open the same file.
        DbConnection conn(path, DbConnection::ReadOnly);
        if (conn.isOpen())
            version = DatabaseVersion(conn.db());
    }
    // The retry happens only when the first read found no version and a rollback journal sits
    // beside the file.
    if (version == 0 && QFileInfo::exists(path + QStringLiteral("-journal"))) {
        // A change a crash left unfinished cannot be rolled back by a read-only connection, which then
        // reads nothing: a connection that may write rolls it back and reads the version as it was.
        DbConnection conn(path, DbConnection::ReadWrite);
        if (conn.isOpen())
            version = DatabaseVersion(conn.db());
    }
    return version;
}

bool SetDatabaseVersion(QSqlDatabase& db, int version)
{
    QSqlQuery q(db);
    // A failed count is taken to mean the table is missing. It is created and then counted again.
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM [Database Info]"))) {
        if (!q.exec(QStringLiteral("CREATE TABLE [Database Info] ([Version] INTEGER)")))
            return false;
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM [Database Info]")))
            return false;
    }
    // Finishing the count frees the query before it is reused for the write.
    const int count = q.next() ? q.value(0).toInt() : 0;
    q.finish();
    const QString digits = QString::number(version);
    // With no row one is inserted; otherwise every row is updated, so the table holds a single
    // version value.
    if (count == 0)
        return q.exec(QStringLiteral("INSERT INTO [Database Info] ([Version]) VALUES (%1);").arg(digits));
    return q.exec(QStringLiteral("UPDATE [Database Info] SET [Version] = %1;").arg(digits));
}

bool SetDatabaseVersion(const QString& path, int version)
{
    if (!QFileInfo(path).isFile())
        return false;
    // The default mode is ReadWrite, so only an existing file is opened.
    DbConnection conn(path);
    if (!conn.isOpen())
        return false;
    return SetDatabaseVersion(conn.db(), version);
}

QStringList userTables(QSqlDatabase& db)
{
    QStringList names;
    QSqlQuery q(db);
    // The underscore is a LIKE wildcard, so the escape is needed to skip only names beginning
    // "sqlite_". Without it, a table named, say, "sqlites" would also be skipped. Ordering by
    // rowid lists tables in the order they were created in sqlite_master.
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                               "ESCAPE '\\' ORDER BY rowid")))
        throw DbError::fromSql(q.lastError());
    while (q.next())
        names << q.value(0).toString();
    return names;
}

bool isOwnTable(const QString& name)
{
    // The test ignores case, so "OSTREL_x" counts as the program's own too.
    return name.startsWith(QLatin1String("ostrel_"), Qt::CaseInsensitive);
}

namespace {

// Kind and size of a column from its declared type.
void typeFromDeclaration(const QString& declared, bool primaryKey, FieldDef& f)
{
    // The size comes from the first "(n)" in the type. "VARCHAR(50)" gives dbText of size 50,
    // "TEXT" gives 255, and an empty type, which SQLite allows, gives dbMemo. The tests run in
    // order: SMALLINT and TINYINT are matched exactly before the "INT" substring test, which would
    // otherwise make them dbLong.
    const QString d = declared.trimmed().toUpper();
    static const QRegularExpression sized(QStringLiteral("\\((\\d+)\\)"));
    const auto m = sized.match(d);
    const int size = m.hasMatch() ? m.captured(1).toInt() : 0;
    if (d.startsWith(QLatin1String("TEXT")) || d.contains(QLatin1String("CHAR"))) {
        f.type = dbText;
        f.size = size > 0 ? size : 255;
    } else if (d.startsWith(QLatin1String("MEMO")) || d.isEmpty() || d.contains(QLatin1String("CLOB"))) {
        f.type = dbMemo;
    } else if (d == QLatin1String("SMALLINT")) {
        f.type = dbInteger;
    } else if (d == QLatin1String("BYTE") || d == QLatin1String("TINYINT")) {
        f.type = dbByte;
    } else if (d.contains(QLatin1String("INT")) || d == QLatin1String("LONG") || d == QLatin1String("COUNTER")) {
        f.type = dbLong;
        // An integer column that is part of the primary key is taken as autoincrementing.
        f.autoIncrement = primaryKey;
    } else if (d == QLatin1String("SINGLE")) {
        f.type = dbSingle;
    } else if (d == QLatin1String("CURRENCY")) {
        f.type = dbCurrency;
    } else if (d.startsWith(QLatin1String("BOOL")) || d == QLatin1String("BIT")) {
        f.type = dbBoolean;
    } else if (d.startsWith(QLatin1String("DATE")) || d == QLatin1String("TIME")) {
        f.type = dbDate;
    } else if (d.contains(QLatin1String("DOUB")) || d.contains(QLatin1String("REAL")) ||
               d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("NUM"))) {
        f.type = dbDouble;
    } else {
        // Any type not recognised above is treated as memo.
        f.type = dbMemo;
    }
}

QString tableSql(QSqlDatabase& db, const QString& table)
{
    QSqlQuery q(db);
    // SQLite names ignore case, so the lookup does too.
    q.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    q.addBindValue(table);
    if (q.exec() && q.next())
        return q.value(0).toString();
    return {};
}

} // namespace

TableDef readTableDef(QSqlDatabase& db, const QString& table)
{
    TableDef def;
    const QString sql = tableSql(db, table);
    // A missing table returns a definition with an empty name and no fields; TableChanged then
    // sees every field as new.
    if (sql.isEmpty())
        return def;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoteName(table))))
        throw DbError::fromSql(q.lastError());
    def.name = table;
    while (q.next()) {
        FieldDef f;
        f.name = q.value(1).toString();
        // The columns of table_info are cid, name, type, notnull, dflt_value and pk. pk is a
        // 1-based position in the key, so any value above 0 marks a key column.
        typeFromDeclaration(q.value(2).toString(), q.value(5).toInt() > 0, f);
        f.required = q.value(3).toInt() != 0;
        f.defaultValue = q.value(4).isNull() ? QString() : q.value(4).toString();
        // Zero length counts as refused only when the table's SQL holds exactly this check, in the
        // form quoteName writes it. Spacing in the text therefore matters.
        const QString notEmpty = QStringLiteral("CHECK(%1 <> '')").arg(quoteName(f.name));
        f.allowZeroLength = (f.type == dbText || f.type == dbMemo) && !sql.contains(notEmpty, Qt::CaseInsensitive);
        def.fields.append(f);
    }
    q.finish();
    // All index names are gathered and this statement is finished before index_info runs for each
    // name.
    QSqlQuery idx(db);
    if (idx.exec(QStringLiteral("PRAGMA index_list(%1)").arg(quoteName(table)))) {
        QList<QPair<QString, bool>> indexes;
        while (idx.next())
            indexes.append({idx.value(1).toString(), idx.value(2).toInt() != 0});
        idx.finish();
        for (const auto& [name, unique] : indexes) {
            IndexDef index;
            index.name = name;
            index.unique = unique;
            // An automatic index counts as primary only when the table's SQL declares a PRIMARY
            // KEY.
            index.primary = name.startsWith(QLatin1String("sqlite_autoindex")) && sql.contains(
                                QLatin1String("PRIMARY KEY"), Qt::CaseInsensitive);
            QSqlQuery cols(db);
            if (cols.exec(QStringLiteral("PRAGMA index_info(%1)").arg(quoteName(name)))) {
                while (cols.next()) {
                    // Column 2 of index_info is the column name. Entries that match no field of
                    // the table are left out of the index.
                    if (const FieldDef* f = def.field(cols.value(2).toString()))
                        index.fields.append(*f);
                }
            }
            def.indexes.append(index);
        }
    }
    return def;
}

bool FieldsDiffer(const QList<FieldDef>& a, const QList<FieldDef>& b, bool compare)
{
    // The check runs one way only: each field of `b` must exist in `a` by name, ignoring case, and
    // with `compare` it must also have equal attributes. TableChanged therefore calls it in both
    // directions.
    for (const FieldDef& fb : b) {
        const FieldDef* fa = nullptr;
        for (const FieldDef& candidate : a) {
            if (candidate.name.compare(fb.name, Qt::CaseInsensitive) == 0) {
                fa = &candidate;
                break;
            }
        }
        if (!fa)
            return true;
        if (!compare)
            continue;
        if (fa->type != fb.type || fa->size != fb.size || fa->allowZeroLength != fb.allowZeroLength ||
            fa->defaultValue != fb.defaultValue || fa->required != fb.required ||
            fa->validationRule != fb.validationRule || fa->validationText != fb.validationText)
            return true;
    }
    return false;
}

bool IndexesDiffer(const QList<IndexDef>& a, const QList<IndexDef>& b, bool compare)
{
    for (const IndexDef& ib : b) {
        const IndexDef* ia = nullptr;
        for (const IndexDef& candidate : a) {
            if (candidate.name.compare(ib.name, Qt::CaseInsensitive) == 0) {
                ia = &candidate;
                break;
            }
        }
        if (!ia)
            return true;
        if (!compare)
            continue;
        if (ia->unique != ib.unique || ia->primary != ib.primary)
            return true;
        // Comparing both ways makes the two indexes cover the same set of fields with equal
        // attributes.
        if (FieldsDiffer(ia->fields, ib.fields, true) || FieldsDiffer(ib.fields, ia->fields, true))
            return true;
    }
    return false;
}

bool TableChanged(QSqlDatabase& db, const TableDef& def, const QString& existing)
{
    // By default the table is compared with "<name>$$", the copy it is rebuilt from.
    const TableDef old = readTableDef(db, existing.isEmpty() ? def.name + QStringLiteral("$$") : existing);
    // The first test finds new fields missing from the old table, and the second finds old fields
    // that are gone or differ. Indexes are checked the same way. For example, old (A, B) against
    // new (A) is caught by the second test.
    return FieldsDiffer(old.fields, def.fields) || FieldsDiffer(def.fields, old.fields, true) ||
           IndexesDiffer(def.indexes, old.indexes) || IndexesDiffer(old.indexes, def.indexes, true);
}

namespace {

bool isTextType(int type)
{
    return type == dbText || type == dbMemo;
}

QString cutAndTrim(const QVariant& v, int size)
{
    // The value is cut to size first and then trimmed. "abc  " with size 4 becomes "abc " and then
    // "abc". With size 0 it is only trimmed.
    QString text = v.toString();
    if (size > 0)
        text = text.left(size);
    return text.trimmed();
}

QDateTime parseDateValue(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    const QString text = v.toString().trimmed();
    if (text.isEmpty())
        return {};
    QDateTime dt = QDateTime::fromString(text, Qt::ISODate);
    if (dt.isValid())
        return dt;
    const QDate d = QDate::fromString(text, Qt::ISODate);
    if (d.isValid())
        return QDateTime(d, QTime(0, 0));
    // The first pattern that parses wins, so text that fits both day-first and month-first
    // patterns is read day first.
    static const char* patterns[] = {"dd/MM/yyyy", "d/M/yyyy", "MM/dd/yyyy", "d MMM yyyy", "MMM d yyyy",
                                     "yyyy/MM/dd", "dd-MM-yyyy", "d.M.yyyy"};
    for (const char* p : patterns) {
        // The C locale makes month names read as English whatever the system locale is.
        const QDate parsed = QLocale::c().toDate(text, QString::fromLatin1(p));
        if (parsed.isValid())
            return QDateTime(parsed, QTime(0, 0));
    }
    return {};
}

} // namespace

QVariant CoerceValue(const QVariant& value, int type)
{
    // NULL stays NULL for every type.
    if (value.isNull())
        return {};
    bool ok = false;
    switch (type) {
    case dbInteger:
    case dbLong:
    case dbByte: {
        // Text converts only if it is wholly numeric, so "12abc" gives NULL. Rounding goes half to
        // even: 2.5 gives 2 and 3.5 gives 4. A value out of range gives NULL and is not clamped;
        // for example, 256 is NULL for dbByte.
        const double d = value.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return {};
        const double r = std::nearbyint(d);  // halves to even, as the old conversions did
        const double lo = type == dbInteger ? -32768.0 : type == dbByte ? 0.0 : -2147483648.0;
        const double hi = type == dbInteger ? 32767.0 : type == dbByte ? 255.0 : 2147483647.0;
        if (r < lo || r > hi)
            return {};
        return QVariant(qint64(r));
    }
    case dbSingle:
    case dbDouble: {
        const double d = value.toDouble(&ok);
        if (!ok)
            return {};
        // dbSingle is rounded through float precision, so 0.1 comes back as about 0.100000001.
        return type == dbSingle ? QVariant(double(float(d))) : QVariant(d);
    }
    case dbCurrency: {
        const double d = value.toDouble(&ok);
        if (!ok)
            return {};
        // Currency keeps four decimals: 1.23456 becomes 12345.6, then 12346, then 1.2346.
        return QVariant(std::nearbyint(d * 10000.0) / 10000.0);
    }
    case dbBoolean: {
        // Only a string "True" or "False" is read as a word. Other text must be numeric: "yes"
        // gives NULL, and any nonzero number such as -1 gives 1.
        if (value.metaType().id() == QMetaType::QString) {
            const QString t = value.toString().trimmed();
            if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                return QVariant(1);
            if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                return QVariant(0);
        }
        const double d = value.toDouble(&ok);
        if (!ok)
            return {};
        return QVariant(d != 0.0 ? 1 : 0);
    }
    case dbDate: {
        const QDateTime dt = parseDateValue(value);
        if (!dt.isValid())
            return {};
        // A time of exactly midnight is stored as the date alone. Any other time is stored to the
        // second, and milliseconds are dropped.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(Qt::ISODate);
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    default:
        return {};
    }
}

QVariant ConvertFieldValue(const QVariant& value, const FieldMapEntry& e)
{
    if (value.isNull())
        return value;
    QVariant result;
    if (e.oldType == e.newType) {
        // With the same type and size the value passes untouched. A changed size is cut to the new
        // size and trimmed.
        result = e.oldSize == e.newSize ? value : QVariant(cutAndTrim(value, e.newSize));
    } else {
        switch (e.newType) {
        case dbInteger:
        case dbLong:
        case dbSingle:
        case dbDouble:
        case dbBoolean:
        case dbByte:
        case dbCurrency:
            // Numeric targets go through VAL, so text converts by its leading number. "12abc" into
            // dbLong gives 12, "abc" gives 0 instead of NULL, and "True" into dbBoolean gives 0.
            result = CoerceValue(QVariant(jetVal(value.toString())), e.newType);
            break;
        case dbDate:
            result = CoerceValue(value, dbDate);
            break;
        case dbText:
        case dbMemo:
            // A memo target is not cut; size 0 skips the cut.
            result = QVariant(cutAndTrim(value, e.newType == dbText ? e.newSize : 0));
            break;
        default:
            result = QVariant();
            break;
        }
    }
    // An empty text in a field that refuses zero length becomes one blank, matching the CASE used
    // in CopyTableData. NULL is left as is.
    if (isTextType(e.newType) && !e.allowZeroLength && !result.isNull() && result.toString().isEmpty())
        result = QVariant(QStringLiteral(" "));
    return result;
}

bool CopyTableData(QSqlDatabase& db, const TableDef& def)
{
    const QString oldName = def.name + QStringLiteral("$$");
    const TableDef old = readTableDef(db, oldName);
    QList<FieldMapEntry> map;
    for (const FieldDef& nf : def.fields) {
        const FieldDef* of = old.field(nf.name);
        if (!of)
            continue;
        // Only fields present in both tables are copied. Fields that are new get their defaults,
        // and fields that were dropped are lost.
        map.append({nf.name, of->type, of->size, nf.type, nf.size, nf.allowZeroLength});
    }
    if (map.isEmpty() || map.first().name.trimmed().isEmpty())
        return true;

    QStringList cols, values;
    // A single INSERT ... SELECT is used only if every column keeps both its type and its size.
    bool inSql = true;
    for (const FieldMapEntry& e : map) {
        const QString col = quoteName(e.name);
        cols << col;
        // When type and size agree a value passes unchanged, except an empty text where the field refuses
        // one: it becomes a blank, as ConvertFieldValue does. Any other conversion is done row by row below.
        if (e.oldType != e.newType || e.oldSize != e.newSize)
            inSql = false;
        else if (isTextType(e.newType) && !e.allowZeroLength)
            values << QStringLiteral("CASE WHEN length(%1) = 0 THEN ' ' ELSE %1 END").arg(col);
        else
            values << col;
    }
    const QString colList = cols.join(QStringLiteral(", "));
    if (inSql) {
        // Ordering by rowid inserts rows in their old order, so new rowids follow it.
        execOrThrow(db, QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 ORDER BY rowid")
                            .arg(quoteName(def.name), colList, values.join(QStringLiteral(", ")), quoteName(oldName)));
        return true;
    }

    QSqlQuery read(db);
    // Forward-only reading avoids caching every row of the old table.
    read.setForwardOnly(true);
    if (!read.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(colList, quoteName(oldName))))
        throw DbError::fromSql(read.lastError());
    QSqlQuery write(db);
    QStringList marks;
    for (int i = 0; i < map.size(); ++i)
        marks << QStringLiteral("?");
    if (!write.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(quoteName(def.name), colList, marks.join(QStringLiteral(", ")))))
        throw DbError::fromSql(write.lastError());
    while (read.next()) {
        for (int i = 0; i < map.size(); ++i) {
            // The prepared statement is reused, with each value bound by position for every row.
            QVariant v = ConvertFieldValue(read.value(i), map.at(i));
            write.bindValue(i, v);
        }
        if (!write.exec())
            throw DbError::fromSql(write.lastError());
    }
    return true;
}

QString TempFileName(const QString& prefix)
{
    // The program folder, not the shared temporary folder: a work copy holds every record, and one a crash
    // leaves behind is found and removed at the next start.
    const QString folder = QFileInfo(programFolder()).isDir() ? programFolder() : QDir::tempPath();
    // O_EXCL makes the open fail when the name exists, so a returned path is always a new file.
    // The suffix is a random 16-bit value in upper-case hex: prefix "cdb" with 0x1A2 gives
    // "cdb1A2.TMP". After 1000 taken names the result is empty.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const quint32 unique = QRandomGenerator::global()->bounded(0x10000u);
        const QString path = QStringLiteral("%1/%2%3.TMP").arg(folder, prefix, QString::number(unique, 16).toUpper());
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
    }
    return {};
}

bool BeforeUpdate(QSqlDatabase&, int, int)
{
    // Nothing runs before an update; the caller always gets true.
    return true;
}

bool AfterUpdate(QSqlDatabase&, int, int)
{
    // Nothing runs after an update either; the result is always true.
    return true;
}

bool TestDbMode()
{
    const QStringList args = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
    for (const QString& a : args) {
        // The argument is upper-cased and searched for the text, so "/testdb" and "x/TestDB" both
        // match.
        if (a.toUpper().contains(QLatin1String("/TESTDB")))
            return true;
    }
    return false;
}

void ReportDbError(const DbError& error, const QString& procedureName)
{
    QString message = QCoreApplication::translate("DbHelpers", "Error in %1: %2\n%3").arg(procedureName).arg(error.number).arg(error.description);
    // The log is written only when the collection has more than one entry and the last entry's
    // number equals the error's. A fromSql error with extra driver text qualifies; a made error
    // never does.
    if (error.collection.size() > 1 && error.collection.last().number == error.number) {
        const QString logPath = programFile(QStringLiteral("DBERROR.LOG"));
        QStringList lines;
        lines << QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
        lines << message;
        for (const EngineError& e : error.collection) {
            lines << QString();
            lines << QStringLiteral("Source: ") + e.source;
            lines << QStringLiteral("Number: ") + QString::number(e.number);
            lines << QStringLiteral("Description: ") + e.description;
        }
        // The old log is removed so the file holds only this error. Its path is added to the
        // message only when the write succeeded.
        QFile::remove(logPath);
        if (writeFileAtomically(logPath, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()))
            message += QCoreApplication::translate("DbHelpers", "\n\nFor more details, refer to the file: ") + QDir::toNativeSeparators(logPath);
    }
    ask(message, PromptButtons::Ok, PromptIcon::Critical);
}
