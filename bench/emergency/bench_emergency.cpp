// SPDX-License-Identifier: GPL-3.0-or-later
// The emergency page from a book of 100,000 records (contacts, family members, policies, cards and services),
// played into a PDF, against the floor: the same columns read through the SQLite C API and the lines that
// reach the page drawn with QPainter into a QPdfWriter, in the same run. Peak memory is printed beside.

#include "Booklet.h"
#include "Database.h"
#include "EmergencyPage.h"
#include "Globals.h"
#include "PrintScriptFolder.h"
#include "Schema.h"
#include "Settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The rows are split evenly over the five tables that fillBook fills: 100000 / 5 = 20000 rows
// each.
constexpr int RecordCount = 100000;
// After the timings are sorted, index Runs / 2 = 1 is the middle of three, which is the median
// printed below.
constexpr int Runs = 3;

// The book's tables must already exist, because this only inserts. Each row differs only by the
// index bound to ?1, which the SQL joins into its text: r = 42 gives 'Contact 42' and '555 42' in
// Emergency, and 'POL-42' in Insurance.
bool fillBook(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    // All 100,000 inserts share one transaction, so the book is committed once rather than once
    // per row.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    const char* inserts[] = {
        "INSERT INTO Emergency (SERVICE, NAME, SPECIALTY, PHONE) VALUES ('Neighbour', 'Contact ' || ?1, 'GP', '555 ' || ?1)",
        "INSERT INTO Family (NAME, BLOODTYPE, ALLERGIES, MEDICATION) VALUES ('Member ' || ?1, 'O+', 'Penicillin', "
        "'Ventolin')",
        "INSERT INTO Insurance (INSURANCETYPE, INSURANCECOMPANY, POLICYNUMBER, PHONE) VALUES ('Home', 'Insurer ' || ?1, "
        "'POL-' || ?1, '555 ' || ?1)",
        "INSERT INTO BankCards (COMPANYNAME, CARDNUMBER, CONTACT) VALUES ('Bank ' || ?1, '4111 ' || ?1, '0800 ' || ?1)",
        "INSERT INTO Services (SERVICE, NAME, PHONE) VALUES ('Electricity', 'Power ' || ?1, '555 ' || ?1)",
    };
    for (const char* sql : inserts) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            return false;
        for (int r = 0; r < RecordCount / 5; ++r) {
            sqlite3_bind_int(st, 1, r);
            sqlite3_step(st);
            // The reset lets the same prepared statement run again, and the next sqlite3_bind_int
            // replaces the value in ?1.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return true;
}

