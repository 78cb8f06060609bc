// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The booklet's sections: the eight category sections (one generator driven by a table), the Auto section
// and the calendar page, the services and dates tables. Each appends its pages to the open print script
// and adds its entries to BookIndex.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <array>
#include <vector>

namespace Print {

// A database error that ends the booklet: the composer reports it and throws the script away.
struct BookletDbError {
    int number = 0;
    QString description;
    QString procedure;
};

// The records database the sections read: the composer's open connection while a booklet is made; a
// section called on its own opens DataPath for the time it runs.
class BookletDatabase {
public:
    BookletDatabase(); // uses the composer's connection, or opens DataPath read-only
    ~BookletDatabase();
    BookletDatabase(const BookletDatabase&) = delete;
    BookletDatabase& operator=(const BookletDatabase&) = delete;
    // Runs a query with bound values, forward only; throws BookletDbError naming `procedure` on failure.
    QSqlQuery select(const QString& sql, const QVariantList& values, const QString& procedure);

    // The composer's connection for the duration of a booklet.
    static void setShared(QSqlDatabase* db);

private:
    struct Own;
    Own* m_own = nullptr;
    QSqlDatabase* m_db = nullptr;
};

// Reads the next record; throws BookletDbError when the engine fails part way.
bool nextRecord(QSqlQuery& query, const QString& procedure);
// A field as text, null read as empty.
QString fieldText(const QSqlQuery& query, int column);

// A date text formatted with DateDisplayFormat; a text that is not a date comes back unchanged.
QString displayDate(const QString& text);
// The date a text holds in one of the program's date patterns (or ISO); an invalid date when none.
QDate readDateText(const QString& text);

// Index of a page size in BookSizes order (0, 1, 2) or -1.
int bookSizeIndex(const QString& pageSize);

// One line of a category record.
enum class RecordLineKind {
    Title, // the field bold, with a line break, at x0 + dx (or at the value column: atValue)
    Gap, // dx more twips down
    Pair, // label bold at x0 + dx, value at the value column
    DatePair, // the same, the value a date
    LongPair, // the label, then the value as a long text field
    ExpiryPair, // a date pair in red when the date lies before today (warranties)
    Blank, // an empty line at the value column
    FaxAndNotes, // Addresses: the fax pair, the notes beside the record, and back up to the notes' top
    NotesEnd, // Addresses: below the longer of the record and its notes
};

struct RecordLine {
    RecordLineKind kind;
    const char* label = "";
    const char* field = "";
    int dx = 0;
    const char* field2 = ""; // FaxAndNotes: the notes field
    bool atValue = false;
};

// One category section of the booklet.
struct CategorySection {
    const char* generator; // "PrintRestaurants": named in error reports
    const char* query; // SQL; Addresses binds its one value
    const char* topic; // index topic
    const char* title; // page title
    std::array<int, 3> limits; // record units per page by page size
    int step; // units of a record, counted before it is printed
    int stepAfter; // units counted after it is printed
    int valueColumn; // twips from x0; 0 measures "  Work Phone:  "
    bool gapAfterSeparator; // 20 twips after the separator
    bool letterIndex; // an index entry per first letter of NAME
    std::vector<RecordLine> lines;
};

enum class Category { Addresses, Restaurants, Insurance, Warranties, Emergency, BankCards, Family, Other };
const CategorySection& categorySection(Category category);

// The one category generator.
void PrintCategory(const CategorySection& section);

void PrintAddresses();
void PrintRestaurants();
void PrintInsurance();
void PrintWarranties();
void PrintEmergency();
void PrintBankCards();
void PrintFamily();
void PrintOther();

// The page heading of a category page.
void SectionHeading(const QString& title);
// The heading of a page of its own (the index, the calendar): the title in 10-point bold at the top margin,
// then the band (or the rule) in the book's heading size.
void PageTitleHeading(const QString& title);
// A heading or label of the booklet in the user's language (the tables keep English).
QString bookletText(const char* english);

// Auto and the calendar page.
void PrintAuto();
void PrintCalendarPage();
// "TYRES" for a day-first ShortDateFormat, "TIRES" otherwise.
QString tyreWord();

// The services and dates tables.
void PrintServicesSection();
void PrintDatesSection();
// Rows per table page for a section (services true, dates false), page size and font size.
int tableRowsPerPage(bool services, const QString& pageSize, double fontSize, int current);

} // namespace Print
