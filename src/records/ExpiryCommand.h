// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "ostrel [--home DIR] --coming-up [DAYS]": what runs out in the next DAYS days (30 when not given) and what
// has already run out, one line each on standard output (ISO date, category, record's name, field's caption,
// separated by tabs; a date that cannot be read says "unreadable" and gives the text). No window, no
// question, and the book is only read. "--ics OUT.ics" writes the calendar feed (birthdays, anniversaries and
// what runs out) to OUT.ics; both may be asked at once. Exit 0; 1 when the book cannot be read or the file
// not written; 2 for a mistaken command line.

#include <QStringList>

namespace ExpiryCommand {

bool isExpiryCommand(const QStringList& arguments);
int run(const QStringList& arguments);

} // namespace ExpiryCommand
