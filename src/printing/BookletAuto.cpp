// SPDX-License-Identifier: GPL-3.0-or-later
// The Auto section and the calendar page of the booklet.
#include "BookletSections.h"
#include "DateText.h"
#include "ValidAsOf.h"

#include "AutoFields.h"
#include "Globals.h"
#include "PrintProfiles.h"
#include "PrintUnits.h"
#include "Recorder.h"
#include "ReportKit.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QLocale>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

namespace Print {

namespace {

    const QString L = QStringLiteral("L");
    const QString C = QStringLiteral("C");

    // This moves the printing position down by dy twips from where it is now.
    void addY(double dy)
    {
        PreviewCurrentY(PreviewGetCurrentY() + dy);
    }

    // The palette colour is packed as red + 256·green + 65536·blue. For example, red 255, green
    // 128 and blue 0 give 33023.
    int paletteValue(int index)
    {
        const QColor c = PaletteColour(index);
        return c.red() + 256 * c.green() + 65536 * c.blue();
    }

    // A label and the fields of one group of a block, k replacing "#" in the field names.
    struct AutoPair {
        // label is the source text for translation. field is the column name, with "#" standing
        // for the group number.
        const char* label;
        const char* field;
    };

    struct AutoBlock {
        QString title;
        QString groupTitle; // "" for blocks without groups; "%1" is the group number
        int groups;
        std::vector<AutoPair> pairs;
    };

    class AutoPrinter {
    public:
        // Column names are stored in upper case, so value() finds a field whatever case it is
        // written in.
        explicit AutoPrinter(QSqlQuery& query)
            : m_q(query)
        {
            // The row is wide: its columns are looked up once, not for every value.
            const QSqlRecord rec = query.record();
            for (int i = 0; i < rec.count(); ++i)
                m_columns.insert(rec.fieldName(i).toUpper(), i);
        }

        int x0 = 0;
        int x1 = 0;
        // heading() uses this for x1 when it is positive, so every page of the section keeps the
        // same value column.
        int valueX = 0; // where the values start: half the page, or after the widest label

        void heading()
        {
            BookLayoutState& b = BookLayout;
            x0 = b.LeftMargin;
            x1 = valueX > 0 ? valueX : halfWidth(b.PageWidth);
            PreviewCurrentY(b.TopMargin);
            PreviewFontSize(b.BookFontSize + 1);
            PreviewFontBold(true);
            // The section title is centred on half the page width, one point larger than the text
            // and in bold.
            PreviewAlignPrint(halfWidth(b.PageWidth), C, QCoreApplication::translate("Booklet", "Ostrel Auto Information"), true);
            HeadingBand();
            PreviewAlignPrint(x0 + 50, L, QCoreApplication::translate("Booklet", "Service"), false);
            PreviewAlignPrint(x1 + 50, L, QCoreApplication::translate("Booklet", "Name"), true);
            addY(50);
            PreviewFontBold(false);
            SeparatorBand();
            PreviewFontSize(b.BookFontSize);
        }

        void pageCheck()
        {
            BookLayoutState& b = BookLayout;
            PreviewForeColor(0);
            // LineCount counts lines on the page. Reaching SectionLimit closes the page with its
            // footer, starts a new one and restarts the count at 9 for the heading's lines. The
            // colour is reset to 0 on every call.
            if (b.LineCount >= b.SectionLimit) {
                PageFooter();
                PreviewNewPage();
                b.LineCount = 9;
                heading();
            }
        }

        void separator()
        {
            const BookLayoutState& b = BookLayout;
            addY(50);
            PreviewLine(x0 - 50, PreviewGetCurrentY(), QStringLiteral("STEP"), b.PageWidth - 50 - x0 - b.LeftMargin, 0,
                        QStringLiteral("0"), QString());
            // The text resumes 20 twips below the rule, in normal weight.
            addY(20);
            PreviewFontBold(false);
        }

