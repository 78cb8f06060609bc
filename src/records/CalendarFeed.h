// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calendar feed: the book's birthdays and anniversaries as yearly all-day events, and every date that
// runs out as an all-day event with a reminder at its lead time, in one iCalendar file. Each event keeps its
// identity from one export to the next (it is named after the record and the field), so a calendar program
// that takes the file again updates its events rather than doubling them.

#include <QByteArray>
#include <QDate>
#include <QString>

namespace CalendarFeed {

struct Counts {
    int dates = 0; // birthdays and anniversaries
    int expiries = 0;
    int unreadable = 0; // dates that run out but cannot be read: left out
};

// The feed of the book at `dataPath` (`today` decides what has run out). False, with `error`, when the book
// could not be read.
bool build(const QString& dataPath, const QDate& today, QByteArray* ics, Counts* counts = nullptr,
           QString* error = nullptr);
// Builds the feed and writes it to `path` (replaced whole, never half-written).
bool exportTo(const QString& dataPath, const QString& path, const QDate& today, Counts* counts = nullptr,
              QString* error = nullptr);

// The year a yearly date without a known year starts from.
inline constexpr int YearlessStart = 1970;

} // namespace CalendarFeed
