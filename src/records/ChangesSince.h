// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Changes since the last printed booklet": the records added, changed and deleted since the booklet was last
// made, category by category, so the user knows which printed pages are out of date.

#include <QDateTime>
#include <QList>
#include <QString>

namespace ChangesSince {

// When the last booklet was made; null when none was.
QDateTime lastBooklet();

struct Line {
    QString word; // the category's selection word (opens its screen)
    QString category; // as the screens are named
    QString kind; // "Added", "Changed" or "Deleted"
    QString name;
    qint64 id = -1;
    QDateTime when;
};
// By category (in the order the program lists them), then added, changed, deleted, then by time. Everything
// known when `since` is null.
QList<Line> list(const QString& dataPath, const QDateTime& since, QString* error = nullptr);

} // namespace ChangesSince
