// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Taking records out to other programs: Addresses as vCard 4.0 (one file holding every card), any
// category as CSV (RFC 4180, UTF-8, a header row of the captions shown on screen). Files are written
// atomically: a failed export leaves any file already there as it was.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace RecordExport {

// Escapes a vCard text value: backslash, comma, semicolon and line breaks.
QString vcardEscape(const QString& value);

// One address as a vCard 4.0 card (folded, CR LF). `prodid` and `rev` are whole lines ("PRODID:...",
// "REV:..."), left out when empty.
struct AddressCard {
    QString name, email, homePhone, workPhone, cellPhone, fax, address, other;
    bool inBook = true;
    QString uid;
};
QByteArray addressToVCard(const AddressCard& card, const QString& prodid = {}, const QString& rev = {});

// Every address (or only those marked for the book) as vCard 4.0 cards, lines folded at 75 octets and
// ended with CR LF. `count` gets the number of cards.
bool addressesToVCard(const QString& dataPath, bool markedOnly, QByteArray* out, int* count, QString* error);

// A name as the vCard N property's family and given names: "Family, Given" as written; two or more plain
// words as the given names and the last word as the family name ("Mary Ann Lee" -> "Lee", "Mary Ann"); one
// word, or a name that reads as a household or business (digits, "&", " and "), all as the family name.
struct NameParts {
    QString family;
    QString given;
};
NameParts splitName(const QString& name);

// One CSV field: quoted when it holds a comma, a quote, a line break or leading/trailing blanks.
QString csvField(const QString& value);

// The categories that can be exported to CSV: their selection words and captions (the categories of
// Find, in the same order).
QStringList csvCategories();
QString csvCaption(const QString& word);

// How a CSV export is written: exactly as stored (read back by the import and other programs as it is), or for
// a spreadsheet: a UTF-8 byte order mark first, so that a spreadsheet opened with its default options shows
// accents right, and a cell that begins with "=", "+", "-", "@", a tab or a carriage return prefixed with "'",
// so that it is never run as a formula.
enum class CsvFlavour { Exact, Spreadsheet };
// A value as a spreadsheet cell: prefixed with "'" when a spreadsheet would take it for a formula.
QString spreadsheetCell(const QString& value);

// The category's records as CSV in screen order, header row first; `rows` gets the number of records.
bool categoryToCsv(const QString& dataPath, const QString& word, QByteArray* out, int* rows, QString* error,
                   CsvFlavour flavour = CsvFlavour::Exact);

// The folder beside an export file that its records' attachments go into: "<file's name without its suffix>
// attachments".
QString attachmentsFolderFor(const QString& exportPath);
// Writes the attached files of the category's records (with `markedOnly`, of the addresses marked for the book
// only) into `folder`: one folder per record named after it, each file under its own name made safe for the disk,
// "name (2).ext" when two share a name. Folders are made private (0700) and files 0600. `files` gets the number
// of files written; no folder is made when no record has a file.
bool attachmentsToFolder(const QString& dataPath, const QString& word, bool markedOnly, const QString& folder,
                         int* files, QString* error);

// Writes `data` to `path` atomically; false with a message that names the file otherwise.
bool writeExport(const QString& path, const QByteArray& data, QString* error);

} // namespace RecordExport
