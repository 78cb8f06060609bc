#pragma once
// What runs out and when: one table says which dated field of which category means "runs out" (with the
// lead time a reminder wants), every such field is read through it, and the coming-up list gathers what
// runs out soon and what has run out already across the book.

#include <QDate>
#include <QList>
#include <QString>

namespace Expiry {

enum class Kind {
    Expires, // the field holds the day something runs out
    PolicyEnd, // a policy's dates ("01/01/2026 to 31/12/2026"): the last date in the text
    OilChange, // the last oil change: the next one is due an interval later
};

// One row of the table. "#" in `field` stands for the group numbers 1 to `groups` (the Auto screen's
// vehicles, tyre sets and oil changes).
struct Meaning {
    QString category; // the selection word of the record's screen
    QString table;
    QString field;
    QString nameField; // what names the record in the list
    QString what; // what runs out, as the list says it
    Kind kind = Kind::Expires;
    int groups = 0;
    int leadDays = 30; // how long before the day a reminder comes
};
const QList<Meaning>& meanings();

// Days between oil changes when the settings do not say ("OilChangeDays").
inline constexpr int DefaultOilChangeDays = 182;

// The day a stored text names, read in the forms the screens store: either display pattern, ISO, one-digit
// days and months, and a card's "MM/YY" or "MM/YYYY", which means the last day of that month. A null date
// when the text names no day.
QDate readDate(const QString& text);
// A policy's end: the last readable date in the text.
QDate readPolicyEnd(const QString& text);

struct Item {
    QDate date; // null when the text could not be read
    QString category;
    qint64 id = -1;
    QString name;
    QString caption; // the field as the screen names it
    QString what;
    QString text; // as stored
    bool readable = true;
    bool past = false; // already run out (before `today`)
};

// What runs out within `days` days from `today` and what has already run out, sorted by date (on one day in
// the table's order), followed by the texts that could not be read. False, with `error`, when the book
// could not be read.
bool comingUp(const QString& dataPath, const QDate& today, int days, QList<Item>* items, QString* error = nullptr);

} // namespace Expiry
