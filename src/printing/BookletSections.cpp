// SPDX-License-Identifier: GPL-3.0-or-later
#include "BookletSections.h"
#include "ValidAsOf.h"

#include "Database.h"
#include "DatePatterns.h"
#include "DateText.h"
#include "Globals.h"
#include "PrintDevice.h"
#include "PrintProfiles.h"
#include "Recorder.h"
#include "ReportKit.h"
#include "Utilities.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QSqlError>
#include <QRegularExpression>
#include <QSqlRecord>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace Print {

// ---------------------------------------------------------------------------------------------------------
// The records database of the booklet.

namespace {
    QSqlDatabase* g_sharedDb = nullptr;
}

struct BookletDatabase::Own {
    std::unique_ptr<DbConnection> conn;
};

BookletDatabase::BookletDatabase()
{
    if (g_sharedDb) {
        m_db = g_sharedDb;
        return;
    }
    m_own = new Own;
    m_own->conn = std::make_unique<DbConnection>(Ostrel::DataPath, DbConnection::ReadOnly);
    if (m_own->conn->isOpen())
        m_db = &m_own->conn->db();
}

BookletDatabase::~BookletDatabase()
{
    delete m_own;
}

void BookletDatabase::setShared(QSqlDatabase* db)
{
    g_sharedDb = db;
}

QSqlQuery BookletDatabase::select(const QString& sql, const QVariantList& values, const QString& procedure)
{
    if (!m_db || !m_db->isOpen()) {
        const QString why = m_own && m_own->conn ? m_own->conn->errorText() : QString();
        throw BookletDbError { 3024,
                               QStringLiteral("The records database \"%1\" cannot be opened. %2")
                                   .arg(QFileInfo(Ostrel::DataPath).absoluteFilePath(), why)
                                   .trimmed(),
                               procedure };
    }
    QSqlQuery query(*m_db);
    query.setForwardOnly(true);
    bool ok = query.prepare(sql);
    if (ok) {
        for (const QVariant& v : values)
            query.addBindValue(v);
        ok = query.exec();
    }
    if (!ok) {
        const QSqlError e = query.lastError();
        throw BookletDbError { e.nativeErrorCode().toInt(), e.text(), procedure };
    }
    return query;
}

bool nextRecord(QSqlQuery& query, const QString& procedure)
{
    if (query.next())
        return true;
    const QSqlError e = query.lastError();
    if (e.isValid())
        throw BookletDbError { e.nativeErrorCode().toInt(), e.text(), procedure };
    return false;
}

QString fieldText(const QSqlQuery& query, int column)
{
    if (column < 0)
        return QString();
    const QVariant v = query.value(column);
    return v.isNull() ? QString() : v.toString();
}

// ---------------------------------------------------------------------------------------------------------
// Dates held as text.

QDate readDateText(const QString& original)
{
    const QString text = original.trimmed();
    if (text.isEmpty())
        return QDate();
    // As the screens read it (month names in the user's language too), then the looser forms.
    const QDate screen = DateText::parse(text, Ostrel::ShortDateFormat, Ostrel::DateDisplayFormat);
    return screen.isValid() ? screen : dateInSettingsPatterns(text);
}

QString displayDate(const QString& text)
{
    const QDate d = readDateText(text);
    if (!d.isValid())
        return text;
    // In the user's language, as the screens show it.
    return DateText::format(d, Ostrel::DateDisplayFormat);
}

int bookSizeIndex(const QString& pageSize)
{
    static const QStringList sizes { QStringLiteral("8.5'' X 11''"), QStringLiteral("8.27'' X 11.69''"),
                                     QStringLiteral("6'' X 8.5''") };
    return int(sizes.indexOf(pageSize));
}

// ---------------------------------------------------------------------------------------------------------
// The eight category sections.

namespace {

    using K = RecordLineKind;

