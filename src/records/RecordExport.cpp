// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordExport.h"

#include "Attachments.h"
#include "Database.h"
#include "Files.h"
#include "PrintProfiles.h"
#include "Progress.h"
#include "RecordIdentity.h"
#include "RecordSearch.h"
#include "Schema.h"
#include "ScreenDefinitions.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

namespace RecordExport {

namespace {

// Folds a content line at 75 octets without splitting a UTF-8 sequence; continuation lines start with
// a blank.
QByteArray foldLine(const QString& line)
{
    // Works on the UTF-8 bytes, because the 75 limit counts octets, not characters.
    const QByteArray utf8 = line.toUtf8();
    QByteArray out;
    int width = 0;
    for (qsizetype i = 0; i < utf8.size();) {
        int len = 1;
        const uchar c = uchar(utf8[i]);
        // The lead byte gives the sequence length, so i always lands on a lead byte; any other
        // byte, a stray continuation byte included, counts as one.
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        // The blank that opens a continuation line counts toward its 75, so width restarts at 1.
        // Example: at width 74 a two-byte character would make 76, so it moves to a new line,
        // which then stands at 3.
        if (width + len > 75) {
            out += "\r\n ";
            width = 1;
        }
        out += utf8.mid(i, len);
        width += len;
        i += len;
    }
    // Every line, an empty one too, ends with CR LF, so the caller joins the results without
    // adding separators.
    out += "\r\n";
    return out;
}

// Linear search over the list kept by RecordSearch::sources(), which is built once and held in a
// function-level static, so the pointer stays valid; null for a word that names no category.
const RecordSearch::Source* sourceOf(const QString& word)
{
    for (const RecordSearch::Source& s : RecordSearch::sources())
        if (s.word == word)
            return &s;
    return nullptr;
}

// Builds the ORDER BY text: the screen's own sort fields compared without case, and [ID] last in
// every branch, so rows with equal keys still come out in a fixed order.
QString orderOf(const QString& word)
{
    if (const ScreenDefinition* s = categoryScreen(word)) {
        QStringList parts;
        for (const QString& f : s->orderBy)
            parts << quoteName(f) + QStringLiteral(" COLLATE NOCASE");
        parts << QStringLiteral("[ID]");
        return parts.join(QStringLiteral(", "));
    }
    if (word == QLatin1String("Addresses"))
        return QStringLiteral("[NAME] COLLATE NOCASE, [ID]");
    if (word == QLatin1String("DatesByMonth"))
        return QStringLiteral("MONTH([DATE]), DAY([DATE]), [NAME] COLLATE NOCASE, [ID]");
    return QStringLiteral("[ID]");
}

} // namespace

// Each CR LF pair, a lone CR and a lone LF all become one literal "\n". So "a\r\nb" gives "a\nb",
// with one break and not two.
QString vcardEscape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char(','))
            out += QLatin1String("\\,");
        else if (c == QLatin1Char(';'))
            out += QLatin1String("\\;");
        else if (c == QLatin1Char('\r')) {
            // Swallows the LF of a CR LF pair so the pair yields a single escaped break.
            if (i + 1 < value.size() && value.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QLatin1String("\\n");
        } else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else
            out += c;
    }
    return out;
}