// The floor: read the same columns, then draw the lines the page holds.
bool floorRun(const QString& book, const QString& pdf, const QStringList& pageLines)
{
    sqlite3* db = nullptr;
    // The book is opened read-only, so this read cannot change what the later runs or the content
    // measurement see.
    if (sqlite3_open_v2(book.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return false;
    // Family's DOB and Insurance's CUSTOMERSERVICE are selected although fillBook never writes
    // them, so those columns come back as NULL.
    const char* selects[] = {
        "SELECT SERVICE, NAME, SPECIALTY, PHONE FROM Emergency ORDER BY SERVICE COLLATE NOCASE, NAME",
        "SELECT NAME, DOB, BLOODTYPE, ALLERGIES, MEDICATION FROM Family ORDER BY NAME COLLATE NOCASE",
        "SELECT INSURANCETYPE, INSURANCECOMPANY, POLICYNUMBER, PHONE, CUSTOMERSERVICE FROM Insurance ORDER BY "
        "INSURANCETYPE COLLATE NOCASE",
        "SELECT COMPANYNAME, CONTACT FROM BankCards ORDER BY COMPANYNAME COLLATE NOCASE",
        "SELECT SERVICE, NAME, PHONE FROM Services ORDER BY SERVICE COLLATE NOCASE, NAME",
    };
    // Adds each value's text length, plus one for each non-NULL value. It serves only as proof
    // that rows were read: the run counts as failed when the total stays zero.
    qint64 bytes = 0;
    for (const char* sql : selects) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                bytes += sqlite3_column_bytes(st, c) + (sqlite3_column_text(st, c) ? 1 : 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    // The PDF part does not use the rows just read. It draws only the lines the caller passes, at
    // 8 points on A4.
    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8);
    painter.setFont(font);
    // drawText places text on its baseline, so y starts one line height down to keep the first
    // line on the page, and it moves down by the same height for each later line.
    const int step = painter.fontMetrics().height();
    int y = step;
    for (const QString& line : pageLines) {
        painter.drawText(0, y, line);
        y += step;
    }
    // Success needs both a finished PDF and at least one byte read.
    return painter.end() && bytes > 0;
}

// ru_maxrss is the process's peak resident size since it started, in kilobytes on Linux, so the
// value can only grow from one call to the next.
long peakKb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    // Both variables are set before QApplication is built, since the platform plugin is chosen at
    // construction; offscreen lets the run work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("OSTREL_UNATTENDED", "1");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // The settings file, the book and the print script folder all point into the temporary
    // directory, which is removed with everything in it when main returns.
    Ostrel::IniFile = dir.filePath(QStringLiteral("OL.ini"));
    Ostrel::DataPath = dir.filePath(QStringLiteral("OSTREL.MDB"));
    Print::setPrintScriptFolder(dir.path());
    writeSetting(QStringLiteral("OstrelBookSize"), QStringLiteral("1")); // A4
    if (!createRecordsDatabase(Ostrel::DataPath) || !fillBook(Ostrel::DataPath)) {
        std::fprintf(stderr, "the book could not be made\n");
        return 1;
    }
    const QString ours = dir.filePath(QStringLiteral("ours.pdf"));
    const QString floor = dir.filePath(QStringLiteral("floor.pdf"));
    std::vector<double> oursMs, floorMs;
    QStringList pageLines;
    long oursPeak = 0;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer t;
        t.start();
        QString error;
        // Timed from start to finish, so this covers reading the book, composing the page and
        // writing ours.pdf.
        if (!Print::printDocumentToPdf([] { return Print::PrintEmergencyPage(); }, ours, &error)) {
            std::fprintf(stderr, "the page could not be printed: %s\n", qPrintable(error));
            return 1;
        }
        oursMs.push_back(double(t.nsecsElapsed()) / 1e6);
        oursPeak = std::max(oursPeak, peakKb());
        // The floor's lines are built once, on the first run. For example, i = 3 gives "Neighbour
        // · Contact 3 · GP · Phone: 555 3".
        if (pageLines.isEmpty()) {
            // The floor draws as many lines as the page holds.
            for (int i = 0; i < 90; ++i)
                pageLines << QStringLiteral("Neighbour \u00B7 Contact %1 \u00B7 GP \u00B7 Phone: 555 %1").arg(i);
        }
        // Restarting the timer keeps our print out of the floor's time.
        t.restart();
        if (!floorRun(Ostrel::DataPath, floor, pageLines)) {
            std::fprintf(stderr, "the floor could not run\n");
            return 1;
        }
        floorMs.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    // Of which: reading the records and composing their lines (every line, and as the page does: the lines an
    // A4 page at 8 points can hold, the rest only named or counted).
    double readMs = 0, readAllMs = 0;
    {
        // The block scope closes this connection before the results are printed.
        DbConnection conn(Ostrel::DataPath, DbConnection::ReadOnly);
        QElapsedTimer t;
        t.start();
        const QList<Print::EmergencyBlock> blocks
            = Print::emergencyContent(conn.db(), Print::currentProfile(), Print::emergencyFieldsOn());
        readAllMs = double(t.nsecsElapsed()) / 1e6;
        t.restart();
        const QList<Print::EmergencyBlock> pageBlocks
            = Print::emergencyContent(conn.db(), Print::currentProfile(), Print::emergencyFieldsOn(), nullptr, 120);
        readMs = double(t.nsecsElapsed()) / 1e6;
        // Returns 1 without a message if either call produced no blocks.
        if (blocks.isEmpty() || pageBlocks.isEmpty())
            return 1;
    }
    std::sort(oursMs.begin(), oursMs.end());
    std::sort(floorMs.begin(), floorMs.end());
    const double o = oursMs[Runs / 2];
    const double f = floorMs[Runs / 2];
    std::printf("records=%d\n", RecordCount);
    std::printf("emergency page: %.1f ms (median of %d), peak memory %ld KiB\n", o, Runs, oursPeak);
    std::printf("  of which reading the records and composing the lines a page can hold: %.1f ms (every line: %.1f ms)\n",
                readMs, readAllMs);
    std::printf("floor (C API read + QPainter into QPdfWriter): %.1f ms, peak memory %ld KiB (same process)\n", f,
                peakKb());
    // A ratio above 1 means ours is slower: o = 300 ms and f = 100 ms print 3.00.
    std::printf("ratio=%.2f\n", o / f);
    return 0;
}