    RecordLine title(const char* field, int dx = 0, bool atValue = false)
    {
        return RecordLine { K::Title, "", field, dx, "", atValue };
    }
    RecordLine pair(const char* label, const char* field, int dx = 0)
    {
        return RecordLine { K::Pair, label, field, dx };
    }
    RecordLine datePair(const char* label, const char* field)
    {
        return RecordLine { K::DatePair, label, field };
    }
    RecordLine longPair(const char* label, const char* field, int dx = 0)
    {
        return RecordLine { K::LongPair, label, field, dx };
    }
    RecordLine blank()
    {
        return RecordLine { K::Blank };
    }

    const std::vector<CategorySection>& sections()
    {
        static const std::vector<CategorySection> table {
            { "PrintAddresses",
              "SELECT * FROM [Address] WHERE [PRINT] <> 0 ORDER BY [NAME] COLLATE NOCASE",
              QT_TRANSLATE_NOOP("Booklet", "Addresses"),
              QT_TRANSLATE_NOOP("Booklet", "Ostrel - Addresses"),
              { 46, 48, 33 },
              10,
              0,
              1200,
              true,
              true,
              { title("NAME"), RecordLine { K::Gap, "", "", 20 }, pair(QT_TRANSLATE_NOOP("Booklet", "Email: "), "EMAIL"),
                RecordLine { K::FaxAndNotes, QT_TRANSLATE_NOOP("Booklet", "Fax: "), "FAX", 0, "OTHER" }, pair(QT_TRANSLATE_NOOP("Booklet", "Phone (H): "), "HOMEPHONE"),
                pair(QT_TRANSLATE_NOOP("Booklet", "Phone (W): "), "WORKPHONE"), pair(QT_TRANSLATE_NOOP("Booklet", "Phone (C): "), "CELLPHONE"), longPair(QT_TRANSLATE_NOOP("Booklet", "Address: "), "ADDRESS"),
                RecordLine { K::NotesEnd } } },
            { "PrintRestaurants",
              "Select * from [Restaurant] order by [NAME] COLLATE NOCASE",
              QT_TRANSLATE_NOOP("Booklet", "Restaurants"),
              QT_TRANSLATE_NOOP("Booklet", "Ostrel - Restaurants"),
              { 48, 36, 33 },
              10,
              0,
              0,
              true,
              false,
              { title("NAME"), pair(QT_TRANSLATE_NOOP("Booklet", "Phone: "), "PHONE"), longPair(QT_TRANSLATE_NOOP("Booklet", "Address: "), "ADDRESS"),
                longPair(QT_TRANSLATE_NOOP("Booklet", "Address: "), "COMMENTS") } },
            { "PrintInsurance",
              "Select * from [Insurance] order by [INSURANCETYPE] COLLATE NOCASE,[INSURANCECOMPANY] COLLATE NOCASE",
              QT_TRANSLATE_NOOP("Booklet", "Insurance"),
              QT_TRANSLATE_NOOP("Booklet", "Ostrel - Insurance"),
              { 48, 36, 33 },
              10,
              9,
              2500,
              true,
              false,
              { pair(QT_TRANSLATE_NOOP("Booklet", "Insurance Type: "), "INSURANCETYPE"), pair(QT_TRANSLATE_NOOP("Booklet", "Insurance Company: "), "INSURANCECOMPANY"),
                pair(QT_TRANSLATE_NOOP("Booklet", "Insurance Agent: "), "INSURANCEAGENT"), longPair(QT_TRANSLATE_NOOP("Booklet", "Insurance Address: "), "INSURANCEADDRESS"),
                pair(QT_TRANSLATE_NOOP("Booklet", "Policy Number: "), "POLICYNUMBER"), pair(QT_TRANSLATE_NOOP("Booklet", "Policy Dates: "), "POLICYDATES"),
                pair(QT_TRANSLATE_NOOP("Booklet", "Phone: "), "PHONE"), pair(QT_TRANSLATE_NOOP("Booklet", "Customer Service: "), "CUSTOMERSERVICE"), blank() } },
            { "PrintWarranties",
              "Select * from [Warranty] order by [NAME] COLLATE NOCASE",
              QT_TRANSLATE_NOOP("Booklet", "Warranties"),
              QT_TRANSLATE_NOOP("Booklet", "Ostrel - Warranties"),
              { 48, 36, 33 },
              8,
              0,
              2400,
              true,
              false,
              { title("NAME"), pair(QT_TRANSLATE_NOOP("Booklet", "Model: "), "MODEL"), pair(QT_TRANSLATE_NOOP("Booklet", "Phone: "), "TELEPHONE"),
                datePair(QT_TRANSLATE_NOOP("Booklet", "Date Purchased: "), "DATEPURCHASED"),
                RecordLine { K::ExpiryPair, QT_TRANSLATE_NOOP("Booklet", "Warranty Expiry Date: "), "WARRANTYEXPIRES" },
                pair(QT_TRANSLATE_NOOP("Booklet", "Telephone: "), "TELEPHONE"), blank() } },
            { "PrintEmergency",
              "Select * from [Emergency] order by [NAME] COLLATE NOCASE",
              QT_TRANSLATE_NOOP("Booklet", "EMERGENCY"),
              QT_TRANSLATE_NOOP("Booklet", "Ostrel - EMERGENCY"),
              { 48, 58, 33 },
              5,
              0,
              2400,
              false,
              false,
              { title("SERVICE"), pair(QT_TRANSLATE_NOOP("Booklet", "Name: "), "NAME"), pair(QT_TRANSLATE_NOOP("Booklet", "Specialty: "), "SPECIALTY"),
                pair(QT_TRANSLATE_NOOP("Booklet", "Phone: "), "PHONE") } },
            { "PrintBankCards",
              "Select * from [Bankcards] order by [COMPANYNAME] COLLATE NOCASE",
              QT_TRANSLATE_NOOP("Booklet", "Bankcards"),
              QT_TRANSLATE_NOOP("Booklet", "Ostrel - Bank Cards"),
              { 48, 36, 33 },
              6,
              0,
              2400,
              true,
              false,
              { title("COMPANYNAME"), pair(QT_TRANSLATE_NOOP("Booklet", "Card Number: "), "CARDNUMBER"), datePair(QT_TRANSLATE_NOOP("Booklet", "Expiry Date: "), "EXPIRYDATE"),
                pair(QT_TRANSLATE_NOOP("Booklet", "Contact: "), "CONTACT"), blank() } },
            { "PrintFamily",
              "Select * from [Family] order by [NAME] COLLATE NOCASE",
              QT_TRANSLATE_NOOP("Booklet", "Family"),
              QT_TRANSLATE_NOOP("Booklet", "Ostrel - Family"),
              { 48, 36, 33 },
              10,
              0,
              2700,
              true,
              false,
              { title("NAME", 0, true), datePair(QT_TRANSLATE_NOOP("Booklet", "Date of Birth: "), "DOB"),
                pair(QT_TRANSLATE_NOOP("Booklet", "Social Security Number: "), "SOCIALSECURITY"), pair(QT_TRANSLATE_NOOP("Booklet", "Blood Type: "), "BLOODTYPE"),
                pair(QT_TRANSLATE_NOOP("Booklet", "Drivers Licence: "), "DRIVERSLICENCE"), longPair(QT_TRANSLATE_NOOP("Booklet", "Allergies: "), "ALLERGIES"),
                longPair(QT_TRANSLATE_NOOP("Booklet", "Medication: "), "MEDICATION"), longPair(QT_TRANSLATE_NOOP("Booklet", "Immunization: "), "IMMUNIZATIONS") } },
            { "PrintOther",
              "Select * from [Other] order by [NAME] COLLATE NOCASE",
              QT_TRANSLATE_NOOP("Booklet", "Other"),
              QT_TRANSLATE_NOOP("Booklet", "Ostrel - Other"),
              { 48, 36, 33 },
              10,
              0,
              0,
              true,
              false,
              { title("NAME", 50), pair(QT_TRANSLATE_NOOP("Booklet", "Phone: "), "PHONE", 50), longPair(QT_TRANSLATE_NOOP("Booklet", "Address: "), "ADDRESS"),
                longPair(QT_TRANSLATE_NOOP("Booklet", "Address: "), "COMMENTS", 50) } },
        };
        return table;
    }

