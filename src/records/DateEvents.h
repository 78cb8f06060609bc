// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A record of Dates by Month as an iCalendar event, through libical: an all-day event on the date, yearly
// (RRULE:FREQ=YEARLY) for birthdays and anniversaries and, as the user chose, for the other occasions. The
// name and occasion ride along in X-OSTREL-NAME and X-OSTREL-OCCASION so they come back exactly; an event
// written by another client gives its SUMMARY as the name and its first CATEGORIES (else "Birthday" or
// "Anniversary" when the summary says so, else "Event") as the occasion.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace DateEvents {

struct Event {
    QDate date;
    QString name;
    QString occasion;
    QString uid;
    bool yearly = true;
    bool writtenByOstrel = false;
};

QByteArray toICalendar(const Event& event);
// False when the data holds no event with a date and a summary.
bool fromICalendar(const QByteArray& data, Event* event);
// Every event of an iCalendar file (one or more calendars) that has a date and a summary; `unreadable` gets
// the number of events without.
QList<Event> allFromICalendar(const QByteArray& data, int* unreadable = nullptr);
// Whether an occasion recurs every year: birthdays and anniversaries always, the others when `othersYearly`.
bool yearlyOccasion(const QString& occasion, bool othersYearly);

} // namespace DateEvents
