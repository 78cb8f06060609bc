// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatesByMonthReport.h"

#include "Database.h"
#include "DateText.h"
#include "DatesByMonth.h"
#include "Globals.h"
#include "Prompt.h"
#include "Recorder.h"
#include "ReportKit.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace DatesByMonth {

namespace {

    using namespace Print;

    int nearest(double v)
    {
        // Rounds halves away from zero.
        return int(std::lround(v));
    }

    void addY(double dy)
    {
        PreviewCurrentY(PreviewGetCurrentY() + dy);
    }

    // The report's margin on every side of the printable area.
    constexpr int Margin = 567;

    struct Table {
        int left = 0; // the table's left edge (the margin)
        int W = 0; // its width
        // Left edges of the DATE, NAME and OCCASION text.
        int x0 = 0, x1 = 0, x2 = 0;
        double T = 0; // top of the table on this page
        double Y = 0; // bottom of the last row
        QString title;

        // A rule across the whole table width at the current Y.
        void rule() const
        {
            PreviewLine(left, PreviewGetCurrentY(), QStringLiteral("STEP"), W, 0, QStringLiteral("0"));
        }
    };

    // Prints the title, then the rule that tops the frame. T and Y are reset to it, so a page's
    // column rules cover only that page. The labels follow, with a rule beneath them.
    void pageHeading(Table& t)
    {
        PreviewCurrentY(Margin);
        PreviewFontSize(10);
        PreviewFontBold(true);
        PreviewAlignPrint(t.left + t.W / 2, QStringLiteral("C"), t.title, true);
        addY(20);
        t.rule();
        t.T = PreviewGetCurrentY();
        t.Y = t.T;
        addY(20);
        PreviewAlignPrint(t.x0, QStringLiteral("L"), QStringLiteral("DATE"), false);
        PreviewAlignPrint(t.x1, QStringLiteral("L"), QStringLiteral("NAME"), false);
        PreviewAlignPrint(t.x2, QStringLiteral("L"), QStringLiteral("OCCASION"), true);
        PreviewFontBold(false);
        t.rule();
        addY(0.5);
        // The rows and the count line keep the heading's size 10.
    }

    // A row stays one line: a text wider than its column is cut with "…" before the column's rule.
    void cell(int x, int ruleX, const QString& text, bool lineBreak)
    {
        // Text stops 60 twips before the column's rule, which itself lies 70 twips before the next
        // column's text.
        PreviewAlignPrint(x, QStringLiteral("L"), FitText(text, ruleX - 60 - x), lineBreak);
    }

    void columnRules(const Table& t)
    {
        // Current X and Y are saved and put back, so the caller continues where it was.
        const double x = PreviewGetCurrentX();
        const double y = PreviewGetCurrentY();
        // All four reach the last row's rule.
        PreviewLine(t.left, t.T, QString(), t.left, t.Y, QStringLiteral("0"));
        // The right side sits 10 twips inside the table's width, and the inner rules sit 70 twips
        // left of x1 and x2.
        PreviewLine(t.left + t.W - 10, t.T, QString(), t.left + t.W - 10, t.Y, QStringLiteral("0"));
        PreviewLine(t.x1 - 70, t.T, QString(), t.x1 - 70, t.Y, QStringLiteral("0"));
        PreviewLine(t.x2 - 70, t.T, QString(), t.x2 - 70, t.Y, QStringLiteral("0"));
        PreviewCurrentX(x);
        PreviewCurrentY(y);
    }

    QString shownDate(const QVariant& v)
    {
        if (v.isNull())
            return QString();
        const QString text = v.toString();
        // Only the first 10 characters are read as an ISO date, so a value with a time part still
        // formats. Text that is not a date is shown unchanged, and null is shown empty.
        const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
        return d.isValid() ? DateText::format(d, Ostrel::DateDisplayFormat) : text;
    }

} // namespace