        // Dates print in the one form the booklet gives every date.
        QString value(const QString& field)
        {
            // The first lookup of a field stores its column, or −1 when the row has no such
            // column, together with its date flag. Later rows reuse the stored entry.
            auto known = m_fields.constFind(field);
            if (known == m_fields.cend())
                known = m_fields.insert(field, { m_columns.value(field.toUpper(), -1), isAutoDateField(field) });
            const QString text = fieldText(m_q, known->column);
            return known->date ? displayDate(text) : text;
        }

        // Before a line of text: one that would come too near the page number goes on a new page, under the
        // Auto heading (counted as a page that has its heading, as after a block's own page check).
        void room()
        {
            // The current bold setting is saved and put back after the new page's heading. A label
            // that was bold therefore carries on in bold.
            if (!PastFoot(PreviewTextHeight(QStringLiteral("A"))))
                return;
            BookLayoutState& b = BookLayout;
            const bool bold = PreviewGetFontBold();
            PageFooter();
            PreviewNewPage();
            b.LineCount = 9;
            heading();
            PreviewFontBold(bold);
        }

        // A label (cut with "…" at the values) and its value, wrapped between the values' column and the
        // right edge.
        void pairLine(const QString& label, const QString& field, bool boldLabel = false)
        {
            const BookLayoutState& b = BookLayout;
            // A field the print profile leaves out prints no line; a masked one prints masked.
            const std::optional<QString> shown = currentProfile().apply(QStringLiteral("Auto"), field, value(field));
            if (!shown)
                return;
            room();
            PreviewFontBold(boldLabel);
            // The label is cut so that it ends 60 twips before the value column.
            PreviewAlignPrint(x0, L, FitText(bookletText(label.toUtf8().constData()), x1 - x0 - 60), false);
            PreviewFontBold(false);
            // Values wrap in the space from x1 to the right margin, with a floor of 1 twip when
            // that space is nil.
            const QStringList lines = WrapToWidth(*shown, std::max(1, b.PageWidth - b.LeftMargin - x1));
            // An empty value still ends the label's row, so the next pair starts on a line of its
            // own.
            if (lines.isEmpty())
                PreviewAlignPrint(x1, L, QString(), true);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                // The first line was covered by the room() before the label. Each continuation
                // line checks again, so a long value can move onto a new page.
                if (i > 0)
                    room();
                PreviewAlignPrint(x1, L, lines[i], true);
            }
        }

        void blockTitle(const QString& title, bool repairShop, bool lowered)
        {
            BookLayoutState& b = BookLayout;
            b.RecordTop = int(std::nearbyint(PreviewGetCurrentY()));
            // The coloured band is 0.35 of the page wide and 210 twips high. It sits 10 twips
            // below the record's top, or 20 for the repair shop.
            PreviewLine(x0 - 50, b.RecordTop + (repairShop ? 20 : 10), QStringLiteral("STEP"), 0.35 * b.PageWidth, 210,
                        qint64(b.HeadingColour), QStringLiteral("BF"));
            PreviewCurrentY(lowered ? b.RecordTop + 20 : b.RecordTop);
            PreviewForeColor(paletteValue(b.HeadingFontColour));
            PreviewFontBold(true);
            room();
            // The title is compared to its untranslated source text, which is what PrintAuto
            // passes in. MOTOR VEHICLES is indented 500 twips.
            const int xt = title == QLatin1String("MOTOR VEHICLES") ? x0 + 500 : x0;
            PreviewAlignPrint(xt, L, bookletText(title.toUtf8().constData()), true);
            PreviewForeColor(0);
            separator();
        }

        void group(const QString& groupTitle, const std::vector<AutoPair>& pairs, int k)
        {
            room();
            PreviewFontBold(true);
            PreviewAlignPrint(x0, L, groupTitle, true); // already in the user's language
            PreviewFontBold(false);
            for (const AutoPair& p : pairs)
                pairLine(QString::fromLatin1(p.label),
                         QString::fromLatin1(p.field).replace(QLatin1Char('#'), QString::number(k)));
        }

