// SPDX-License-Identifier: GPL-3.0-or-later
// The coming-up list over a book of 100,000 records with dates in every field that can run out, against the
// floor: one query over the same columns stepped through the SQLite C API (the texts fetched, nothing read
// as a date), in the same run.

#include "Expiry.h"
#include "Globals.h"
#include "PeakMemory.h"
#include "Schema.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Split evenly over three tables: 3 × 33,333 = 99,999, plus one Auto row, makes 100,000.
constexpr int RecordCount = 100000;
// Each side is timed five times, and the median is the third-fastest run.
constexpr int Runs = 5;

// Writes through the SQLite C API inside one transaction, with one prepared statement per table
// that is bound, stepped and reset for each row. It returns false at the first failure.
bool fillBook(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    quint32 seed = 4242;
    // A fixed seed, so every run builds the same book.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    // Dates over three years around today, in the forms the screens store (a card's MM/YY among them).
    auto dateText = [&](bool card) {
        // Day 0 to 1099 after 1 January 2025; for example, 400 gives 5 February 2026.
        const QDate d = QDate(2025, 1, 1).addDays(int(next() % 1100));
        // Only for card dates does a second draw pick MM/yy half the time. For other tables &&
        // stops before that draw, so they take one draw per date.
        return (card && next() % 2 ? d.toString(QStringLiteral("MM/yy")) : d.toString(QStringLiteral("dd/MM/yyyy")))
            .toUtf8();
    };
    struct Table {
        const char* sql;
        int fields;
        bool card;
    };
    const Table tables[] = {
        { "INSERT INTO BankCards (COMPANYNAME, EXPIRYDATE) VALUES (?1, ?2)", 1, true },
        { "INSERT INTO Warranty (NAME, WARRANTYEXPIRES) VALUES (?1, ?2)", 1, false },
        { "INSERT INTO Insurance (INSURANCETYPE, POLICYDATES) VALUES (?1, ?2)", 1, false },
    };
    const int perTable = RecordCount / 3;
    for (const Table& t : tables) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, t.sql, -1, &st, nullptr) != SQLITE_OK)
            return false;
        for (int r = 0; r < perTable; ++r) {
            const QByteArray name = "Record " + QByteArray::number(r);
            QByteArray date = dateText(t.card);
            // Insurance rows replace the date just drawn with "date to date". The discarded draw
            // still moves the seed on.
            if (QByteArray(t.sql).contains("POLICYDATES"))
                date = dateText(false) + " to " + dateText(false);
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because name and date are gone by the
            // next row.
            sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, date.constData(), int(date.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(st) != SQLITE_DONE)
                return false;
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    }
    // One Auto row, so that table is read too.
    sqlite3_exec(db, "INSERT INTO Auto (NAME, EXPIRATIONDATE) VALUES ('Club', '31/12/2026')", nullptr, nullptr,
                 nullptr);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::printf("book: %d records with dates\n", 3 * perTable + 1);
    return true;
}

// The floor: every column the list reads, in one statement, each text touched once.
int floorRead(const QString& path)
{
    QStringList parts;
    for (const Expiry::Meaning& m : Expiry::meanings()) {
        for (int k = m.groups ? 1 : 0; k <= m.groups; ++k) {
            QString field = m.field, name = m.nameField;
            field.replace(QLatin1Char('#'), QString::number(k));
            name.replace(QLatin1Char('#'), QString::number(k));
            parts << QStringLiteral("SELECT [ID], [%1], [%2] FROM [%3]").arg(field, name, m.table);
        }
    }
    const QByteArray sql = parts.join(QStringLiteral(" UNION ALL ")).toUtf8();
    sqlite3* db = nullptr;
    // Opened read-only; the list and the floor read the same file.
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    int n = 0;
    qint64 bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Asking for each column's byte count makes SQLite fetch both texts, the date and the
        // name. Nothing else is done with them.
        bytes += sqlite3_column_bytes(st, 1) + sqlite3_column_bytes(st, 2);
        ++n;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    // Returns 0 when no text at all was read, so a floor that read nothing does not report rows.
    return bytes > 0 ? n : 0;
}

// Takes the upper middle for an even count. v must not be empty.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("OSTREL.MDB"));
    // The date formats are set before listing, so both the memory run and the timed runs read
    // dates the same way.
    Ostrel::DateDisplayFormat = QStringLiteral("dd/mm/yyyy");
    Ostrel::ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    Ostrel::MediumDateFormat = QStringLiteral("dd-mmm-yy");
    if (!createRecordsDatabase(path) || !fillBook(path)) {
        std::fprintf(stderr, "bench_coming_up: the book could not be made\n");
        return 1;
    }
    // Memory first, each in a child of a process that has listed nothing yet.
    const BenchMemory::Peak ours = BenchMemory::ofChild([&] {
        QList<Expiry::Item> items;
        // Lists what falls within 30 days of 13 December 2026, plus what has already run out.
        Expiry::comingUp(path, QDate(2026, 12, 13), 30, &items);
    });
    const BenchMemory::Peak floorPeak = BenchMemory::ofChild([&] { floorRead(path); });
    std::vector<double> list, floor;
    int listed = 0, rows = 0;
    // Each run times the floor and then the list, back to back, so a change of load weighs on
    // both. The two medians are taken separately.
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer t;
        t.start();
        rows = floorRead(path);
        floor.push_back(t.nsecsElapsed() / 1e6);
        QList<Expiry::Item> items;
        t.restart();
        Expiry::comingUp(path, QDate(2026, 12, 13), 30, &items);
        list.push_back(t.nsecsElapsed() / 1e6);
        // The item count is taken from the last run.
        listed = int(items.size());
    }
    std::printf("coming up in 30 days (and run out): %d items, %.1f ms\n", listed, median(list));
    std::printf("floor, one query over the same columns through the C API: %d rows, %.1f ms\n", rows, median(floor));
    BenchMemory::print(ours, floorPeak);
    // The ratio of the medians: 45 ms against 30 ms prints 1.50.
    std::printf("ratio=%.2f\n", median(list) / median(floor));
    return 0;
}