    void addY(double dy)
    {
        PreviewCurrentY(PreviewGetCurrentY() + dy);
    }

    // Room between a label and its value, and between the record's column and the notes beside it.
    constexpr int ColumnGap = 120;

    // Printing one record of a category: the positions that stay fixed for the section. Every text stays in
    // its column: a value wider than the room to the right edge (or, beside the Addresses notes, to the
    // notes) wraps inside it, a label is cut with "…" at its value, and a line that would reach the page
    // number goes on the next page under the section's heading.
    struct RecordPrinter {
        int x0 = 0;
        int v = 0; // x of the values
        int xn = 0; // Addresses: x of the notes
        int right = 0; // right edge of the text area
        int notesWidth = 38;
        bool besideNotes = false; // the lines beside the Addresses notes end before them
        double under = RoomUnderLine; // room kept below every line for what may close the record
        std::optional<double> notesEnd;
        std::function<void()> turnPage;

        int valueRight() const { return besideNotes ? xn - ColumnGap : right; }

        // Before a line of text: the page is turned when the line would come too near the page number.
        void room()
        {
            if (turnPage && PastFoot(PreviewTextHeight(QStringLiteral("A")), under))
                turnPage();
        }

        void label(int x, const QString& text)
        {
            room();
            PreviewFontBold(true);
            PreviewAlignPrint(x, QStringLiteral("L"), FitText(text, std::max(0, v - ColumnGap / 2 - x)), false);
            PreviewFontBold(false);
        }