    private:
        QSqlQuery& m_q;
        QHash<QString, int> m_columns;
        // Each field's column and whether it holds a date, looked up once for the whole section.
        struct Field {
            int column;
            bool date;
        };
        QHash<QString, Field> m_fields;
    };

    int limitFor(const QString& size, std::array<int, 3> limits, int current)
    {
        // The limit is picked from the three values by bookSizeIndex. A negative index, meaning an
        // unknown size, keeps the current limit.
        const int i = bookSizeIndex(size);
        return i >= 0 ? limits[size_t(i)] : current;
    }

} // namespace

QString tyreWord()
{
    // A short date format that begins with a lower-case "d", which is day first, chooses "TYRES",
    // and any other format chooses "TIRES". QT_TRANSLATE_NOOP only marks the text for translation,
    // so the untranslated word is returned.
    return Ostrel::ShortDateFormat.startsWith(QLatin1Char('d'), Qt::CaseSensitive) ? QStringLiteral(QT_TRANSLATE_NOOP("Booklet", "TYRES"))
                                                                                   : QStringLiteral(QT_TRANSLATE_NOOP("Booklet", "TIRES"));
}

void PrintAuto()
{
    BookLayoutState& b = BookLayout;
    b.LineCount = 0;
    BookletDatabase db;
    const QString procedure = QStringLiteral("PrintAuto");
    // Every column of every AUTO row is read. Each row prints the full set of blocks below.
    QSqlQuery q = db.select(QStringLiteral("SELECT * FROM [AUTO]"), {}, procedure);
    AutoPrinter p(q);
    p.x0 = b.LeftMargin;
    p.x1 = halfWidth(b.PageWidth);

    const QString tyres = tyreWord();
    const std::vector<AutoPair> vehicles { { QT_TRANSLATE_NOOP("Booklet", "Year"), "AUTO#_YEAR" },
                                           { QT_TRANSLATE_NOOP("Booklet", "Make"), "AUTO#_MAKE" },
                                           { QT_TRANSLATE_NOOP("Booklet", "Model"), "AUTO#_MODEL" },
                                           { QT_TRANSLATE_NOOP("Booklet", "Vehicle Identification Number"), "AUTO#_VEHICLEIDNUM" },
                                           { QT_TRANSLATE_NOOP("Booklet", "Vehicle Plate Number"), "AUTO#_PLATENUM" },
                                           { QT_TRANSLATE_NOOP("Booklet", "Warranty Expiry Date"), "AUTO#_WARRANTYEXPIRES" } };
    const std::vector<AutoPair> tyreSets { { QT_TRANSLATE_NOOP("Booklet", "Brand"), "TYRES#_BRAND" },
                                           { QT_TRANSLATE_NOOP("Booklet", "Where Purchased"), "TYRES#_WHEREPURCHASED" },
                                           { QT_TRANSLATE_NOOP("Booklet", "Phone"), "TYRES#_PHONE" },
                                           { QT_TRANSLATE_NOOP("Booklet", "Date Purchased"), "TYRES#_DATEPURCHASED" },
                                           { QT_TRANSLATE_NOOP("Booklet", "Warranty Expiry Date"), "TYRES#_WARRANTYEXPIRES" } };
    const std::vector<AutoPair> oil { { QT_TRANSLATE_NOOP("Booklet", "YEAR/MAKE/MODEL"), "OIL#_YEARMAKEMODEL" },
                                      { QT_TRANSLATE_NOOP("Booklet", "OIL CHANGE DATE"), "OIL#_DATE" },
                                      { QT_TRANSLATE_NOOP("Booklet", "SERVICED BY"), "OIL#_SERVICEDBY" },
                                      { QT_TRANSLATE_NOOP("Booklet", "OIL TYPE"), "OIL#_OILTYPE" } };
    const std::vector<AutoPair> repairs { { QT_TRANSLATE_NOOP("Booklet", "Type of Repair"), "REPAIRS#_TYPEOFREPAIR" },
                                          { QT_TRANSLATE_NOOP("Booklet", "Date of Repair"), "REPAIRS#_DATE" },
                                          { QT_TRANSLATE_NOOP("Booklet", "Serviced By"), "REPAIRS#_SERVICEDBY" },
                                          { QT_TRANSLATE_NOOP("Booklet", "Warranty Expiry Date"), "REPAIRS#_WARRANTYEXPIRES" } };

    // The values start at half the page, or further right when a label is wider than the room before it;
    // never past two thirds of the text area (a longer label is cut there instead).
    {
        // Labels are measured in bold at the booklet size. The measurement includes three labels
        // printed outside the groups.
        PreviewFontSize(b.BookFontSize);
        PreviewFontBold(true);
        double widest = 0;
        for (const char* label : { "Membership Expiry Date", "Drivers Licence Number", "SERVICE MANAGER" })
            widest = std::max(widest, PreviewTextWidth(bookletText(label)));
        for (const auto* pairs : { &vehicles, &tyreSets, &oil, &repairs })
            for (const AutoPair& pair : *pairs)
                widest = std::max(widest, PreviewTextWidth(bookletText(pair.label)));
        PreviewFontBold(false);
        const int textWidth = b.PageWidth - 2 * b.LeftMargin;
        // On Letter with a 1134-twip margin, textWidth is 9972 and the cap is 1134 + 6648 = 7782.
        // A 4000-twip widest label asks for 5254. halfWidth is the floor.
        p.valueX
            = std::max(halfWidth(b.PageWidth), std::min(p.x0 + int(std::ceil(widest)) + 120, p.x0 + 2 * textWidth / 3));
        p.x1 = p.valueX;
    }
    PreviewNewPage();
    b.LineCount = 0;
    // The index entry records the page that the Auto heading starts on.
    AddIndexEntry(QCoreApplication::translate("Booklet", "Auto"), QString::number(PreviewPageNumber()));
    p.heading();
    while (nextRecord(q, procedure)) {
        b.SectionLimit = limitFor(b.BookSize, { 48, 36, 42 }, b.SectionLimit);
        // The record's six lines are counted first, so pageCheck can move the whole block to a new
        // page.
        b.LineCount += 6;
        p.pageCheck();
        ValidAsOf::record(q);
        p.pairLine(QStringLiteral(QT_TRANSLATE_NOOP("Booklet", "Name")), QStringLiteral("NAME"));
        p.pairLine(QStringLiteral(QT_TRANSLATE_NOOP("Booklet", "Phone")), QStringLiteral("PHONE"));
        p.pairLine(QStringLiteral(QT_TRANSLATE_NOOP("Booklet", "Membership Number")), QStringLiteral("MEMBERSHIPNUM"));
        p.pairLine(QStringLiteral(QT_TRANSLATE_NOOP("Booklet", "Membership Expiry Date")), QStringLiteral("EXPIRATIONDATE"));
        p.pairLine(QStringLiteral(QT_TRANSLATE_NOOP("Booklet", "Drivers Licence Number")), QStringLiteral("DRIVERSLICENCE"));
        p.separator();

        // Motor vehicles: every block begins a page of its own.
        b.LineCount = 50;
        p.pageCheck();
        p.blockTitle(QStringLiteral(QT_TRANSLATE_NOOP("Booklet", "MOTOR VEHICLES")), false, false);
        for (int k = 1; k <= 5; ++k) {
            p.group(QCoreApplication::translate("Booklet", "AUTOMOBILE #%1").arg(k), vehicles, k);
            p.separator();
        }

        // For the tyre block, the third size's limit is 38 rather than 42.
        b.SectionLimit = limitFor(b.BookSize, { 48, 36, 38 }, b.SectionLimit);
        b.LineCount = 50;
        p.pageCheck();
        p.blockTitle(tyres, false, false);
        addY(20);
        for (int k = 1; k <= 5; ++k) {
            p.group(QCoreApplication::translate("Booklet", "%1 #%2").arg(bookletText(tyres.toUtf8().constData())).arg(k), tyreSets, k);
            p.separator();
        }

        b.LineCount = 50;
        p.pageCheck();
        p.blockTitle(QStringLiteral(QT_TRANSLATE_NOOP("Booklet", "REPAIR SHOP")), true, true);
        p.pairLine(QStringLiteral(QT_TRANSLATE_NOOP("Booklet", "DEALER")), QStringLiteral("REPAIR_DEALER"), true);
        p.pairLine(QStringLiteral(QT_TRANSLATE_NOOP("Booklet", "PHONE")), QStringLiteral("REPAIR_PHONE"));
        p.pairLine(QStringLiteral(QT_TRANSLATE_NOOP("Booklet", "SERVICE MANAGER")), QStringLiteral("REPAIR_SERVICEMANAGER"));
        p.separator();

        b.SectionLimit = limitFor(b.BookSize, { 48, 36, 42 }, b.SectionLimit);
        b.LineCount = 50;
        p.pageCheck();
        p.blockTitle(QStringLiteral(QT_TRANSLATE_NOOP("Booklet", "OIL CHANGES")), false, false);
        for (int k = 1; k <= 8; ++k) {
            // Only before the eighth oil group are five lines added and the page checked, so that
            // group can start a new page.
            if (k == 8) {
                b.LineCount += 5;
                p.pageCheck();
            }
            p.group(QCoreApplication::translate("Booklet", "VEHICLE #%1").arg(k), oil, k);
            p.separator();
        }

        b.SectionLimit = limitFor(b.BookSize, { 48, 36, 42 }, b.SectionLimit);
        b.LineCount = 50;
        p.pageCheck();
        p.blockTitle(QStringLiteral(QT_TRANSLATE_NOOP("Booklet", "REPAIRS")), false, true);
        for (int k = 1; k <= 8; ++k) {
            // From the third repair group on, every group adds five lines and checks the page
            // first.
            if (k >= 3) {
                b.LineCount += 5;
                p.pageCheck();
            }
            p.group(QCoreApplication::translate("Booklet", "REPAIRS #%1").arg(k), repairs, k);
            p.separator();
        }
    }
    // The last page of the section gets its footer here. The pages before it got theirs in
    // pageCheck or room.
    PageFooter();
    ValidAsOf::recordDone();
}

