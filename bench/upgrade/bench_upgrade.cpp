// SPDX-License-Identifier: GPL-3.0-or-later
// Rebuild of a version-8 records database of 100,000 rows against the floor of copying the same rows
// with one INSERT INTO ... SELECT per table in one transaction, the two timed in turns (Interleaved.h).

#include "Database.h"
#include "DbHelpers.h"
#include "Globals.h"
#include "Interleaved.h"
#include "PeakMemory.h"
#include "ProgramFolder.h"
#include "Prompt.h"
#include "Schema.h"
#include "Startup.h"
#include "Upgrade.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Runs one statement and aborts the whole benchmark with the SQL and the driver's error if it
// fails, so no timed run goes on against a half-made table.
void exec(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

// A version-8 database: Address lacks CELLPHONE and FAX; 50,000 addresses, 30,000 dates, 20,000 services.
void makeVersion8(const QString& path)
{
    // Starts from the current schema and removes CELLPHONE and FAX from Address alone; every other
    // table keeps its current layout.
    QList<TableDef> schema = recordsSchema();
    for (TableDef& t : schema) {
        if (t.name == QLatin1String("Address"))
            t.fields.removeIf([](const FieldDef& f) { return f.name == "CELLPHONE" || f.name == "FAX"; });
    }
    if (!createDatabase(path, schema))
        qFatal("cannot create %s", qPrintable(path));
    DbConnection c(path);
    QSqlDatabase& db = c.db();
    // All 100,000 inserts into the three tables go in one transaction.
    db.transaction();
    QSqlQuery q(db);
    // The column list names only columns the version-8 Address table has.
    q.prepare("INSERT INTO Address (NAME, EMAIL, HOMEPHONE, WORKPHONE, OTHER, ADDRESS, PRINT) VALUES (?,?,?,?,?,?,?)");
    for (int i = 0; i < 50000; ++i) {
        q.addBindValue(QStringLiteral("Surname%1, Given%2").arg(i).arg(i % 97));
        q.addBindValue(QStringLiteral("person%1@example.org").arg(i));
        // i % 10000 is padded to four digits; for example, i = 12345 gives "(555) 010-2345".
        q.addBindValue(QStringLiteral("(555) 010-%1").arg(i % 10000, 4, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("(555) 020-%1").arg(i % 10000, 4, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("Notes for entry %1").arg(i));
        q.addBindValue(QStringLiteral("%1 Long Street, Springfield").arg(i));
        // PRINT alternates 0, 1, 0, 1.
        q.addBindValue(i % 2);
        if (!q.exec())
            qFatal("insert failed");
    }
    q.prepare("INSERT INTO Dates (DATE, MONTH, NAME, OCCASION) VALUES (?,?,?,?)");
    for (int i = 0; i < 30000; ++i) {
        // Every third day from 1950-01-01, so 30,000 rows span 90,000 days, about 246 years.
        const QDate d = QDate(1950, 1, 1).addDays(i * 3);
        q.addBindValue(d.toString(Qt::ISODate));
        // The C locale gives the same month names whatever the system locale is.
        q.addBindValue(QLocale::c().monthName(d.month()));
        q.addBindValue(QStringLiteral("Person %1").arg(i));
        // i = 0, 3, 6 and so on give Anniversary; the other two thirds give Birthday.
        q.addBindValue(i % 3 ? QStringLiteral("Birthday") : QStringLiteral("Anniversary"));
        if (!q.exec())
            qFatal("insert failed");
    }
    q.prepare("INSERT INTO Services (SERVICE, NAME, PHONE) VALUES (?,?,?)");
    for (int i = 0; i < 20000; ++i) {
        // There are only 29 distinct service names, repeated.
        q.addBindValue(QStringLiteral("Service %1").arg(i % 29));
        q.addBindValue(QStringLiteral("Provider %1").arg(i));
        q.addBindValue(QStringLiteral("555-%1").arg(i));
        if (!q.exec())
            qFatal("insert failed");
    }
    db.commit();
    // The version is set after the commit, outside the insert transaction.
    SetDatabaseVersion(db, 8);
}

// The floor: the rows copied into fresh tables with one INSERT INTO ... SELECT per table, one transaction.
double floorCopy(const QString& path)
{
    QElapsedTimer t;
    t.start();
    // The open falls inside the timed span, and so does the close further down.
    DbConnection c(path);
    QSqlDatabase& db = c.db();
    exec(db, "BEGIN");
    // Each table of the current schema gets a "_copy" table made from its current definition.
    for (const TableDef& def : recordsSchema()) {
        TableDef copy = def;
        copy.name = def.name + "_copy";
        exec(db, createTableSql(copy));
        QStringList cols;
        // The table is read as it stands in the file. Columns it lacks, such as CELLPHONE and FAX
        // in a version-8 Address, are left out, so the SELECT names only columns that exist.
        const TableDef old = readTableDef(db, def.name);
        for (const FieldDef& f : def.fields) {
            if (old.field(f.name))
                cols << quoteName(f.name);
        }
        // %2 is used twice, so INSERT and SELECT list the same columns in the same order.
        exec(db, QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                     .arg(quoteName(copy.name), cols.join(", "), quoteName(def.name)));
    }
    exec(db, "COMMIT");
    c.close();
    return t.nsecsElapsed() / 1e6;
}

// recordStep is passed as a plain function pointer and can capture nothing, so its clock and list
// live here. The timed run clears the list and restarts the clock before each upgrade.
QElapsedTimer g_stepTimer;
QStringList g_steps;

void recordStep(const char* step)
{
    // Appends text such as "<step> at 12.3 ms", measured from the latest g_stepTimer.start().
    g_steps << QStringLiteral("%1 at %2 ms").arg(QLatin1String(step)).arg(g_stepTimer.nsecsElapsed() / 1e6, 0, 'f', 1);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // The program folder and the settings file both lie inside the temporary folder.
    setProgramFolder(dir.path());
    Ostrel::IniFile = dir.filePath("OL.ini");
    // With no one to answer, any question the upgrade asks is recorded, and the timed run treats a
    // non-empty list as a failure.
    ScriptedPrompt prompt;  // no one to ask: any question would show up as a failure below

    const QString templ = dir.filePath("template.mdb");
    // The template is made once, and every run upgrades or copies a fresh copy of it, so each
    // starts from the same version-8 file.
    makeVersion8(templ);
    std::printf("version-8 database: 100000 rows, %lld bytes\n", QFileInfo(templ).size());

    // Memory first, each in a child of a process that has upgraded nothing yet, on a copy of its own.
    const BenchMemory::Peak ourPeak = BenchMemory::ofChild([&] {
        const QString D = dir.filePath("OSTREL.MDB");
        QFile::copy(templ, D);
        // Upgrading to version 9 here, and not in the parent, keeps the parent's memory untouched
        // for the timed runs.
        UpgradeRecordsDatabase(D, 9);
        QFile::remove(D);
        QFile::remove(dir.filePath("OSTREL.BAK"));
    });
    const BenchMemory::Peak floorPeak = BenchMemory::ofChild([&] {
        const QString F = dir.filePath("floor.mdb");
        QFile::copy(templ, F);
        floorCopy(F);
        QFile::remove(F);
    });

    // Ours and the floor in turns (Interleaved.h), each on a fresh copy of the template.
    const int blocks = argc > 1 ? std::atoi(argv[1]) : 5;
    QStringList steps;
    // Blocks come from argv[1] and default to 5; the first lambda is ours and the second is the
    // floor.
    const BenchPairs::Result timed = BenchPairs::interleave(
        blocks,
        [&] {
            const QString D = dir.filePath("OSTREL.MDB");
            // QFile::copy does not overwrite an existing file, so both files are removed before
            // the template is copied in.
            QFile::remove(D);
            QFile::remove(dir.filePath("OSTREL.BAK"));
            QFile::copy(templ, D);
            QElapsedTimer t;
            t.start();
            g_steps.clear();
            g_stepTimer.start();
            // The hook is set only around the upgrade call and cleared straight after, so no later
            // call adds to g_steps.
            setUpgradeStepHook(recordStep);
            const UpgradeResult result = UpgradeRecordsDatabase(D, 9);
            setUpgradeStepHook(nullptr);
            const double ms = t.nsecsElapsed() / 1e6;
            // The run counts only if the result is Rebuilt, the file reads as version 9 and the
            // scripted prompt was asked nothing.
            if (result != UpgradeResult::Rebuilt || DatabaseVersion(D) != 9 || !prompt.questions().isEmpty())
                qFatal("the upgrade did not complete");
            // One entry per timed upgrade, printed below as upgrade 1, 2 and so on.
            steps << g_steps.join(", ");
            return ms;
        },
        [&] {
            const QString F = dir.filePath("floor.mdb");
            QFile::remove(F);
            QFile::copy(templ, F);
            return floorCopy(F);
        });
    timed.printBlocks();
    for (int i = 0; i < steps.size(); ++i)
        std::printf("upgrade %d: %s\n", i + 1, qPrintable(steps.at(i)));
    std::printf("UpgradeRecordsDatabase: %.1f ms (median of %d runs; best %.1f)\n", timed.medianOurs(), timed.runs(),
                timed.bestOurs());
    std::printf("floor, INSERT INTO ... SELECT per table: %.1f ms (median of %d runs; best %.1f)\n", timed.medianFloor(),
                timed.runs(), timed.bestFloor());
    // Best over best is printed for comparison; the closing ratio line uses the median of the
    // per-block ratios instead.
    std::printf("best of each: %.3f; median of the blocks' ratios below\n", timed.bestOurs() / timed.bestFloor());

    // CheckDatabases on the resulting version-9 files runs nothing but the quick check and the version query.
    Ostrel::DataPath = dir.filePath("OSTREL.MDB");
    // A passwords database is created so CheckDatabases finds both files; the records file is the
    // one the last timed run upgraded.
    Ostrel::DataPDBPath = dir.filePath("OLP.MDB");
    createPasswordsDatabase(Ostrel::DataPDBPath);
    QElapsedTimer t;
    t.start();
    const int checks = 10;
    // The total over ten calls is divided by ten to give the time per call.
    for (int i = 0; i < checks; ++i)
        CheckDatabases();
    std::printf("CheckDatabases on version-9 databases (100000 rows, quick check included): %.3f ms per call\n",
                t.nsecsElapsed() / 1e6 / checks);

    // The quick check that start-up runs on each database, on a household-size book.
    const QString household = dir.filePath("household.mdb");
    if (!createRecordsDatabase(household))
        qFatal("cannot create %s", qPrintable(household));
    {
        DbConnection c(household);
        QSqlDatabase& db = c.db();
        db.transaction();
        QSqlQuery q(db);
        q.prepare("INSERT INTO Address (NAME, EMAIL, HOMEPHONE, OTHER, ADDRESS, PRINT) VALUES (?,?,?,?,?,1)");
        for (int i = 0; i < 400; ++i) {
            q.addBindValue(QStringLiteral("Surname%1, Given%2").arg(i).arg(i % 97));
            q.addBindValue(QStringLiteral("person%1@example.org").arg(i));
            // Here i is not wrapped; since i < 400, it is padded to four digits, for example
            // "0007".
            q.addBindValue(QStringLiteral("(555) 010-%1").arg(i, 4, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("Notes for entry %1").arg(i));
            q.addBindValue(QStringLiteral("%1 Long Street, Springfield").arg(i));
            q.exec();
        }
        q.prepare("INSERT INTO Dates (DATE, MONTH, NAME, OCCASION) VALUES (?,?,?,'Birthday')");
        for (int i = 0; i < 200; ++i) {
            const QDate d = QDate(1950, 1, 1).addDays(i * 97);
            q.addBindValue(d.toString(Qt::ISODate));
            q.addBindValue(QLocale::c().monthName(d.month()));
            q.addBindValue(QStringLiteral("Person %1").arg(i));
            q.exec();
        }
        q.prepare("INSERT INTO Services (SERVICE, NAME, PHONE) VALUES (?,?,?)");
        for (int i = 0; i < 100; ++i) {
            q.addBindValue(QStringLiteral("Service %1").arg(i % 29));
            q.addBindValue(QStringLiteral("Provider %1").arg(i));
            q.addBindValue(QStringLiteral("555-%1").arg(i));
            q.exec();
        }
        // Each of these seven tables gets 20 rows holding only IDNUM 0 to 19.
        for (const char* table : {"BankCards", "Insurance", "Family", "Warranty", "Restaurant", "Emergency", "Other"}) {
            for (int i = 0; i < 20; ++i)
                exec(db, QStringLiteral("INSERT INTO %1 (IDNUM) VALUES (%2)").arg(QLatin1String(table)).arg(i));
        }
        exec(db, "INSERT INTO Auto (NAME) VALUES ('Family car')");
        db.commit();
    }
    // The large starting value makes the first measurement become the minimum.
    double checkBest = 1e18, inspectBest = 1e18;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer c;
        c.start();
        {
            // The read-only connection is closed at the end of this block, so the close is inside
            // the measured time.
            DbConnection conn(household, DbConnection::ReadOnly);
            QSqlQuery q(conn.db());
            // quick_check returns a single row "ok" when it finds no problems.
            if (!q.exec("PRAGMA quick_check") || !q.next() || q.value(0).toString() != "ok")
                qFatal("quick_check failed");
        }
        checkBest = std::min(checkBest, c.nsecsElapsed() / 1e6);
        // start() restarts the same timer, so the second measurement covers only
        // InspectDatabaseFile.
        c.start();
        if (InspectDatabaseFile(household).state != FileState::Ours)
            qFatal("the household book did not pass its check");
        inspectBest = std::min(inspectBest, c.nsecsElapsed() / 1e6);
    }
    std::printf("quick_check on a household book (840 rows, %lld bytes): %.2f ms; the whole start-up look at the "
                "file (open, quick_check, version): %.2f ms\n",
                QFileInfo(household).size(), checkBest, inspectBest);
    BenchMemory::print(ourPeak, floorPeak);
    // The final figure is the median of the per-block ratios from interleave.
    std::printf("ratio=%.2f\n", timed.medianRatio());
    return 0;
}
