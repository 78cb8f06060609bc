// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What runs out and when: one table says which dated field of which category means "runs out" (with the
// lead time a reminder wants), every such field is read through it, and the coming-up list gathers what
// runs out soon and what has run out already across the book.

#include <QDate>
#include <QList>
#include <QSharedData>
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

// What an item of one dated field shows beside its date: the category, table and field, the caption the
// screen gives the field and what runs out. Made once per field of the table and shared by every item.
struct About {
    QString category; // the selection word of the record's screen
    QString table;
    QString field; // the stored field (for the oil change: the latest one's)
    QString caption; // the field as the screen names it
    QString what;
    int leadDays = 30;
    bool oilChange = false;
};

// The texts of one list (its records' names and the dates that could not be read), one after another: its
// items share it and point into it.
struct ListTexts : QSharedData {
    QByteArray bytes;
};

// One item of a list, small (the list may hold most of a book): its strings are made when they are asked for.
struct Item {
    QDate date; // null when the text could not be read
    qint64 id = -1;
    const About* about = nullptr; // never null in a list the functions below make
    QExplicitlySharedDataPointer<const ListTexts> texts;
    qsizetype nameAt = 0;
    qint32 nameLength = 0;
    qint32 textLength = 0; // the unreadable text, after the name
    qint16 leadDays = 30;
    bool readable = true;
    bool past = false; // already run out (before `today`)
    bool oilChange = false;

    const QString& category() const { return (about ? about : &none())->category; }
    const QString& table() const { return (about ? about : &none())->table; }
    const QString& field() const { return (about ? about : &none())->field; }
    const QString& caption() const { return (about ? about : &none())->caption; }
    const QString& what() const { return (about ? about : &none())->what; }
    // The record's name, as stored (trimmed).
    QString name() const
    {
        return texts ? QString::fromUtf8(texts->bytes.constData() + nameAt, nameLength).trimmed() : QString();
    }
    // The date's text as stored, kept for a text that could not be read (a readable one is its date).
    QString text() const
    {
        return texts && textLength ? QString::fromUtf8(texts->bytes.constData() + nameAt + nameLength, textLength)
                                   : QString();
    }

private:
    static const About& none()
    {
        static const About empty;
        return empty;
    }
};

} // namespace Expiry

// An item moves as its bytes: a long list grows and is sorted without touching each string.
Q_DECLARE_TYPEINFO(Expiry::Item, Q_RELOCATABLE_TYPE);

namespace Expiry {

// Days ahead the coming-up list looks when nobody says ("ComingUpDays").
inline constexpr int DefaultComingUpDays = 30;
int comingUpDays();

// What runs out within `days` days from `today` and what has already run out, sorted by date (on one day in
// the table's order), followed by the texts that could not be read. False, with `error`, when the book
// could not be read.
bool comingUp(const QString& dataPath, const QDate& today, int days, QList<Item>* items, QString* error = nullptr);
// Every date that runs out, whenever it is (the same order, the unreadable ones last).
bool everyExpiry(const QString& dataPath, const QDate& today, QList<Item>* items, QString* error = nullptr);

// "Harbour Bank: card expires".
QString summaryOf(const Item& item);
// The line of the command line's list: ISO date (or "unreadable"), category, name and caption, with tabs
// between; an unreadable one adds the text as stored.
QString listLine(const Item& item);
// The messages line's words for a list: how many run out soon and how many have, or "" when none.
QString messageLine(const QList<Item>& items, int days);

// The desktop notice of a list: a summary (as the messages line says it) and a body of the first few items,
// one line each. False when the list holds nothing to say.
bool noticeText(const QList<Item>& items, int days, QString* summary, QString* body);

enum class ReminderResult { Added, AlreadyThere, Failed };
// "Add to Dates by Month": a record of the dates table on the day the item runs out, named after the record
// and saying what runs out. One already there (same day, name and occasion) is not added twice.
ReminderResult addReminder(const QString& dataPath, const Item& item, QString* error = nullptr);
// The occasion a reminder carries: "Card expires".
QString reminderOccasion(const Item& item);

} // namespace Expiry
