// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

// Date texts: the stored text is in the display pattern; the user types in the edit pattern (or the
// display pattern, or ISO). Patterns are in the settings' notation ("dd/mm/yyyy").
namespace DateText {
// The year a two-digit year stands for: one of the hundred years from 80 years before `thisYear` to 19
// years after it (in 2026: 1946 to 2045), so that both a birthday and a card's expiry date land right.
int centuryYear(int twoDigits, int thisYear);
// A two-digit year in `text` is read through centuryYear with the current year.
QDate parse(const QString& text, const QString& editPattern, const QString& displayPattern);
QString format(const QDate& date, const QString& pattern);
// The masked input of a numeric pattern: `typed` with the pattern's separators supplied between its
// parts ("31122029" -> "31/12/2029" for "dd/mm/yyyy"), any separator typed written as the pattern writes
// it, and digits past the last part dropped. A year at the end takes four digits. A text holding letters,
// or a pattern with a month name or a time, is returned as it is.
QString maskDigits(const QString& typed, const QString& pattern);
// A weekday's name (Monday = 1 ... Sunday = 7) in the user's language, in `format`; where no language is set
// (the C locale, whose narrow names are digits) the English name.
QString weekdayName(int day, QLocale::FormatType format);
} // namespace DateText
