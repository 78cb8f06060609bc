// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Date patterns as the settings and the database texts write them ("dd/mm/yyyy", "dd mmm yyyy",
// "hh:mm AM/PM") translated to Qt's notation in this one place.

#include <QString>

// "dd" day, "mm" month (minutes right after an hour, "nn" minutes too), "mmm"/"mmmm" the month's short
// and full name, "yy"/"yyyy" the year, "hh"/"ss" hour and seconds, "AM/PM" the 12-hour marker; letters
// are read without regard to case. Any other letter, and text in double quotes or after a backslash,
// stays literal.  "dd/mm/yyyy" -> "dd/MM/yyyy", "HH:MM:SS" -> "hh:mm:ss".
QString toQtDatePattern(const QString& pattern);
