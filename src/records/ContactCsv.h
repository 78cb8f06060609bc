// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Contacts from CSV files: our own Addresses export read back exactly (its captions as header), and the
// header rows other address books write, through one table of column names. RFC 4180: quoted fields may
// hold commas, quotes and line breaks; UTF-8 (a byte-order mark dropped) or else Windows-1252.

#include "VCard.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace ContactCsv {

// What a column brings to a contact.
enum class Target {
    FullName, GivenName, FamilyName, Email, ExtraEmail, HomePhone, WorkPhone, CellPhone, Fax, Address, Street,
    City, Region, PostalCode, Country, Birthday, Anniversary, Notes, Organisation, Title, Nickname, Web, Other,
    InBook
};

// The column names read, compared with case and accents folded, and what each brings; one table for every
// address book. Our own export's captions are among them.
struct Column {
    const char* name;
    Target target;
};
const QList<Column>& columnTable();
QString targetCaption(Target target); // as the preview names it

struct Sheet {
    QStringList header;
    QList<QStringList> rows;
    QList<int> lines; // the line of the file each row starts on
    QStringList problems; // "line N: ..." for rows that could not be read whole
};

// The rows of a CSV text. A row with more or fewer cells than the header is told with its line and still
// read as far as its cells go; an unclosed quote ends the file with a problem.
Sheet parse(const QByteArray& data);

// Which target each header cell maps to (-1: not read).
QList<int> mapping(const QStringList& header);
// True when the header names at least a name column: the file holds contacts we can read.
bool readable(const QList<int>& map);
// True when the header is exactly our own Addresses export's.
bool isOwnExport(const QStringList& header);

// The contact of a row: our own export comes back as written (writtenByOstrel); other files through the
// table, with what has no column of the book as labelled lines. `named` false when the row gives no name.
VCard::Contact contactOf(const QStringList& header, const QList<int>& map, const QStringList& row, bool* named);

// A short text for the user: "Name <- First Name + Last Name" lines, then the first `rows` rows.
QString preview(const Sheet& sheet, int rows = 3);

} // namespace ContactCsv