        // Lines at x, no wider than to `toX`, each with a line break; an empty text is one empty line.
        void column(int x, int toX, const QString& text, int maxChars = 0)
        {
            const QStringList lines = WrapToWidth(text, std::max(1, toX - x), maxChars);
            if (lines.isEmpty()) {
                PreviewAlignPrint(x, QStringLiteral("L"), QString(), true);
                return;
            }
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (i > 0)
                    room();
                PreviewAlignPrint(x, QStringLiteral("L"), lines[i], true);
            }
        }

        void value(const QString& text) { column(v, valueRight(), text); }

        // A long text: fewer than 5 characters print as an empty line, longer ones wrap (at `width` characters
        // and within the column).
        bool longText(int x, int toX, int width, const QString& text)
        {
            if (text.trimmed().size() < 5) {
                PreviewAlignPrint(x, QStringLiteral("L"), QString(), true);
                return false;
            }
            const QStringList lines = WrapToWidth(text, std::max(1, toX - x), width);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (i > 0)
                    room();
                PreviewAlignPrint(x, QStringLiteral("L"), lines[i], true);
            }
            return true;
        }

        void print(const RecordLine& line, const QString& field, const QString& field2)
        {
            switch (line.kind) {
            case K::Title: {
                room();
                const int x = line.atValue ? v : x0 + line.dx;
                column(x, right, field);
                break;
            }
            case K::Gap:
                addY(line.dx);
                break;
            case K::Pair:
                label(x0 + line.dx, bookletText(line.label));
                value(field);
                break;
            case K::DatePair:
                label(x0 + line.dx, bookletText(line.label));
                value(displayDate(field));
                break;
            case K::ExpiryPair: {
                // Red for a warranty that has run out; an empty or unreadable date prints in black. The colour
                // stays for the rest of the record.
                const QDate expires = readDateText(field);
                PreviewForeColor(expires.isValid() && expires.daysTo(QDate::currentDate()) > 0 ? 255 : 0);
                label(x0 + line.dx, bookletText(line.label));
                value(displayDate(field));
                break;
            }
            case K::LongPair:
                label(x0 + line.dx, bookletText(line.label));
                longText(v, valueRight(), 85, field);
                addY(150);
                break;
            case K::Blank:
                room();
                PreviewAlignPrint(v, QStringLiteral("L"), QString(), true);
                break;
            case K::FaxAndNotes: {
                // The fax shares its line with the notes' label: it is cut at the notes.
                label(x0 + line.dx, bookletText(line.label));
                PreviewAlignPrint(v, QStringLiteral("L"), FitText(field, xn - ColumnGap - v), false);
                PreviewFontBold(true);
                PreviewAlignPrint(xn, QStringLiteral("L"), bookletText(QT_TRANSLATE_NOOP("Booklet", "Other/Notes: ")), true);
                PreviewFontBold(false);
                room(); // the notes start on the line below their label
                const double notesTop = PreviewGetCurrentY();
                const int notesPage = PreviewPageNumber();
                notesEnd.reset();
                if (longText(xn, right, notesWidth, field2))
                    notesEnd = PreviewGetCurrentY();
                PreviewFontSize(BookLayout.BookFontSize);
                // The record's own lines go beside the notes, from their top (or from the top of the page the
                // notes went on to).
                PreviewCurrentY(notesPage == PreviewPageNumber() ? notesTop : BookLayout.HeadingBottom);
                besideNotes = true;
                break;
            }
            case K::NotesEnd:
                // Below whichever is longer, the record or its notes, so the separator never crosses text.
                if (notesEnd)
                    PreviewCurrentY(std::max(*notesEnd, PreviewGetCurrentY()) + 150);
                else
                    addY(150);
                notesEnd.reset();
                besideNotes = false;
                break;
            }
        }
    };

} // namespace

