// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChangesSince.h"

#include "ChangeLog.h"
#include "RecordSearch.h"
#include "Settings.h"

#include <algorithm>
#include <numeric>

namespace ChangesSince {

QDateTime lastBooklet()
{
    // The setting's stored text is turned into a time by ChangeLog::fromStored.
    return ChangeLog::fromStored(readSetting(QStringLiteral("LastBookletPrinted"), QString()));
}

QList<Line> list(const QString& dataPath, const QDateTime& since, QString* error)
{
    QList<Line> lines;
    const QList<RecordSearch::Source>& sources = RecordSearch::sources();
    QList<int> order; // of each line, the category's place in the list of sources
    // Each change is matched to the first source whose table has the same name, case ignored. An
    // unmatched change shows its table name as both word and caption and sorts after every known
    // source.
    for (const ChangeLog::Change& c : ChangeLog::changesSince(dataPath, since, error)) {
        int at = -1;
        for (int i = 0; i < sources.size() && at < 0; ++i)
            if (sources[i].table.compare(c.table, Qt::CaseInsensitive) == 0)
                at = i;
        Line l;
        l.word = at >= 0 ? sources[at].word : c.table;
        l.category = at >= 0 ? sources[at].caption : c.table;
        static const char* const kinds[] = { "Added", "Changed", "Deleted" };
        // c.kind indexes these three words, so 0 reads as added, 1 as changed and 2 as deleted.
        l.kind = QString::fromLatin1(kinds[c.kind]);
        l.name = c.name;
        l.id = c.id;
        l.when = c.when;
        lines << l;
        order << (at >= 0 ? at : int(sources.size()));
    }
    QList<int> index(lines.size());
    std::iota(index.begin(), index.end(), 0);
    static const QStringList kindOrder { QStringLiteral("Added"), QStringLiteral("Changed"), QStringLiteral("Deleted") };
    // The indices are stable-sorted rather than the lines, so each line keeps its order entry.
    // With sources Addresses then Dates, an Addresses deletion comes before a Dates addition
    // whatever their times.
    std::stable_sort(index.begin(), index.end(), [&](int a, int b) {
        if (order[a] != order[b])
            return order[a] < order[b];
        const auto ka = kindOrder.indexOf(lines[a].kind), kb = kindOrder.indexOf(lines[b].kind);
        if (ka != kb)
            return ka < kb;
        return lines[a].when < lines[b].when;
    });
    QList<Line> sorted;
    for (int i : index)
        sorted << lines[i];
    return sorted;
}

} // namespace ChangesSince
