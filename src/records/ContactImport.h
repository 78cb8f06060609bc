// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The imports of the Addresses and Dates by Month screens, without windows:
//  - addresses from the sibling reminder product's contacts database (no question per contact),
//  - addresses from the mail client's contacts (the vCard folder tree), one question per new contact,
//  - birthdays from the sibling product's events database.
// The sibling's databases are opened read-only, with trusted_schema off, and checked before they are read.
// The sibling's databases, named by "ContactsDBPath" and "DataPath" of section "Settings" of its settings
// file, are read for these tables and fields (names compared without regard to case):
//   CONTACTS: FullName, SORTNAME, INVISIBLE (0 visible), Private (not 0: private), Email1Address,
//             HomeTelephoneNumber, BusinessTelephoneNumber, MobileTelephoneNumber, HomeFaxNumber,
//             HomeAddressStreet/City/State/PostalCode/Country, BusinessAddressStreet/City/State/PostalCode/Country
//   EVENTS:   SUBJECT ("BIRTHDAY" in any capitals), Date (ISO text, a time may follow), event (the name)
// Each import writes the address book or the dates table in transactions that hold whole records only;
// what could be read is imported even when some of the source could not be.

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

namespace ContactImport {

inline QString CalvaroAddressTitle() { return QCoreApplication::translate("Import", "Address import from Calvaro"); }
inline QString ContactsFolderAddressTitle() { return QCoreApplication::translate("Import", "Address import from the contacts folder"); }
inline QString CalvaroDateTitle() { return QCoreApplication::translate("Import", "Date import from Calvaro"); }
inline QString ContactsFolderDateTitle() { return QCoreApplication::translate("Import", "Date import from the contacts folder"); }

// The question that starts an import from the contacts folder; it names the folder with its path.
QString contactsFolderQuestion(const QString& folder);

struct ImportReport {
    bool sourceRead = true; // false: the source (or the records database) could not be read at all
    int read = 0; // contacts or events read from the source
    int added = 0; // records added
    int updated = 0; // records changed by a card that carries their UID (an exported card read back)
    int asked = 0; // questions asked (mail-client import)
    int refused = 0; // contacts not imported at the user's answer (No, or No to all before them)
    int skipped = 0; // events without a valid date, cards that cannot be read or have no name
    int duplicates = 0; // already there: in the book or dates before, or met a second time in this import
    bool sourceFound = true; // false: no source is set up (nothing was read and nothing is told)
    QStringList problems; // what could not be read, one line each
    bool cancelled = false; // the user stopped the import: what was imported before it is kept
    // Contacts whose other fields did not all fit into OTHER: "name (what was cut or left out)".
    QStringList cut;
    QStringList notes; // how something was stored, told after the counts
    QStringList unreadFiles; // files that gave no contacts at all (not found, not readable, no contacts file)
};

// Labelled lines ("Label: text") joined by line breaks into at most `limit` characters: whole lines in
// their order while they fit; the first that does not is cut short ("...") when at least a few characters
// of its text fit, and the rest are left out. `lost` receives the labels of the lines cut or left out.
QString fitLines(const QStringList& lines, int limit, QStringList* lost);

// street, then city + " " + state + " " + postal code, then country, one line each; parts that are
// empty leave no blank behind them and lines that are empty are left out, so an address made of
// nothing is empty.
QString composeAddress(const QString& street, const QString& city, const QString& state, const QString& postalCode,
                       const QString& country);

// Which address names contain a text, ignoring case: the duplicate test of both address imports,
// done on the names themselves so that quotes and wildcard characters in a name mean nothing special.
// Kept in step with the rows added during the import.
class NameIndex {
public:
    void add(const QString& name);
    // True when some name contains `needle` (an empty needle is contained in every name).
    bool anyContains(const QString& needle) const;
    int size() const { return int(m_names.size()); }

private:
    QVector<QString> m_names; // case-folded
    QHash<quint64, QVector<int>> m_grams;
};

// The duplicate test of the contact imports: a contact is already in the book when its name is the same
// as an address's once case and accents are folded away (and blanks evened out), or when one of its
// e-mail addresses is an address's e-mail (case ignored). A name that merely holds another is new.
class ContactMatcher {
public:
    void add(const QString& name, const QString& email) { addKey(nameKey(name), email); }
    bool known(const QString& name, const QStringList& emails) const { return knownKey(nameKey(name), emails); }
    static QString nameKey(const QString& name);
    // The same with the name's key made once by the caller.
    void addKey(const QString& key, const QString& email);
    bool knownKey(const QString& key, const QStringList& emails) const;

private:
    QSet<QString> m_names;
    QSet<QString> m_emails;
};

// The folders of the contacts tree that are searched, in order: the folder itself, then each folder
// inside it and each folder inside those (by name); a folder named exactly "Deleted Items" is not
// searched, though the folders inside it are. `problems` receives the folders that could not be listed.
QStringList contactFolders(const QString& root, QStringList* problems = nullptr);

// The sibling's settings: the database path under `key` of section "Settings", or "" when the
// settings file is missing or the key is empty.
QString calvaroDatabasePath(const QString& settingsFile, const QString& key);

// Imports the sibling's visible contacts not yet in the address book.
ImportReport importCalvaroContacts(const QString& recordsPath, const QString& settingsFile);
// Imports the mail client's contacts: asks for each one whose name no address contains, with Yes to all
// and No to all for the rest. A contact met again later in the same import (another folder, another file)
// is neither asked about nor stored a second time.
ImportReport importMailContacts(const QString& recordsPath, const QString& contactsRoot);
// Imports the contacts of vCard and CSV files (by their ending .csv) as importMailContacts does, adding to
// `report` (the files that cannot be read are told there and the others still imported).
// With `askEach` false no question is asked: every contact not yet in the book is added.
void importContactFiles(const QString& recordsPath, const QStringList& files, ImportReport& report,
                        bool askEach = true);
// The card files (*.vcf, *.vcard) of the contacts tree, folder by folder in the order of contactFolders();
// `problems` receives the folders and files that are there but cannot be read. With `testEachFile` false the
// files are not tested one by one (a look-up each): the caller tells a file that cannot be read as it opens it.
QStringList contactFiles(const QString& root, QStringList* problems, bool testEachFile = true);
// A date of a card without a year is stored in this year: a leap year (so 29 February is kept) that no
// living person was born in, so the user sees at once that the year is not known.
constexpr int UnknownYear = 1604;
// Imports the birthdays and anniversaries (BDAY, ANNIVERSARY) of the cards in `files` not yet in the dates
// table: the same occasion, date and name is a duplicate. No question per date.
ImportReport importContactDates(const QString& recordsPath, const QStringList& files);
// Whether a file is read as an iCalendar file (by its ending .ics or .ical).
bool isCalendarFile(const QString& path);
// Imports the events of iCalendar files into the dates table: each event's date, its title as the name and
// its category (else Birthday or Anniversary when the title says so, else Event) as the occasion; the same
// occasion, date and name already there is a duplicate. No question per event.
ImportReport importCalendarFiles(const QString& recordsPath, const QStringList& files);
// Imports the sibling's birthdays not yet in the dates table.
ImportReport importCalvaroBirthdays(const QString& recordsPath, const QString& settingsFile);

// A date of the sibling's events: ISO text (a time may follow), else the locale's short pattern.
// False when it is no date.
bool parseEventDate(const QString& text, int* year, int* month, int* day);

// The screens' import buttons: the questions of each source and the imports answered Yes, with the
// problems told to the user. They use the global state (DataPath, the installed sources, the settings).
void runAddressImport();
void runDateImport();

// File > Import: the contacts of the chosen vCard and CSV files into the address book (a CSV file's columns
// and first rows are shown first, to be confirmed), then their birthdays and anniversaries into Dates; the
// events of iCalendar files into Dates.
// Without questions (`quiet`) every new contact is added, every duplicate skipped, and nothing is shown:
// the summaries are returned. Returns the files that could not be read.
QStringList runFileImport(const QStringList& files, bool quiet = false, QStringList* summaries = nullptr);
inline QString FileImportTitle() { return QCoreApplication::translate("Import", "Import"); }

// The closing message of an import: what was added, skipped and already there (`kept` names where the
// records went, "address book" or "dates"), then what could not be read. `source` names what was read.
QString importSummary(const ImportReport& report, const QString& source, const QString& kept);
// Shows the summary (nothing when no source is set up).
void tellSummary(const ImportReport& report, const QString& title, const QString& source, const QString& kept);

} // namespace ContactImport
