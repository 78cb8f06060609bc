// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the Bankcards screen on 100,000 records and moving to the last one, against the floor: the
// screen's ordered query stepped to its end through the SQLite C API, in the same run.

#include "CategoryScreen.h"
#include "Globals.h"
#include "RecordScreens.h"
#include "Schema.h"
#include "ScreenDefinitions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The row count is also printed at the top; floorRun counts the rows it actually stepped, so the
// floor line shows what the query really returned.
constexpr int RowCount = 100000;
// With five runs, median takes element 2 of the sorted five, which is the middle one.
constexpr int Runs = 5;

// Fills the BANKCARDS table that createRecordsDatabase has made. It uses one prepared INSERT,
// steps it once per row and resets it, and returns false if the open fails or any insert does not
// end in SQLITE_DONE.
bool fillTable(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    // BEGIN and COMMIT put all 100,000 inserts in a single transaction instead of one per row.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO [BANKCARDS] ([COMPANYNAME], [CARDNUMBER], [EXPIRYDATE], [CONTACT]) "
                       "VALUES (?, ?, ?, ?)",
                       -1, &stmt, nullptr);
    static const char* const words[] = { "First", "National", "Credit", "Union",   "Savings", "Trust",
                                         "Card",  "Bank",     "Mutual", "Capital", "Express", "Global" };
    // With a fixed seed every run of the benchmark builds the same rows. Each row draws from the
    // sequence eight times.
    quint32 seed = 12345;
    // The arithmetic is unsigned 32-bit, so it wraps modulo 2^32.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int i = 0; i < RowCount; ++i) {
        const QByteArray name
            = QByteArray(words[next() % 12]) + ' ' + words[next() % 12] + ' ' + QByteArray::number(next() % 100000);
        // The card number is 4000000000000000 plus 0 to 999,999,999, so it is always 16 digits
        // beginning 4000000.
        const QByteArray card = QByteArray::number(4000000000000000ll + next() % 1000000000ll);
        // The parts run 10 to 27, then 01 to 09, then 2025 to 2034, for example "17/04/2031".
        const QByteArray date = QByteArray::number(10 + next() % 18) + "/0" + QByteArray::number(1 + next() % 9) + "/20"
            + QByteArray::number(25 + next() % 10);
        const QByteArray contact = "Call 0800 " + QByteArray::number(next() % 1000000) + " if the card is lost";
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because the QByteArrays are destroyed at
        // the end of each pass of the loop.
        sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, card.constData(), int(card.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 3, date.constData(), int(date.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 4, contact.constData(), int(contact.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) != SQLITE_DONE)
            return false;
        // The reset lets the same statement be stepped again with the next row's bindings.
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return true;
}

// The floor: open the file, step the screen's ordered query to its end, close.
double floorRun(const QString& path, const QByteArray& sql, int* rows)
{
    // The timer starts before the open and prepare, so the floor also pays for opening the file.
    QElapsedTimer t;
    t.start();
    sqlite3* db = nullptr;
    // The flags give read-write without create, so the file must already exist.
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    int n = 0;
    // Only the rows are stepped here; no column values are fetched.
    while (sqlite3_step(stmt) == SQLITE_ROW)
        ++n;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    *rows = n;
    return double(t.nsecsElapsed()) / 1e6;
}

// The screen: built, shown and painted, then moved to the last record (painted again).
double screenRun(QString* last)
{
    // The timed span covers building, showing and painting the screen, and moving it to the last
    // row.
    QElapsedTimer t;
    t.start();
    // If the returned widget is not a CategoryScreen the cast gives null, and the run returns -1.
    auto* screen = qobject_cast<CategoryScreen*>(createRecordScreen(QStringLiteral("Bankcards")));
    if (!screen)
        return -1;
    screen->resize(1024, 768);
    screen->show();
    // Running the pending events lets the show and paint happen inside the timed span.
    QApplication::processEvents();
    screen->moveLast();
    // This second pass of the event loop lets the repaint after the move run before the clock is
    // read.
    QApplication::processEvents();
    // The clock is read before the label is fetched, so the check text is not timed.
    const double ms = double(t.nsecsElapsed()) / 1e6;
    *last = screen->findChild<QWidget*>(QStringLiteral("txtCompanyName"))->property("text").toString()
        + QStringLiteral(" (row %1)").arg(screen->currentRow() + 1);
    // Each run closes and deletes its screen, so the next run builds a fresh one.
    screen->close();
    delete screen;
    return ms;
}

// The vector is taken by value and sorted. For an even count this gives the upper of the two
// middle values, and it needs at least one value.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is used unless the caller has chosen another, so no display is
    // needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    Ostrel::DataPath = dir.filePath(QStringLiteral("OSTREL.MDB"));
    QString error;
    // fillTable runs only if the database was created; error is filled only by
    // createRecordsDatabase.
    if (!createRecordsDatabase(Ostrel::DataPath, &error) || !fillTable(Ostrel::DataPath)) {
        std::fprintf(stderr, "could not build the test database: %s\n", qPrintable(error));
        return 1;
    }
    // The floor steps the exact SQL text of the Bankcards screen definition, so both sides run the
    // same ordered query.
    const QByteArray sql = categoryScreen(QStringLiteral("Bankcards"))->selectText().toUtf8();
    std::printf("rows: %d\nquery: %s\n", RowCount, sql.constData());

    // One of each first, so that neither side pays for loading the toolkit or reading the file cold.
    int rows = 0;
    QString last;
    floorRun(Ostrel::DataPath, sql, &rows);
    screenRun(&last);

    std::vector<double> screenTimes;
    std::vector<double> floorTimes;
    // Floor and screen take turns in each round, so any drift over the run falls on both alike.
    for (int i = 0; i < Runs; ++i) {
        floorTimes.push_back(floorRun(Ostrel::DataPath, sql, &rows));
        screenTimes.push_back(screenRun(&last));
    }
    const double screenMs = median(screenTimes);
    const double floorMs = median(floorTimes);
    std::printf("floor (sqlite3_prepare_v2/sqlite3_step to the end, %d rows): %.1f ms (median of %d)\n", rows, floorMs,
                Runs);
    std::printf("screen (open Bankcards, show, move to the last record): %.1f ms (median of %d)\n", screenMs, Runs);
    std::printf("last record shown: %s\n", qPrintable(last));
    // Screen time over floor time; for example, 30 ms against 10 ms prints ratio=3.00.
    std::printf("ratio=%.2f\n", screenMs / floorMs);
    return 0;
}
