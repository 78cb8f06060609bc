// SPDX-License-Identifier: GPL-3.0-or-later
// The encrypted book against the plain one, in the same run, on 10,000 addresses:
//  - open: (encrypted) read, decrypt and load the book into memory, then build, show and paint the Addresses
//    screen; (plain) build, show and paint the same screen on the file;
//  - save one edit: change one address through a connection and close it; (encrypted) the whole book is then
//    sealed and written atomically, (plain) SQLite commits to the file.
// The key derivation happens once per run, at the passphrase question: the book is sealed with the lowest cost
// here, and the cost of the standard one is printed apart. Prints both ratios, and last the larger.

#include "Database.h"
#include "Globals.h"
#include "RecordScreens.h"
#include "Schema.h"
#include "SealedBook.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QWidget>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int RowCount = 10000;
constexpr int Runs = 7;
const QString Pass = QStringLiteral("bench passphrase");

bool fill(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO [Address] ([NAME], [EMAIL], [HOMEPHONE], [WORKPHONE], [ADDRESS]) "
                       "VALUES (?, ?, ?, ?, ?)",
                       -1, &st, nullptr);
    quint32 seed = 777;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int i = 0; i < RowCount; ++i) {
        const QByteArray name = "Person " + QByteArray::number(next() % 100000) + " " + QByteArray::number(i);
        const QByteArray mail = "p" + QByteArray::number(i) + "@example.org";
        const QByteArray home = "555-" + QByteArray::number(next() % 10000);
        const QByteArray work = "556-" + QByteArray::number(next() % 10000);
        const QByteArray address = QByteArray::number(next() % 900 + 1) + " Long Street\r\nSpringfield";
        for (const auto& [n, v] : { std::pair { 1, name }, { 2, mail }, { 3, home }, { 4, work }, { 5, address } })
            sqlite3_bind_text(st, n, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE)
            return false;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return true;
}

double showScreen()
{
    QElapsedTimer t;
    t.start();
    QWidget* screen = createRecordScreen(QStringLiteral("Addresses"));
    if (!screen)
        return -1;
    screen->resize(1024, 768);
    screen->show();
    QApplication::processEvents();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    screen->close();
    delete screen;
    return ms;
}

// Opening: for the encrypted book, reading and loading it comes first (and the book is closed afterwards).
double openRun(bool encrypted)
{
    QElapsedTimer t;
    t.start();
    if (encrypted && !SealedBook::open(Ostrel::DataPath, Pass))
        return -1;
    const double loadMs = double(t.nsecsElapsed()) / 1e6;
    const double ms = loadMs + showScreen();
    if (encrypted)
        SealedBook::closeAll();
    return ms;
}

double saveRun(int i)
{
    QElapsedTimer t;
    t.start();
    {
        DbConnection c(Ostrel::DataPath);
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral("UPDATE [Address] SET [HOMEPHONE] = ? WHERE [ID] = ?"));
        q.addBindValue(QStringLiteral("555-%1").arg(i));
        q.addBindValue(100 + i);
        if (!q.exec())
            return -1;
    }
    return double(t.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString plainPath = dir.filePath(QStringLiteral("plain/OSTREL.MDB"));
    const QString sealedPath = dir.filePath(QStringLiteral("sealed/OSTREL.MDB"));
    QDir().mkpath(QFileInfo(plainPath).path());
    QDir().mkpath(QFileInfo(sealedPath).path());
    QString error;
    if (!createRecordsDatabase(plainPath, &error) || !fill(plainPath)
        || !SealedBook::sealDatabaseFile(plainPath, sealedPath, *SealKey::make(Pass, KeyCost::lowest()), &error)) {
        std::fprintf(stderr, "could not build the books: %s\n", qPrintable(error));
        return 1;
    }
    QElapsedTimer keyTimer;
    keyTimer.start();
    SealKey::make(Pass, KeyCost::standard());
    std::printf("addresses: %d, book: %lld bytes, sealed: %lld bytes\n", RowCount, QFileInfo(plainPath).size(),
                QFileInfo(sealedPath).size());
    std::printf("key from the passphrase (standard cost, once per run): %.1f ms\n",
                double(keyTimer.nsecsElapsed()) / 1e6);

    std::vector<double> openPlain, openSealed, savePlain, saveSealed;
    for (int i = -1; i < Runs; ++i) { // the first round warms the toolkit and the file cache, and is not counted
        Ostrel::DataPath = plainPath;
        const double op = openRun(false);
        const double sp = saveRun(i + 1);
        Ostrel::DataPath = sealedPath;
        const double oe = openRun(true);
        SealedBook::open(sealedPath, Pass);
        const double se = saveRun(i + 1);
        SealedBook::closeAll();
        if (op < 0 || sp < 0 || oe < 0 || se < 0) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
        if (i >= 0) {
            openPlain.push_back(op);
            savePlain.push_back(sp);
            openSealed.push_back(oe);
            saveSealed.push_back(se);
        }
    }
    // Where an encrypted save spends its time: the image of the book, its encryption, the rest is the write.
    SealedBook* book = SealedBook::open(sealedPath, Pass);
    QElapsedTimer phase;
    phase.start();
    const QByteArray image = book->image();
    const double imageMs = double(phase.nsecsElapsed()) / 1e6;
    phase.restart();
    const QByteArray sealed = seal(image, book->key());
    const double sealMs = double(phase.nsecsElapsed()) / 1e6;
    SealedBook::closeAll();
    std::printf("of an encrypted save: image of the book %.2f ms, encryption %.2f ms, the rest writing and syncing\n",
                imageMs, sealMs);
    const double openRatio = median(openSealed) / median(openPlain);
    const double saveRatio = median(saveSealed) / median(savePlain);
    std::printf("open and show Addresses: plain %.1f ms, encrypted %.1f ms (median of %d)\n", median(openPlain),
                median(openSealed), Runs);
    std::printf("save one edit: plain %.2f ms, encrypted %.2f ms (median of %d)\n", median(savePlain),
                median(saveSealed), Runs);
    std::printf("open ratio %.2f, save ratio %.2f\n", openRatio, saveRatio);
    std::printf("ratio=%.2f\n", std::max(openRatio, saveRatio));
    return 0;
}
