// SPDX-License-Identifier: GPL-3.0-or-later
// Find on a book of 100,000 records spread over every searched table: the time from a typed word to
// the full result list (the searcher's first search, which reads the book, and a later one, which finds
// the book unchanged), against the floor: one UNION ALL of LIKE queries over the same columns stepped
// through the SQLite C API, in the same run.

#include "Globals.h"
#include "PeakMemory.h"
#include "RecordSearch.h"
#include "Schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int RecordCount = 100000;
constexpr int Runs = 5;

const char* const Words[] = {"Harbour", "Maple", "Granite", "Willow", "Orchard", "Copper", "Meadow", "Summit",
                             "Lantern", "Thistle", "Juniper", "Falcon", "Beacon", "Hollow", "Saffron", "Marble"};

bool fillBook(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    quint32 seed = 4242;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    auto phrase = [&](int words) {
        QByteArray out;
        for (int i = 0; i < words; ++i)
            out += QByteArray(Words[next() % 16]) + ' ';
        // A name-like token that a few dozen records share, as a surname or a town would.
        return out + 'K' + QByteArray::number(next() % 10000);
    };
    const QList<RecordSearch::Source>& sources = RecordSearch::sources();
    int made = 0;
    for (int s = 0; s < sources.size(); ++s) {
        const RecordSearch::Source& src = sources[s];
        // The book's one Auto record, and the rest spread evenly over the other tables.
        const int rows = src.word == QLatin1String("Auto") ? 1 : (RecordCount - 1) / (int(sources.size()) - 1);
        QStringList cols;
        QStringList marks;
        for (const QString& f : src.fields) {
            cols << quoteName(f);
            marks << QStringLiteral("?");
        }
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(quoteName(src.table), cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                                   .toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            return false;
        // Each value fits its field's size.
        QList<int> sizes;
        for (const TableDef& t : recordsSchema())
            if (t.name.compare(src.table, Qt::CaseInsensitive) == 0)
                for (const QString& f : src.fields)
                    sizes << (t.field(f) && t.field(f)->size > 0 ? t.field(f)->size : 250);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < src.fields.size(); ++c) {
                const QByteArray v = src.fields[c] == QLatin1String("DATE") ? QByteArray("2001-05-17")
                                                                            : phrase(2).left(sizes.value(c, 250));
                sqlite3_bind_text(st, c + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
            }
            if (sqlite3_step(st) != SQLITE_DONE) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(src.table), sqlite3_errmsg(db));
                return false;
            }
            sqlite3_reset(st);
            ++made;
        }
        sqlite3_finalize(st);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::printf("book: %d records over %d tables\n", made, int(sources.size()));
    return true;
}

// The floor: every searched column of every table with LIKE, in one statement.
int floorSearch(const QString& path, const QByteArray& word, int limit = 0)
{
    QStringList parts;
    for (const RecordSearch::Source& src : RecordSearch::sources()) {
        QStringList likes;
        for (const QString& f : src.fields)
            likes << quoteName(f) + QStringLiteral(" LIKE ?1");
        parts << QStringLiteral("SELECT [ID] FROM %1 WHERE %2").arg(quoteName(src.table), likes.join(QStringLiteral(" OR ")));
    }
    QString query = parts.join(QStringLiteral(" UNION ALL "));
    if (limit > 0)
        query += QStringLiteral(" LIMIT %1").arg(limit);
    const QByteArray sql = query.toUtf8();
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    const QByteArray pattern = '%' + word + '%';
    sqlite3_bind_text(st, 1, pattern.constData(), int(pattern.size()), SQLITE_TRANSIENT);
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        ++n;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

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
    if (!createRecordsDatabase(path) || !fillBook(path)) {
        std::fprintf(stderr, "bench_find: the book could not be made\n");
        return 1;
    }
    // Memory first, each in a child of a process that has searched nothing yet.
    // The common word's whole list's whole list: the searcher reading the book and searching, and the floor.
    const BenchMemory::Peak ours = BenchMemory::ofChild([&] {
        RecordSearch::Searcher searcher(path);
        QList<RecordSearch::Hit> found;
        searcher.search(QStringLiteral("granite"), &found);
    });
    const BenchMemory::Peak floorPeak = BenchMemory::ofChild([&] { floorSearch(path, "granite"); });
    // A word a few dozen records hold (as a name or a town would), and one that half the book holds.
    struct Case {
        const char* label;
        QByteArray typed;
    };
    const Case cases[] = {{"a name (few records)", "k4242"}, {"a common word (half the book)", "granite"}};
    // Two figures per word: every record found (the whole list), and the list as the Find window asks for
    // it (its first ShownLimit records and one more), each against the same floor query cut the same way.
    const int windowLimit = RecordSearch::ShownLimit + 1;
    double ratio = 0, wholeRatio = 0;
    for (const Case& c : cases) {
        std::vector<double> first, later, floor, shown, floorShown;
        int hits = 0, floorHits = 0;
        for (int run = 0; run < Runs; ++run) {
            QElapsedTimer t;
            t.start();
            floorHits = floorSearch(path, c.typed);
            floor.push_back(t.nsecsElapsed() / 1e6);
            t.restart();
            floorSearch(path, c.typed, windowLimit);
            floorShown.push_back(t.nsecsElapsed() / 1e6);

            RecordSearch::Searcher searcher(path);
            QList<RecordSearch::Hit> found;
            t.restart();
            searcher.search(QString::fromLatin1(c.typed), &found);
            first.push_back(t.nsecsElapsed() / 1e6);
            QList<RecordSearch::Hit> typed; // a fresh list, as the window's search thread has
            t.restart();
            searcher.search(QString::fromLatin1(c.typed).toUpper(), &typed);
            later.push_back(t.nsecsElapsed() / 1e6);
            hits = int(typed.size());
            QList<RecordSearch::Hit> listed; // the window keeps each search's list apart
            t.restart();
            searcher.search(QString::fromLatin1(c.typed), &listed, nullptr, nullptr, 0, windowLimit);
            shown.push_back(t.nsecsElapsed() / 1e6);
        }
        std::printf("\n%s, \"%s\": %d records found (floor: %d)\n", c.label, c.typed.constData(), hits, floorHits);
        std::printf("  first search, reading and folding the book: %.1f ms\n", median(first));
        std::printf("  search as the user types, every record:     %.1f ms\n", median(later));
        std::printf("  floor, UNION ALL of LIKE through the C API: %.1f ms\n", median(floor));
        std::printf("  search as the window asks (%d records):   %.1f ms\n", windowLimit, median(shown));
        std::printf("  floor with the same LIMIT:                  %.1f ms\n", median(floorShown));
        wholeRatio = std::max(wholeRatio, median(later) / median(floor));
        ratio = std::max(ratio, median(shown) / median(floorShown));
    }
    std::printf("\n");
    BenchMemory::print(ours, floorPeak);
    std::printf("\nworst ratio, every record found: %.2f\n", wholeRatio);
    std::printf("worst ratio, the list as the Find window shows it:\n");
    std::printf("ratio=%.2f\n", ratio);
    return 0;
}
