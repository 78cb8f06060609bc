// SPDX-License-Identifier: GPL-3.0-or-later
// The booklet's two ruled tables: the services directory and the dates by month.
#include "BookletSections.h"
#include "ValidAsOf.h"

#include "Recorder.h"
#include "ReportKit.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QSqlRecord>
#include <cmath>

namespace Print {

namespace {

    // Alignment codes for PreviewAlignPrint: left-aligned and centred text.
    const QString L = QStringLiteral("L");
    const QString C = QStringLiteral("C");

    // Picks which heading and which frame the shared Table draws.
    enum class TableMode { Dates = 1, Services = 2 };

    void addY(double dy)
    {
        PreviewCurrentY(PreviewGetCurrentY() + dy);
    }

    int yNow()
    {
        // Rounds the current Y to whole twips, so the tops and bottoms the table stores are exact
        // integers.
        return int(std::nearbyint(PreviewGetCurrentY()));
    }

    // Draws from (x, y) by the offsets dx, dy; the frame calls it with dx 0 for vertical rules.
    void StepLine(double x, double y, double dx, double dy)
    {
        PreviewLine(x, y, QStringLiteral("STEP"), dx, dy, QStringLiteral("0"), QString());
    }

    // The state of the running table section.
    struct Table {
        // Services or Dates; it selects which branch heading() and frame() take.
        TableMode mode = TableMode::Services;
        // Left edges of the three columns; the inner rules of the frame and each cell's right
        // limit are measured from them.
        int x[3] = {};
        // Y where the first row of a page starts; heading() sets it and pageCheck() returns there
        // after a page break.
        int tableTop = 0;
        // Y just below the dates title; the frame's outer sides start from it in Dates mode.
        int monthTop = 0;
        // Month 1..12 whose name the Dates heading prints.
        int month = 1;

        // A rule across the page between the margins at the current Y; Dates mode draws it instead
        // of a band when WithSettings is off.
        void thinLine() const
        {
            const BookLayoutState& b = BookLayout;
            PreviewLine(b.LeftMargin, PreviewGetCurrentY(), QStringLiteral("STEP"), b.PageWidth - 2 * b.LeftMargin, 0,
                        QStringLiteral("0"), QString());
        }

        // Draws the title and column labels in bold, one point above the book size, starting at
        // TopMargin. It ends by storing tableTop and going back to BookFontSize, so rows print at
        // body size.
        void heading()
        {
            BookLayoutState& b = BookLayout;
            if (mode == TableMode::Services) {
                PreviewCurrentY(b.TopMargin);
                PreviewFontSize(b.BookFontSize + 1);
                PreviewFontBold(true);
                PreviewAlignPrint(halfWidth(b.PageWidth), C, QCoreApplication::translate("Booklet", "Ostrel Services"), true);
                HeadingBand();
                PreviewAlignPrint(x[0] + 50, L, QCoreApplication::translate("Booklet", "Service"), false);
                PreviewAlignPrint(x[1] + 50, L, QCoreApplication::translate("Booklet", "Name"), false);
                PreviewAlignPrint(x[2] + 50, L, QCoreApplication::translate("Booklet", "Phone"), true);
                addY(50);
                PreviewFontBold(false);
                SeparatorBand();
            } else {
                PreviewFontSize(b.BookFontSize + 1);
                PreviewFontBold(true);
                PreviewCurrentY(b.TopMargin);
                PreviewAlignPrint(halfWidth(b.PageWidth), C, QCoreApplication::translate("Booklet", "Dates by Month"), true);
                // Taken before the band or line, so the frame's outer sides can start at the
                // title's foot.
                monthTop = yNow();
                if (b.WithSettings)
                    HeadingBand();
                else
                    thinLine();
                addY(50);
                PreviewAlignPrint(halfWidth(b.PageWidth), C, QLocale().monthName(month, QLocale::LongFormat), true);
                if (b.WithSettings) {
                    HeadingBand();
                } else {
                    thinLine();
                    // Without settings, the inner column rules of the frame start at this second
                    // thin line.
                    b.ColumnTop = yNow();
                }
                addY(50);
                PreviewAlignPrint(x[0] + 50, L, QCoreApplication::translate("Booklet", "Date"), false);
                PreviewAlignPrint(x[1] + 50, L, QCoreApplication::translate("Booklet", "Name"), false);
                PreviewAlignPrint(x[2] + 50, L, QCoreApplication::translate("Booklet", "Occasion"), true);
                PreviewFontBold(false);
                if (b.WithSettings)
                    SeparatorBand();
                else
                    RuleLine();
                addY(50);
            }
            tableTop = yNow();
            PreviewFontSize(b.BookFontSize);
        }