const CategorySection& categorySection(Category category)
{
    return sections()[size_t(category)];
}

QString bookletText(const char* english)
{
    return QCoreApplication::translate("Booklet", english);
}

void PageTitleHeading(const QString& title)
{
    BookLayoutState& b = BookLayout;
    PreviewFontSize(10);
    PreviewFontBold(true);
    PreviewCurrentY(b.TopMargin);
    PreviewAlignPrint(halfWidth(b.PageWidth), QStringLiteral("C"), title, true);
    PreviewFontSize(b.BookFontSize + 1);
    PreviewFontBold(true);
    if (b.WithSettings)
        HeadingBand();
    else
        RuleLine();
}

void SectionHeading(const QString& title)
{
    BookLayoutState& b = BookLayout;
    PreviewCurrentY(b.TopMargin);
    PreviewFontSize(b.BookFontSize + 1);
    PreviewFontBold(true);
    PreviewAlignPrint(halfWidth(b.PageWidth), QStringLiteral("C"), title, true);
    if (b.WithSettings)
        HeadingBand();
    else
        RuleLine();
    addY(50);
    b.HeadingBottom = int(std::nearbyint(PreviewGetCurrentY()));
    PreviewFontSize(b.BookFontSize);
}

void PrintCategory(const CategorySection& s)
{
    if (!PreviewPrinterReady())
        return;
    BookLayoutState& b = BookLayout;
    const int size = bookSizeIndex(b.BookSize);
    if (size >= 0)
        b.SectionLimit = s.limits[size_t(size)];

    BookletDatabase db;
    // The addresses marked "Include in Book" are those whose mark is not 0 (a mark written as -1 counts too),
    // as the Addresses screen lists them.
    QSqlQuery q = db.select(QString::fromLatin1(s.query), {}, QString::fromLatin1(s.generator));
    if (!nextRecord(q, QString::fromLatin1(s.generator)))
        return;

    // Columns of the fields, looked up once.
    std::vector<std::pair<int, int>> columns;
    const QSqlRecord rec = q.record();
    for (const RecordLine& line : s.lines)
        columns.emplace_back(*line.field ? rec.indexOf(QString::fromLatin1(line.field)) : -1,
                             *line.field2 ? rec.indexOf(QString::fromLatin1(line.field2)) : -1);
    const int nameColumn = rec.indexOf(QStringLiteral("NAME"));
    // The table the section reads, for the print profile's rules.
    static const QRegularExpression fromTable(QStringLiteral("from \\[(\\w+)\\]"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QString table = fromTable.match(QString::fromLatin1(s.query)).captured(1);
    const PrintProfile& profile = currentProfile();

    b.LineCount = 0;
    RecordPrinter p;
    p.x0 = b.LeftMargin;
    p.right = b.PageWidth - b.LeftMargin;
    if (b.WithSettings)
        p.under = RoomUnderRecordWithBand;
    int valueColumn
        = s.valueColumn > 0 ? s.valueColumn : int(std::nearbyint(PreviewTextWidth(QStringLiteral("  Work Phone:  "))));
    // The values start after the widest label of the section (bold, as the labels print), so that no label
    // runs into its value; never further than half the text area, where a longer label is cut instead.
    PreviewFontSize(b.BookFontSize);
    PreviewFontBold(true);
    for (const RecordLine& line : s.lines)
        if (*line.label && line.kind != K::FaxAndNotes)
            valueColumn = std::max(
                valueColumn, line.dx + int(std::ceil(PreviewTextWidth(bookletText(line.label)))) + ColumnGap);
    valueColumn = std::min(valueColumn, std::max(0, (p.right - p.x0) / 2));
    p.v = p.x0 + valueColumn;
    p.xn = int(std::nearbyint(0.64 * b.PageWidth));
    static constexpr int notesWidths[3] = { 38, 33, 25 };
    p.notesWidth = notesWidths[size >= 0 ? size : 0];

    const QString title = bookletText(s.title);
    p.turnPage = [&] {
        // The fore colour, size and boldness of the record go on over the page.
        const bool bold = PreviewGetFontBold();
        const qint64 colour = Printer().state.foreColor;
        PageFooter();
        PreviewNewPage();
        SectionHeading(title);
        PreviewCurrentY(b.HeadingBottom);
        b.LineCount = 0;
        PreviewForeColor(colour);
        PreviewFontBold(bold);
    };
    PreviewNewPage();
    AddIndexEntry(bookletText(s.topic), QString::number(PreviewPageNumber()));
    SectionHeading(title);

    QString previousLetter;
    bool first = true;
    do {
        b.LineCount += s.step;
        if (b.LineCount >= b.SectionLimit) {
            PageFooter();
            PreviewNewPage();
            SectionHeading(title);
            PreviewCurrentY(b.HeadingBottom);
            b.LineCount = 0;
        }
        ValidAsOf::record(q);
        PreviewForeColor(0);
        PreviewFontSize(b.BookFontSize);
        PreviewFontBold(true);
        for (size_t i = 0; i < s.lines.size(); ++i) {
            const RecordLine& line = s.lines[i];
            // A field the profile leaves out prints no line; a masked one never reaches the page whole.
            const std::optional<QString> value
                = *line.field ? profile.apply(table, QString::fromLatin1(line.field), fieldText(q, columns[i].first))
                              : std::optional<QString>(QString());
            if (!value)
                continue;
            p.print(line, *value, fieldText(q, columns[i].second));
        }
        ValidAsOf::recordDone();
        addY(20);
        if (b.WithSettings)
            SeparatorBand();
        else
            RuleLine();
        if (s.gapAfterSeparator)
            addY(20);
        if (s.letterIndex) {
            const QString letter = fieldText(q, nameColumn).trimmed().left(1).toUpper();
            if (!letter.isEmpty() && (first || letter != previousLetter))
                AddIndexEntry(QStringLiteral(" - ") + letter, QString::number(PreviewPageNumber()));
            previousLetter = letter;
            first = false;
        }
        b.LineCount += s.stepAfter;
    } while (nextRecord(q, QString::fromLatin1(s.generator)));
    PageFooter();
}

void PrintAddresses()
{
    PrintCategory(categorySection(Category::Addresses));
}
void PrintRestaurants()
{
    PrintCategory(categorySection(Category::Restaurants));
}
void PrintInsurance()
{
    PrintCategory(categorySection(Category::Insurance));
}
void PrintWarranties()
{
    PrintCategory(categorySection(Category::Warranties));
}
void PrintEmergency()
{
    PrintCategory(categorySection(Category::Emergency));
}
void PrintBankCards()
{
    PrintCategory(categorySection(Category::BankCards));
}
void PrintFamily()
{
    PrintCategory(categorySection(Category::Family));
}
void PrintOther()
{
    PrintCategory(categorySection(Category::Other));
}

} // namespace Print