ReportResult printRecords(const QString& dataPath, int month, const QString& monthLabel)
{
    ReportResult result;
    // Returns before the database is opened when no printer is ready.
    if (!PreviewPrinterReady())
        return result;

    DbConnection conn(dataPath, DbConnection::ReadOnly);
    // The query gets a default database when the connection failed; ok then carries that failure
    // past prepare and exec.
    QSqlQuery q(conn.isOpen() ? conn.db() : QSqlDatabase());
    bool ok = conn.isOpen();
    if (ok) {
        q.setForwardOnly(true);
        ok = q.prepare(QStringLiteral("SELECT [DATE],[NAME],[OCCASION] FROM [DATES] WHERE %1 ORDER BY %2")
                           .arg(MonthWhere, MonthOrder));
        q.addBindValue(month);
        ok = ok && q.exec();
    }
    if (!ok) {
        // The error text comes from the query when the connection opened, else from the
        // connection.
        result.error = conn.isOpen() ? q.lastError().text() : conn.errorText();
        tell(QCoreApplication::translate("Booklet", "The dates could not be read, so the month cannot be printed.\n\n%1").arg(result.error),
             PromptIcon::Critical);
        return result;
    }
    struct Row {
        QString date, name, occasion;
    };
    QList<Row> rows;
    // All rows are read into memory and the connection is closed before printing. The count and
    // the empty case are then known before any page is set up.
    while (q.next())
        rows.append({ shownDate(q.value(0)), q.value(1).toString(), q.value(2).toString() });
    q.finish();
    conn.close();
    result.records = int(rows.size());
    if (rows.isEmpty()) {
        tell(QCoreApplication::translate("Booklet", "No Records Applicable for this Report"), PromptIcon::None);
        return result;
    }

    // The page kit's footer works from the booklet's layout; the list lends it its own page.
    const BookLayoutState savedLayout = BookLayout;
    BookLayout.BookFontName = QStringLiteral("Arial");
    double fontSize = 8;
    int scaleMode = 1;
    int orientation = 1;
    ReportSetup(fontSize, scaleMode, orientation);
    Table t;
    t.title = QCoreApplication::translate("Booklet", "Dates by Month for the month of ") + monthLabel;
    // The table inside a margin of its own on every side of the printable area.
    const int area = nearest(PreviewScaleWidth());
    t.left = Margin;
    // Keeps the width positive when the printable area is narrower than two margins.
    t.W = std::max(1, area - 2 * Margin);
    // For example, with W 10000 the columns start 100, 1500 and 5000 twips from the table's left
    // edge.
    t.x0 = t.left + nearest(t.W * 0.01);
    t.x1 = t.left + nearest(t.W * 0.15);
    t.x2 = t.left + nearest(t.W * 0.50);
    BookLayout.PageWidth = area;
    BookLayout.TopMargin = Margin;
    PreviewCurrentX(0);

    pageHeading(t);
    int counter = 0;
    const double limit = 0.8 * PreviewScaleHeight();
    for (const Row& r : rows) {
        // Checked before each row: after 54 rows on a page (counter 54), or once Y passes 80% of
        // the page height, the next row starts a new page.
        if (counter > 53 || PreviewGetCurrentY() >= limit) {
            columnRules(t);
            PreviewNewPage();
            counter = 0;
            pageHeading(t);
        }
        cell(t.x0, t.x1 - 70, r.date, false);
        cell(t.x1, t.x2 - 70, r.name, false);
        cell(t.x2, t.left + t.W - 10, r.occasion, true);
        // The row's rule lies 20 twips below its text, and Y records it, so the column rules end
        // at the last row.
        addY(20);
        t.Y = PreviewGetCurrentY();
        t.rule();
        addY(20);
        ++counter;
    }
    // The record count sits between two rules below the last row. The column rules, drawn after
    // the footer, stop at the last row's rule and leave this line outside the columns.
    t.rule();
    addY(0.5);
    PreviewFontBold(true);
    PreviewAlignPrint(t.x0, QStringLiteral("L"),
                      QCoreApplication::translate("Booklet", "NUMBER OF RECORDS LISTED:") + QString::number(rows.size()), true);
    t.rule();
    PageFooter();
    columnRules(t);
    // The number of the last page printed.
    result.pages = PreviewPageNumber();
    BookLayout = savedLayout;
    result.printed = true;
    endReportPointer(); // the preview window shows the normal pointer
    PreviewEndDoc();
    return result;
}

} // namespace DatesByMonth