        // Closes a page. It drops the vertical rules from their tops to BoxBottom, the Y of the
        // last row's rule. It then draws the bottom rule from x[0] to the right margin and prints
        // the footer.
        void frame()
        {
            const BookLayoutState& b = BookLayout;
            const int B = b.BoxBottom;
            const int R = b.PageWidth - b.LeftMargin;
            if (mode == TableMode::Services) {
                StepLine(x[0], b.BandTop, 0, B - b.BandTop);
                StepLine(R, b.ColumnTop, 0, B - b.ColumnTop);
                // Inner rules start at the band's bottom, so they do not cross the title band.
                StepLine(x[1], b.BandBottom, 0, B - b.BandBottom);
                // The third column's rule sits 50 twips left of x[2], and cellRight() keeps text
                // clear of it.
                StepLine(x[2] - 50, b.BandBottom, 0, B - b.BandBottom);
            } else {
                // With settings, the outer sides start 50 twips below monthTop.
                const int t = b.WithSettings ? monthTop + 50 : monthTop;
                StepLine(x[0], t, 0, B - t);
                StepLine(R, t, 0, B - t);
                StepLine(x[1], b.ColumnTop, 0, B - b.ColumnTop);
                StepLine(x[2] - 50, b.ColumnTop, 0, B - b.ColumnTop);
            }
            PreviewLine(x[0], B, QStringLiteral("STEP"), b.PageWidth - x[0] - b.LeftMargin, 0, QStringLiteral("0"),
                        QString());
            PageFooter();
            PreviewFontSize(b.BookFontSize);
        }

        // Whether one more row fits above the page number (a row is a line of text and its rule).
        static bool rowFits() { return !PastFoot(PreviewTextHeight(QStringLiteral("A")) + 50); }

        // A page holds LinesPerPage rows, or fewer when the rows would reach the page number first.
        void pageCheck()
        {
            BookLayoutState& b = BookLayout;
            // The LineCount > 0 test lets the first row of a page print even when rowFits() fails.
            // A page never ends empty, and the row loop cannot keep opening new pages.
            if (b.LineCount >= b.LinesPerPage || (b.LineCount > 0 && !rowFits())) {
                frame();
                PreviewNewPage();
                heading();
                // Rows resume at the stored tableTop of the fresh heading.
                PreviewCurrentY(tableTop);
                b.LineCount = 0;
            }
        }

        // The right edge of the text of column i: the next column's rule (or the frame), less a little air.
        int cellRight(int i) const
        {
            const BookLayoutState& b = BookLayout;
            // For example, column 0's text stops 60 twips before x[1], and column 1's stops 110
            // twips before x[2] (its rule at x[2] − 50, less 60).
            const int rule = i == 0 ? x[1] : i == 1 ? x[2] - 50 : b.PageWidth - b.LeftMargin;
            return rule - 60;
        }

        // A row must stay one line: a text wider than its cell is cut with "…".
        void cell(int i, int at, const QString& text, bool lineBreak) const
        {
            PreviewAlignPrint(at, L, FitText(text, cellRight(i) - at), lineBreak);
        }

        void endRow()
        {
            BookLayoutState& b = BookLayout;
            // Counts the row and rules it off. BoxBottom follows that rule, so frame() ends the
            // verticals at the last row.
            b.LineCount += 1;
            RuleLine();
            b.BoxBottom = yNow();
        }

        // Pads the page with empty ruled rows until it holds LinesPerPage or the foot is reached,
        // so a short last page is ruled to full depth.
        void fillPage()
        {
            BookLayoutState& b = BookLayout;
            while (b.LineCount < b.LinesPerPage && rowFits()) {
                PreviewAlignPrint(x[0], L, QString(), true);
                endRow();
            }
        }
    };