// Whitespace is collapsed first. Only exactly one comma after the first character splits the name:
// "Lee, Mary" gives "Lee" and "Mary", and "Lee," gives "Lee" and an empty given name. ", Lee" or
// two commas fall through, and there the comma in the household pattern keeps the whole name as
// the family name. An empty name gives two empty parts.
NameParts splitName(const QString& original)
{
    const QString name = original.simplified();
    const qsizetype comma = name.indexOf(QLatin1Char(','));
    if (comma > 0 && name.indexOf(QLatin1Char(','), comma + 1) < 0)
        return { name.left(comma).trimmed(), name.mid(comma + 1).trimmed() };
    static const QRegularExpression household(QStringLiteral("[0-9&]|\\band\\b|,"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2 || household.match(name).hasMatch())
        return { name, QString() };
    return { words.last(), words.mid(0, words.size() - 1).join(QLatin1Char(' ')) };
}

QByteArray addressToVCard(const AddressCard& card, const QString& prodid, const QString& rev)
{
    // Properties are built as whole unfolded lines and folded one by one at the end.
    QStringList lines { QStringLiteral("BEGIN:VCARD"), QStringLiteral("VERSION:4.0") };
    // prodid and rev are taken as they are, without escaping, because the caller passes complete
    // property lines.
    if (!prodid.isEmpty())
        lines << prodid;
    if (!card.uid.isEmpty())
        lines << QStringLiteral("UID:") + vcardEscape(card.uid);
    lines << QStringLiteral("FN:") + vcardEscape(card.name);
    const NameParts parts = splitName(card.name);
    // N has five components (family; given; additional; prefixes; suffixes), so the three trailing
    // empty ones follow the given name.
    lines << QStringLiteral("N:") + vcardEscape(parts.family) + QLatin1Char(';') + vcardEscape(parts.given)
            + QStringLiteral(";;;");
    if (!card.email.isEmpty())
        lines << QStringLiteral("EMAIL;TYPE=home:") + vcardEscape(card.email);
    if (!card.homePhone.isEmpty())
        lines << QStringLiteral("TEL;VALUE=text;TYPE=\"home,voice\":") + vcardEscape(card.homePhone);
    if (!card.workPhone.isEmpty())
        lines << QStringLiteral("TEL;VALUE=text;TYPE=\"work,voice\":") + vcardEscape(card.workPhone);
    if (!card.cellPhone.isEmpty())
        lines << QStringLiteral("TEL;VALUE=text;TYPE=cell:") + vcardEscape(card.cellPhone);
    if (!card.fax.isEmpty())
        lines << QStringLiteral("TEL;VALUE=text;TYPE=\"home,fax\":") + vcardEscape(card.fax);
    // The address is one free text: it is the street part, the other parts stay empty.
    if (!card.address.isEmpty())
        lines << QStringLiteral("ADR;TYPE=home:;;") + vcardEscape(card.address) + QStringLiteral(";;;;");
    if (!card.other.isEmpty())
        lines << QStringLiteral("NOTE:") + vcardEscape(card.other);
    // Written on every card, 1 or 0, so the book mark survives a round trip through the card.
    lines << QStringLiteral("X-OSTREL-IN-BOOK:") + (card.inBook ? QStringLiteral("1") : QStringLiteral("0"));
    if (!rev.isEmpty())
        lines << rev;
    lines << QStringLiteral("END:VCARD");
    QByteArray out;
    // Folded per property, so no fold ever joins two properties.
    for (const QString& l : lines)
        out.append(foldLine(l));
    return out;
}

bool addressesToVCard(const QString& dataPath, bool markedOnly, QByteArray* out, int* count, QString* error)
{
    // The buffer and count are reset before anything can fail, so a failed call leaves no partial
    // cards.
    out->clear();
    if (count)
        *count = 0;
    // The book is opened for writing so that a record exported for the first time keeps the UID it is given;
    // a book that cannot be written is still exported, its records without a UID carrying none.
    DbConnection writable(dataPath, DbConnection::ReadWrite);
    // Opened only when the writable connection fails; conn then points at whichever one is open.
    std::unique_ptr<DbConnection> readOnly;
    if (!writable.isOpen())
        readOnly = std::make_unique<DbConnection>(dataPath, DbConnection::ReadOnly);
    DbConnection& conn = readOnly ? *readOnly : writable;
    if (!conn.isOpen()) {
        if (error)
            *error = conn.errorText();
        return false;
    }
    // IDs of all addresses, whether or not markedOnly is set, so UIDs are made for unmarked
    // records too. If this query fails, ids stays empty and no UIDs are made.
    QList<qint64> ids;
    {
        QSqlQuery idq(conn.db());
        idq.setForwardOnly(true);
        if (idq.exec(QStringLiteral("SELECT [ID] FROM [Address]")))
            while (idq.next())
                ids << idq.value(0).toLongLong();
    }
    QHash<qint64, QString> uids;
    QString uidError;
    // Read-only, or making UIDs failed: only the stored UIDs are used. A record without one gets
    // an empty uid, and addressToVCard then leaves out its UID line.
    if (readOnly || !RecordIdentity::uidsOf(conn.db(), QStringLiteral("ADDRESS"), ids, &uids, &uidError))
        uids = RecordIdentity::knownUids(conn.db(), QStringLiteral("ADDRESS"));
    QSqlQuery q(conn.db());
    q.setForwardOnly(true);
    QString sql = QStringLiteral("SELECT [NAME], [EMAIL], [HOMEPHONE], [WORKPHONE], [CELLPHONE], [FAX], [ADDRESS], "
                                 "[OTHER], [PRINT], [ID] FROM [Address]");
    if (markedOnly)
        sql += QStringLiteral(" WHERE [PRINT] <> 0");
    // [ID] breaks ties between equal names, so the card order is the same on each export.
    sql += QStringLiteral(" ORDER BY [NAME] COLLATE NOCASE, [ID]");
    if (!q.exec(sql)) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    Progress shown(QStringLiteral("Export"), false);
    shown.setStep(QCoreApplication::translate("RecordExport", "Writing the address cards"));
    // PRODID and REV are built once, so every card of one export carries the same REV, a UTC time
    // in basic form ending in "Z".
    const QString prodid = QStringLiteral("PRODID:-//Ostrel//Ostrel %1//EN").arg(QCoreApplication::applicationVersion());
    const QString rev = QStringLiteral("REV:") + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    int written = 0;
    while (q.next()) {
        // The progress value is the number of cards written before this one.
        shown.setValue(written++);
        AddressCard card;
        card.name = q.value(0).toString();
        card.email = q.value(1).toString();
        card.homePhone = q.value(2).toString();
        card.workPhone = q.value(3).toString();
        card.cellPhone = q.value(4).toString();
        card.fax = q.value(5).toString();
        card.address = q.value(6).toString();
        card.other = q.value(7).toString();
        // Any nonzero PRINT counts as marked for the book.
        card.inBook = q.value(8).toLongLong() != 0;
        // An ID with no UID gives an empty string, so that card has no UID line.
        card.uid = uids.value(q.value(9).toLongLong());
        out->append(addressToVCard(card, prodid, rev));
        if (count)
            ++*count;
    }
    return true;
}

QString csvField(const QString& value)
{
    // Leading or trailing whitespace also forces quotes, so the blanks are not lost when the field
    // is read back. An empty value stays an empty, unquoted field.
    const bool quote = value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"'))
        || value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'))
        || (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
    if (!quote)
        return value;
    QString v = value;
    // Inner quotes are doubled: a"b becomes "a""b".
    v.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

// Same order as sources(), which is also the order of the categories in Find.
QStringList csvCategories()
{
    QStringList out;
    for (const RecordSearch::Source& s : RecordSearch::sources())
        out << s.word;
    return out;
}

QString csvCaption(const QString& word)
{
    const RecordSearch::Source* s = sourceOf(word);
    // Empty for a word that names no category.
    return s ? s->caption : QString();
}

// Only the first character is checked. A negative number such as "-5" also becomes the text "'-5".
// An empty value is returned unchanged.
QString spreadsheetCell(const QString& value)
{
    if (value.isEmpty())
        return value;
    const QChar first = value.front();
    const bool formula = first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-')
        || first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r');
    return formula ? QLatin1Char('\'') + value : value;
}

bool categoryToCsv(const QString& dataPath, const QString& word, QByteArray* out, int* rows, QString* error,
                   CsvFlavour flavour)
{
    // Reset before any failure, so a failed call never leaves half a file.
    out->clear();
    if (rows)
        *rows = 0;
    const RecordSearch::Source* src = sourceOf(word);
    if (!src) {
        if (error)
            *error = QCoreApplication::translate("RecordExport", "There is no category %1.").arg(word);
        return false;
    }
    // Copies, so the PRINT column added for Addresses never changes the shared category list.
    QStringList fields = src->fields;
    QStringList captions = src->captions;
    if (word == QLatin1String("Addresses")) {
        // PRINT is written as stored, with no conversion to a yes/no word.
        fields << QStringLiteral("PRINT");
        captions << QStringLiteral("Include in Book");
    }
    // The print profile in use leaves fields out of the copy, or masks them.
    const Print::PrintProfile& profile = Print::currentProfile();
    // Walks backward so that removeAt does not shift entries still to be checked; fields and
    // captions are removed together and stay aligned.
    for (qsizetype i = fields.size() - 1; i >= 0; --i) {
        if (profile.rule(src->table, fields.at(i)) == Print::FieldRule::Left) {
            fields.removeAt(i);
            captions.removeAt(i);
        }
    }
    DbConnection conn(dataPath, DbConnection::ReadOnly);
    if (!conn.isOpen()) {
        if (error)
            *error = conn.errorText();
        return false;
    }
    QStringList cols;
    for (const QString& f : fields)
        cols << quoteName(f);
    QSqlQuery q(conn.db());
    q.setForwardOnly(true);
    // Column i of the result is fields[i], which the row loop below relies on.
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                    .arg(cols.join(QStringLiteral(", ")), quoteName(src->table), orderOf(word)))) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    // Each row is its fields joined by commas and ended with CR LF, encoded as UTF-8.
    const auto line = [](const QStringList& values) {
        QStringList quoted;
        for (const QString& v : values)
            quoted << csvField(v);
        return (quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n")).toUtf8();
    };
    if (flavour == CsvFlavour::Spreadsheet)
        out->append("\xEF\xBB\xBF");
    // The header row is written even when no record follows; rows then stays 0.
    out->append(line(captions));
    Progress shown(QStringLiteral("Export"), false);
    shown.setStep(QCoreApplication::translate("RecordExport", "Writing the records"));
    int written = 0;
    while (q.next()) {
        shown.setValue(written++);
        QStringList values;
        for (int i = 0; i < fields.size(); ++i) {
            // The print profile may mask the value or give none; no value becomes an empty field.
            // Masking comes before the spreadsheet prefix, so the prefix is judged on the masked
            // text.
            const QString v = profile.apply(src->table, fields.at(i), q.value(i).toString()).value_or(QString());
            values << (flavour == CsvFlavour::Spreadsheet ? spreadsheetCell(v) : v);
        }
        out->append(line(values));
        if (rows)
            ++*rows;
    }
    return true;
}

QString attachmentsFolderFor(const QString& exportPath)
{
    const QFileInfo info(exportPath);
    // completeBaseName drops only the last suffix: "/docs/contacts.v2.csv" gives
    // "/docs/contacts.v2 attachments".
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(" attachments"));
}

namespace {

// `name` in `taken` made unique with " (2)", " (3)"... before its suffix.
QString uniqueName(const QString& name, QSet<QString>& taken)
{
    // Names are compared in lower case, so "Photo.JPG" and "photo.jpg" clash. The name returned
    // keeps its own case, and its lowercased form is stored in taken.
    QString candidate = name;
    // A dot at position 0 is not taken as a suffix: ".profile" becomes ".profile (2)".
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString suffix = dot > 0 ? name.mid(dot) : QString();
    // Example: with "a.txt" taken, the next one is "a (2).txt", then "a (3).txt".
    for (int n = 2; taken.contains(candidate.toLower()); ++n)
        candidate = QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(suffix);
    taken.insert(candidate.toLower());
    return candidate;
}

} // namespace

bool attachmentsToFolder(const QString& dataPath, const QString& word, bool markedOnly, const QString& folder,
                         int* files, QString* error)
{
    if (files)
        *files = 0;
    const RecordSearch::Source* source = sourceOf(word);
    if (!source) {
        if (error)
            *error = QCoreApplication::translate("RecordExport", "Unknown category: %1").arg(word);
        return false;
    }
    QString listError;
    // Lists attachments of every table; failure shows up only as a non-empty listError.
    QList<Attachments::Attachment> all = Attachments::listAll(dataPath, &listError);
    if (!listError.isEmpty()) {
        if (error)
            *error = listError;
        return false;
    }
    // The category's records that have files, with their names (table and field come from the category list).
    DbConnection conn(dataPath, DbConnection::ReadOnly);
    QHash<qint64, QString> names;
    {
        QSqlQuery q(conn.db());
        // Table and name field come from the category list and are put in brackets.
        QString sql = QStringLiteral("SELECT [ID], [%1] FROM [%2]").arg(source->nameField, source->table);
        // markedOnly narrows only the Address table; every other category exports all its records.
        if (markedOnly && source->table == QLatin1String("Address"))
            sql += QStringLiteral(" WHERE [PRINT] <> 0");
        if (!q.exec(sql)) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
        while (q.next())
            names.insert(q.value(0).toLongLong(), q.value(1).toString());
    }
    const QString table = source->table.toLower();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [&](const Attachments::Attachment& a) {
                                 // Keeps this category's files whose record was selected above;
                                 // with markedOnly this drops the unmarked addresses.
                                 return a.table != table || !names.contains(a.recordId);
                             }),
              all.end());
    // Nothing to write: true, files stays 0, and no folder is made.
    if (all.isEmpty())
        return true;
    if (!makePrivateFolder(folder)) {
        if (error)
            *error = QCoreApplication::translate("RecordExport", "The folder %1 cannot be made.")
                         .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // recordFolders keeps folder names unique across records; taken keeps file names unique within
    // one record and is cleared for each record folder.
    QSet<QString> recordFolders;
    qint64 lastRecord = -1;
    QString recordFolder;
    QSet<QString> taken;
    for (const Attachments::Attachment& a : all) {
        // A new folder is started whenever the record ID differs from the previous attachment's. A
        // record whose attachments are not next to each other in the list would get a second
        // folder with a " (2)" name.
        if (a.recordId != lastRecord) {
            // A record with a blank name gets "Record <ID>" as its folder name.
            const QString name = names.value(a.recordId).trimmed();
            recordFolder = QDir(folder).filePath(uniqueName(
                Attachments::safeFileName(name.isEmpty() ? QStringLiteral("Record %1").arg(a.recordId) : name),
                recordFolders));
            if (!makePrivateFolder(recordFolder)) {
                if (error)
                    *error = QCoreApplication::translate("RecordExport", "The folder %1 cannot be made.")
                                 .arg(QDir::toNativeSeparators(recordFolder));
                return false;
            }
            taken.clear();
            lastRecord = a.recordId;
        }
        const QString target = QDir(recordFolder).filePath(uniqueName(Attachments::safeFileName(a.name), taken));
        QString copyError;
        // Stops at the first failure; the files already copied stay on disk, and files counts
        // them.
        if (!Attachments::saveCopy(a, target, &copyError)) {
            if (error)
                *error = QCoreApplication::translate("RecordExport", "\"%1\" could not be written: %2")
                             .arg(a.name, copyError);
            return false;
        }
        if (files)
            ++*files;
    }
    return true;
}

bool writeExport(const QString& path, const QByteArray& data, QString* error)
{
    QString why;
    if (writeFileAtomically(path, data, &why))
        return true;
    if (error)
        *error = QCoreApplication::translate("RecordExport", "%1 could not be written: %2").arg(QDir::toNativeSeparators(path), why);
    return false;
}

} // namespace RecordExport