void PrintCalendarPage()
{
    BookLayoutState& b = BookLayout;
    PreviewNewPage();
    AddIndexEntry(QCoreApplication::translate("Booklet", "Calendar"), QString::number(PreviewPageNumber()));
    // The calendar is always for the current year.
    const int year = QDate::currentDate().year();

    PageTitleHeading(QCoreApplication::translate("Booklet", "Calendar"));
    b.HeadingBottom = int(std::nearbyint(PreviewGetCurrentY()));
    PreviewFontSize(25);
    PreviewAlignPrint(halfWidth(b.PageWidth), C, QLatin1Char(' ') + QString::number(year), true);
    PreviewFontSize(10);
    addY(20);
    PreviewFontBold(false);
    addY(100);
    addY(100);

    // This is the left edge of the first month column. On Letter it is 6120 − 3600 + 400 = 2920.
    const int base = int(std::nearbyint(b.PageWidth / 2.0 - 3600 + 400));
    const QLocale locale;
    int x[9] = {}; // x[1] to x[8]
    int offset = 0;
    for (int m = 1; m <= 12; ++m) {
        // The grid has six weeks of seven days in cells 1 to 42. Cell 0 is not used.
        QString cells[43];
        // Months 1, 4, 7 and 10 begin a new row of three months.
        const bool rowStart = m % 3 == 1;
        if (rowStart) {
            PreviewAlignPrint(x[8], C, QString(), true);
            b.ColumnTop = int(std::nearbyint(PreviewGetCurrentY()));
            // Each of the eight columns is 270 twips after the one before. In the first month,
            // x[1] to x[8] are base+200 to base+2090. The next month carries on, with x[1] at
            // base+2360 and, for the third month, x[8] at base+6410.
            offset = 200;
            x[1] = base + 200;
            for (int k = 2; k <= 8; ++k) {
                offset += 270;
                x[k] = base + offset;
            }
            PreviewAlignPrint(x[8] + b.LeftMargin, C, QString(), true);
        } else {
            for (int k = 1; k <= 8; ++k) {
                offset += 270;
                x[k] = base + offset;
            }
        }
        const QDate first(year, m, 1);
        const int days = first.daysInMonth();
        // Qt gives Monday 1 to Sunday 7. For a month starting on a Wednesday (3), start is 4, so
        // day 1 goes in cell 4 and day 5 in cell 8.
        const int start = first.dayOfWeek() % 7 + 1; // Sunday 1 to Saturday 7
        for (int d = 1; d <= days; ++d)
            cells[start + d - 1] = QString::number(d);

        PreviewFontSize(b.BookFontSize);
        // All three months of a row are placed from the same ColumnTop, so they sit side by side.
        PreviewCurrentY(b.ColumnTop + 150);
        b.RecordTop = b.ColumnTop + 300;
        // The band behind the month name is drawn only when settings are in use.
        if (b.WithSettings)
            PreviewLine(x[1] - 80, b.RecordTop, QStringLiteral("STEP"), 1800, 200, qint64(b.HeadingColour),
                        QStringLiteral("BF"));
        PreviewCurrentY(b.RecordTop);
        PreviewForeColor(paletteValue(b.HeadingFontColour));
        PreviewFontBold(true);
        PreviewFontSize(b.BookFontSize);
        PreviewAlignPrint(x[4], C, locale.monthName(m, QLocale::LongFormat) + QLatin1Char(' ') + QString::number(year),
                          true);
        PreviewForeColor(0);
        addY(25);
        for (int k = 0; k < 7; ++k)
            PreviewAlignPrint(x[k + 1], L, DateText::weekdayName(k == 0 ? 7 : k, QLocale::NarrowFormat), k == 6); // Sunday first
        PreviewFontSize(b.BookFontSize - 1);
        PreviewFontBold(false);
        // The first week is printed cell by cell, with the empty cells included, and the line is
        // left open.
        for (int c = 1; c <= 7; ++c)
            PreviewAlignPrint(x[c], L, cells[c], false);
        // From cell 8 on, empty cells are skipped. A cell in the Sunday column, such as cell 15
        // where 14 % 7 + 1 = 1, first ends the previous week's line.
        for (int c = 8; c <= 42; ++c) {
            if (cells[c].isEmpty())
                continue;
            const int weekday = (c - 1) % 7 + 1;
            if (weekday == 1)
                PreviewAlignPrint(0, L, QString(), true);
            PreviewAlignPrint(x[weekday], L, cells[c], false);
        }
        if (m == 6)
            PreviewAlignPrint(x[8], L, QString(), true);
    }
    PreviewFontSize(7);
    PreviewForeColor(paletteValue(8));
    // 1000 twips above the foot of the printable area: measured from the paper's foot, the line would
    // fall below the printable area and push the page number onto a page of its own.
    PreviewCurrentY(std::min<double>(b.PageHeight, PreviewScaleHeight()) - 1000);
    // The printed-on line is set in 7 points in palette colour 8, with the date in ISO form. The
    // colour goes back to 0 before the page footer.
    PreviewAlignPrint(
        200, L, QCoreApplication::translate("Booklet", "Ostrel Booklet - printed %1").arg(QDate::currentDate().toString(Qt::ISODate)), true);
    PreviewForeColor(0);
    PageFooter();
}

} // namespace Print