    // The rounded share of a width. For example, 0.53 of 12000 is 6360.
    int pct(double fraction, int width)
    {
        return int(std::nearbyint(fraction * width));
    }

} // namespace

int tableRowsPerPage(bool services, const QString& pageSize, double fontSize, int current)
{
    // Indexed by [services][page size index][0 for font size 8, 1 for above 8]. For example,
    // services on size index 1 at 10 points gives 36 rows. Sizes below 8 or an unknown page size
    // leave `current` unchanged.
    static constexpr int rows[2][3][2] = {
        { { 41, 35 }, { 43, 37 }, { 35, 24 } }, // dates: size 8, above 8
        { { 43, 40 }, { 40, 36 }, { 35, 24 } }, // services
    };
    const int i = bookSizeIndex(pageSize);
    if (i < 0)
        return current;
    if (fontSize == 8)
        current = rows[services ? 1 : 0][i][0];
    if (fontSize > 8)
        current = rows[services ? 1 : 0][i][1];
    return current;
}

void PrintServicesSection()
{
    BookLayoutState& b = BookLayout;
    // Set before any row, because pageCheck() and fillPage() compare LineCount against it.
    b.LinesPerPage = tableRowsPerPage(true, b.BookSize, b.BookFontSize, b.LinesPerPage);
    Table t;
    t.mode = TableMode::Services;
    t.x[0] = b.LeftMargin;
    // Services columns are offset by the left margin. With width 12000 and margin 1000, x[1] is
    // 5360 and x[2] is 8840.
    t.x[1] = pct(0.53, b.PageWidth) - b.LeftMargin;
    t.x[2] = pct(0.82, b.PageWidth) - b.LeftMargin;

    BookletDatabase db;
    const QString procedure = QStringLiteral("PrintServicesSection");
    // SELECT * returns every column, so the three used are found by name below.
    QSqlQuery q
        = db.select(QStringLiteral("SELECT * FROM [SERVICES] ORDER BY [SERVICE] COLLATE NOCASE, [NAME] COLLATE NOCASE"),
                    {}, procedure);
    // The section always starts on a new page, and the index points at that page.
    PreviewNewPage();
    AddIndexEntry(QCoreApplication::translate("Booklet", "Ostrel Services"), QString::number(PreviewPageNumber()));
    b.LineCount = 0;
    t.heading();
    // With no rows, the frame still closes at the heading's foot.
    b.BoxBottom = t.tableTop;
    const QSqlRecord rec = q.record();
    const int service = rec.indexOf(QStringLiteral("SERVICE"));
    const int name = rec.indexOf(QStringLiteral("NAME"));
    const int phone = rec.indexOf(QStringLiteral("PHONE"));
    while (nextRecord(q, procedure)) {
        // Checked before each row is printed, so a page break happens only when a row is waiting.
        t.pageCheck();
        ValidAsOf::record(q);
        // Only the service text is indented 50 twips from its column edge.
        t.cell(0, t.x[0] + 50, fieldText(q, service), false);
        t.cell(1, t.x[1], fieldText(q, name), false);
        t.cell(2, t.x[2], fieldText(q, phone), true);
        ValidAsOf::recordDone();
        t.endRow();
    }
    t.fillPage();
    // Closes the last page; earlier pages are closed inside pageCheck().
    t.frame();
}

void PrintDatesSection()
{
    BookLayoutState& b = BookLayout;
    b.LinesPerPage = tableRowsPerPage(false, b.BookSize, b.BookFontSize, b.LinesPerPage);
    Table t;
    t.mode = TableMode::Dates;
    t.x[0] = b.LeftMargin;
    // Dates columns sit at 30% and 60% of the page width, not offset by the margin as in the
    // services table.
    t.x[1] = pct(0.30, b.PageWidth);
    t.x[2] = pct(0.60, b.PageWidth);

    BookletDatabase db;
    const QString procedure = QStringLiteral("PrintDatesSection");
    PreviewNewPage();
    // The section's own index entry has no page number; each month adds an indented entry with its
    // page below.
    AddIndexEntry(QCoreApplication::translate("Booklet", "Dates by Month"), QString());
    for (int month = 1; month <= 12; ++month) {
        b.LineCount = 0;
        // One query per month, binding the month number and ordering by day of month, then name.
        QSqlQuery q = db.select(
            QStringLiteral("SELECT * FROM [DATES] WHERE MONTH([DATE]) = ? ORDER BY DAY([DATE]), [NAME] COLLATE NOCASE"),
            { month }, procedure);
        // Every month after the first closes the previous month's last page and starts on a page
        // of its own. January uses the page opened above.
        if (month > 1) {
            t.frame();
            PreviewNewPage();
        }
        t.month = month;
        t.heading();
        b.BoxBottom = t.tableTop;
        AddIndexEntry(QStringLiteral(" - ") + QLocale().monthName(month, QLocale::LongFormat),
                      QString::number(PreviewPageNumber()));
        const QSqlRecord rec = q.record();
        const int date = rec.indexOf(QStringLiteral("DATE"));
        const int name = rec.indexOf(QStringLiteral("NAME"));
        const int occasion = rec.indexOf(QStringLiteral("OCCASION"));
        while (nextRecord(q, procedure)) {
            t.pageCheck();
            ValidAsOf::record(q);
            PreviewFontSize(b.BookFontSize);
            t.cell(0, t.x[0] + 50, displayDate(fieldText(q, date)), false);
            t.cell(1, t.x[1] + 50, fieldText(q, name), false);
            t.cell(2, t.x[2] + 50, fieldText(q, occasion), true);
            ValidAsOf::recordDone();
            t.endRow();
        }
        // Each month's last page is padded. LineCount is reset for the next month at the top of
        // the loop.
        t.fillPage();
    }
    // Only December's last page is framed here.
    t.frame();
}

} // namespace Print
