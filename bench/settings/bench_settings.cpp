// SPDX-License-Identifier: GPL-3.0-or-later
// Settings reads on a grown OL.ini (11 MB, 700,000 lines, as years of hand edits and stray tools leave one):
// the kept, indexed copy (each read checks the file's stamp first) against the floor, the plain reader that
// reads and splits the whole file for every read, over the same keys in the same run.

#include "Settings.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Lines = 700000;
constexpr int PlainReads = 20;
constexpr int KeptReads = 200000;

// The plain reader: the whole file read and split, then searched from the top.
QString plainRead(const QString& file, const QString& section, const QString& key, const QString& def)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return def;
    const QByteArrayList lines = f.readAll().split('\n');
    bool inSection = false;
    for (QByteArray line : lines) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            const int close = line.indexOf(']');
            inSection = close > 0 && QString::fromUtf8(line.mid(1, close - 1).trimmed()).compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const int eq = line.indexOf('=');
        if (!inSection || eq <= 0)
            continue;
        if (QString::fromUtf8(line.left(eq).trimmed()).compare(key, Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(line.mid(eq + 1).trimmed()).left(MaxSettingLength);
    }
    return def;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("OL.ini"));
    {
        QByteArray text("[Settings]\n");
        text.reserve(12 * 1024 * 1024);
        for (int i = 0; i < Lines; ++i)
            text += "Stray" + QByteArray::number(i) + "=v" + QByteArray::number(i % 997) + '\n';
        text += "Screen=2\nAddressBookFont=Arial\n";
        QFile f(ini);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            return 1;
        std::printf("OL.ini: %d lines, %.1f MB\n", Lines + 3, text.size() / 1048576.0);
    }
    // Let the file's time fall behind the clock, as a settings file not written this very second does.
    QFile(ini).setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    const QStringList keys = {QStringLiteral("Screen"), QStringLiteral("AddressBookFont"), QStringLiteral("Stray350000"),
                              QStringLiteral("NoSuchKey")};

    QElapsedTimer t;
    t.start();
    int found = 0;
    for (int i = 0; i < PlainReads; ++i)
        found += plainRead(ini, QStringLiteral("Settings"), keys[i % keys.size()], QString()).isEmpty() ? 0 : 1;
    const double plainUs = t.nsecsElapsed() / 1000.0 / PlainReads;

    t.restart();
    found += ReadSetting(ini, QStringLiteral("Settings"), keys[0], QString()).isEmpty() ? 0 : 1;
    const double firstMs = t.nsecsElapsed() / 1e6;

    t.restart();
    for (int i = 0; i < KeptReads; ++i)
        found += ReadSetting(ini, QStringLiteral("Settings"), keys[i % keys.size()], QString()).isEmpty() ? 0 : 1;
    const double keptUs = t.nsecsElapsed() / 1000.0 / KeptReads;

    // The two readers agree on every key.
    for (const QString& key : keys) {
        if (plainRead(ini, QStringLiteral("Settings"), key, QStringLiteral("-"))
            != ReadSetting(ini, QStringLiteral("Settings"), key, QStringLiteral("-"))) {
            std::printf("the readers disagree on %s\n", qPrintable(key));
            return 1;
        }
    }
    std::printf("plain read (whole file read and split each time): %.1f us per read (%d reads)\n", plainUs, PlainReads);
    std::printf("kept copy, first read (reads and indexes the file): %.1f ms\n", firstMs);
    std::printf("kept copy, later reads (stamp checked each time): %.2f us per read (%d reads, %d values found)\n", keptUs,
                KeptReads, found);
    std::printf("ratio=%.6f\n", keptUs / plainUs);
    return 0;
}
