// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The vCard reader (versions 2.1, 3.0 and 4.0): folded lines, quoted-printable values with soft line
// breaks, escaped commas, semicolons and line breaks, quoted parameters, several cards per file. Each
// value is decoded by its CHARSET parameter, else as UTF-8 where it is valid, else as Windows-1252, so a
// file written by an older address book keeps its accents. A line that cannot be read is left out of its
// card; a card that cannot be read (no END, an unknown version) is skipped and counted; nothing in a file
// stops the cards around it from being read.
//
// Each card is turned into the contact properties the address import uses, under the names the mail
// client gives them (FileAs, Email1Address, HomeTelephoneNumber, ...).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace VCard {

// One property line of a card: NAME;PARAM=value:value, unfolded, parameters by upper-case name.
struct Property {
    QString group;
    QString name; // upper case
    QList<QPair<QString, QString>> params; // (upper-case name, value); a bare 2.1 type has name "TYPE"
    QString value; // the value as text (quoted-printable and character set decoded), still escaped

    // The values of TYPE (lower case, commas split, quotes removed), plus PREF=1 of 4.0 as "pref".
    QStringList types() const;
    bool hasType(const QString& type) const { return types().contains(type); }
};

struct Card {
    QString version;
    QList<Property> properties;
    const Property* first(const QString& name) const;
    QList<const Property*> all(const QString& name) const;
};

// A birthday or anniversary of a card. `year` is 0 when the card gives none (--MMDD); `month` is 0 when
// the value is no date the dates table can hold (a text such as "circa 1800"), kept in `text`.
struct CardDate {
    QString occasion; // "Birthday" or "Anniversary"
    int year = 0, month = 0, day = 0;
    QString text; // the value as written
    bool valid() const { return month > 0; }
};

// A date of BDAY or ANNIVERSARY: 1985-03-14, 19850314, --0314, --03-14, a time after "T" allowed. False
// for anything else (a year or a month alone, a text); `*year` is 0 when no year is given.
bool parseDate(const QString& value, int* year, int* month, int* day);

// The contact as the address import reads it. Missing properties are empty.
struct Contact {
    QString FileAs;
    QString FullName; // FN as written
    QString Uid; // UID as written ("urn:uuid:..." kept whole), empty when the card has none
    QString Email1Address;
    QString HomeTelephoneNumber;
    QString BusinessTelephoneNumber;
    QString MobileTelephoneNumber;
    QString HomeFaxNumber;
    QString BusinessFaxNumber;
    QString CompanyName;
    QString HomeAddress; // street (with the extended address before it)
    QString HomeAddressCity;
    QString HomeAddressState;
    QString HomeAddressPostalCode;
    QString HomeAddressCountry;
    QString BusinessAddress;
    QString BusinessAddressCity;
    QString BusinessAddressState;
    QString BusinessAddressPostalCode;
    QString BusinessAddressCountry;
    // The address the book keeps: the preferred one, else the home one, else the work one, else the first.
    QString MailingAddress;
    QString MailingAddressCity;
    QString MailingAddressState;
    QString MailingAddressPostalCode;
    QString MailingAddressCountry;
    QStringList EmailAddresses; // every e-mail address, the preferred one first
    // Cards written by Ostrel's own export carry what the address book keeps besides: the notes (NOTE)
    // and whether the address is marked for the book (X-OSTREL-IN-BOOK), and their address is one free
    // text held whole in the street part.
    bool writtenByOstrel = false;
    bool InBook = true;
    QString Body; // NOTE
    // What a card from elsewhere holds beyond the address book's columns, as labelled lines for OTHER
    // ("Organisation: ...", "E-mail: ...", "Phone (work): ...", "Note: ..."), the shorter ones first.
    QStringList OtherLines;
    QList<CardDate> Dates; // BDAY and ANNIVERSARY, in the card's order
};

struct ParseResult {
    QList<Card> cards;
    int brokenCards = 0; // cards skipped because they could not be read
    int skippedLines = 0; // lines left out of their cards because they could not be read
    // A short text for each of the first KeptProblems skipped cards and lines (a file of bad lines must not
    // cost its size many times over), and how many there were in all.
    static constexpr int KeptProblems = 20;
    QStringList problems;
    int problemCount = 0;
    void addProblem(const QString& text);
    bool isVCard = false; // the data holds at least one BEGIN:VCARD
};

// Unescapes a text value: \n or \N a line break, \, \; \: and \\ the character itself.
QString unescape(const QString& value);
// Splits a structured value at unescaped semicolons (then unescapes each component).
QStringList components(const QString& value);
// A telephone number as written, or the number of a tel: URI with its extension as " ext. N".
QString telephoneNumber(const QString& value);

ParseResult parse(const QByteArray& data);

// The contact of a card. A card without FN takes "Family, Given" from N, or the company from ORG;
// `ok` is false when none of them gives a name (such a card cannot be filed and is skipped).
Contact toContact(const Card& card, bool* ok = nullptr);

} // namespace VCard
