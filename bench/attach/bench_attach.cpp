// SPDX-License-Identifier: GPL-3.0-or-later
// Adding 1,000 files of 1 MB each to records, twenty at a time as a chooser or a drop gives them (copied into the store, hashed while copying, synced, linked in the
// book) against the floor: `cp` of the same files into a folder followed by `sha256sum` of the copies, in the same
// run. An optional first argument sets the number of files.

#include "Attachments.h"
#include "Globals.h"
#include "ProgramFolder.h"
#include "Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    constexpr qint64 FileBytes = 1024 * 1024;
    QTemporaryDir work;
    const QDir root(work.path());
    root.mkpath("sources");
    root.mkpath("home");
    root.mkpath("floor");
    QStringList sources;
    QByteArray block(FileBytes, Qt::Uninitialized);
    quint32 seed = 7;
    for (int i = 0; i < count; ++i) {
        for (qint64 j = 0; j < FileBytes; j += 4) {
            seed = seed * 1103515245u + 12345u;
            memcpy(block.data() + j, &seed, 4);
        }
        const QString path = root.filePath(QStringLiteral("sources/scan %1.pdf").arg(i, 4, 10, QLatin1Char('0')));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(block) != block.size())
            return 1;
        sources << path;
    }

    setProgramFolder(root.filePath("home"));
    Ostrel::DataPath = programFile(QStringLiteral("OSTREL.MDB"));
    if (!createRecordsDatabase(Ostrel::DataPath))
        return 1;
    QElapsedTimer t;
    t.start();
    // As the strip adds what the chooser or a drop gives it: twenty files to a record at a time.
    constexpr int PerRecord = 20;
    for (int first = 0; first < count; first += PerRecord) {
        const QStringList some = sources.mid(first, PerRecord);
        for (const Attachments::AddResult& r :
             Attachments::addFiles(Ostrel::DataPath, QStringLiteral("Warranty"), 1 + first / PerRecord, some)) {
            if (!r.ok) {
                std::fprintf(stderr, "%s\n", qPrintable(r.error));
                return 1;
            }
        }
    }
    const double ours = t.nsecsElapsed() / 1e9;

    t.restart();
    QProcess cp;
    cp.setWorkingDirectory(root.path());
    cp.start(QStringLiteral("sh"), { "-c", "cp sources/* floor/ && sha256sum floor/* > /dev/null" });
    if (!cp.waitForFinished(-1) || cp.exitCode() != 0)
        return 1;
    const double floor = t.nsecsElapsed() / 1e9;

    std::printf("files=%d size_each=1MB\n", count);
    std::printf("attach_seconds=%.3f\n", ours);
    std::printf("cp_sha256sum_seconds=%.3f\n", floor);
    std::printf("attach_MB_per_second=%.1f\n", count / ours);
    std::printf("ratio=%.2f\n", ours / floor);
    return 0;
}
