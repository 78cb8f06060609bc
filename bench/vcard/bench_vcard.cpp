// SPDX-License-Identifier: GPL-3.0-or-later
// bench_vcard: reading a card whose quoted-printable note has many soft line breaks after a long property
// head (the encoding named last), at two sizes, against its floor: splitting the same bytes into lines.
// Unfolding reads each byte once, so doubling the breaks doubles the time and the ratio stays small.

#include "VCard.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

QByteArray longCard(int breaks)
{
    QByteArray data = "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Long Note\r\nNOTE;X-PADDING=" + QByteArray(160000, 'p')
        + ";ENCODING=QUOTED-PRINTABLE:";
    for (int i = 0; i < breaks; ++i)
        data += "ab=\r\n";
    data += "end\r\nEND:VCARD\r\n";
    return data;
}

template <typename F> double bestMs(F work)
{
    double best = 1e300;
    for (int run = 0; run < 9; ++run) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main()
{
    double parse100k = 0, floor100k = 0;
    for (int breaks : { 50000, 100000 }) {
        const QByteArray data = longCard(breaks);
        qsizetype noteSize = 0;
        const double parseMs = bestMs([&] {
            const VCard::ParseResult r = VCard::parse(data);
            noteSize = r.cards.isEmpty() ? 0 : r.cards.first().first(QStringLiteral("NOTE"))->value.size();
        });
        qsizetype lines = 0;
        const double floorMs = bestMs([&] { lines = data.split('\n').size(); });
        std::printf("card of %lld KB, %d soft line breaks: parse %.1f ms (note %lld characters), floor (split into "
                    "%lld lines) %.1f ms\n",
                    static_cast<long long>(data.size() / 1024), breaks, parseMs, static_cast<long long>(noteSize),
                    static_cast<long long>(lines), floorMs);
        if (breaks == 100000) {
            parse100k = parseMs;
            floor100k = floorMs;
        }
    }
    std::printf("ratio=%.2f\n", parse100k / std::max(floor100k, 0.001));
    return 0;
}
