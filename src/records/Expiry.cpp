// SPDX-License-Identifier: GPL-3.0-or-later
#include "Expiry.h"

#include "AutoFields.h"
#include "Database.h"
#include "DateText.h"
#include "Globals.h"
#include "ScreenDefinitions.h"
#include "Settings.h"
#include "Utilities.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringTokenizer>

#include <sqlite3.h>

#include <QDateTime>

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>
#include <limits>

namespace Expiry {

const QList<Meaning>& meanings()
{
    // Adding a meaning is adding a row.
    static const QList<Meaning> table {
        { "Bankcards", "BankCards", "EXPIRYDATE", "COMPANYNAME", QT_TRANSLATE_NOOP("Expiry", "card expires"), Kind::Expires, 0, 30 },
        { "Warranty", "Warranty", "WARRANTYEXPIRES", "NAME", QT_TRANSLATE_NOOP("Expiry", "warranty ends"), Kind::Expires, 0, 30 },
        { "Insurance", "Insurance", "POLICYDATES", "INSURANCETYPE", QT_TRANSLATE_NOOP("Expiry", "policy ends"), Kind::PolicyEnd, 0, 30 },
        { "Auto", "Auto", "EXPIRATIONDATE", "NAME", QT_TRANSLATE_NOOP("Expiry", "membership expires"), Kind::Expires, 0, 30 },
        { "Auto", "Auto", "AUTO#_WARRANTYEXPIRES", "AUTO#_MAKE", QT_TRANSLATE_NOOP("Expiry", "vehicle warranty ends"), Kind::Expires, 5, 30 },
        { "Auto", "Auto", "TYRES#_WARRANTYEXPIRES", "TYRES#_BRAND", QT_TRANSLATE_NOOP("Expiry", "tyre warranty ends"), Kind::Expires, 5, 30 },
        { "Auto", "Auto", "REPAIRS#_WARRANTYEXPIRES", "REPAIRS#_TYPEOFREPAIR", QT_TRANSLATE_NOOP("Expiry", "repair warranty ends"), Kind::Expires,
          8, 30 },
        { "Auto", "Auto", "OIL#_DATE", "OIL#_YEARMAKEMODEL", QT_TRANSLATE_NOOP("Expiry", "oil change due"), Kind::OilChange, 8, 14 },
    };
    return table;
}

namespace {

    // The current year for two-digit years, worked out again at most once a minute: the calendar's own
    // reading of today is slow over a whole book.
    int thisYear()
    {
        static thread_local qint64 minute = -1;
        static thread_local int year = 0;
        const qint64 now = QDateTime::currentSecsSinceEpoch() / 60;
        if (now != minute) {
            minute = now;
            year = QDate::currentDate().year();
        }
        return year;
    }

    // A character of either kind of view as its UTF-16 unit.
    inline char16_t unit(QChar c) { return c.unicode(); }
    inline char16_t unit(char c) { return static_cast<unsigned char>(c); }
    inline char16_t unit(QLatin1Char c) { return c.unicode(); }

    // How the screens' numeric dates are read: where day, month and year stand in the display pattern (none
    // when the pattern names the month in words) and the year two-digit years are placed around.
    struct Reading {
        int dayAt = -1, monthAt = -1, yearAt = -1;
        int year = 0;
    };

    Reading readingOf(const QString& pattern, int year)
    {
        Reading r;
        r.year = year;
        const QString p = pattern.toLower();
        const qsizetype d = p.indexOf(QLatin1Char('d')), m = p.indexOf(QLatin1Char('m'));
        const qsizetype y = p.indexOf(QLatin1Char('y'));
        if (!p.contains(QLatin1String("mmm")) && d >= 0 && m >= 0 && y >= 0) {
            r.dayAt = int((d > m) + (d > y));
            r.monthAt = int((m > d) + (m > y));
            r.yearAt = int((y > d) + (y > m));
        }
        return r;
    }

    // The reading of the pattern in use now, worked out again when the pattern or the year changes.
    const Reading& readingNow()
    {
        static thread_local QString pattern;
        static thread_local Reading reading;
        const int year = thisYear();
        if (Ostrel::DateDisplayFormat != pattern || year != reading.year) {
            pattern = Ostrel::DateDisplayFormat;
            reading = readingOf(pattern, year);
        }
        return reading;
    }

    // A day of the calendar from its year, month and day; null when there is no such day. Worked out here for
    // the years of the common era: QDate's own constructor is slow over a whole book.
    // The days of a month (1 to 12) of a year of the common era.
    int monthLength(int year, int month)
    {
        static constexpr int lengths[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return lengths[month - 1] + (month == 2 && leap);
    }

    QDate dayOf(int year, int month, int day)
    {
        if (year < 1)
            return QDate(year, month, day);
        if (month < 1 || month > 12 || day < 1 || day > monthLength(year, month))
            return {};
        const qint64 a = (14 - month) / 12;
        const qint64 y = qint64(year) + 4800 - a;
        const qint64 m = month + 12 * a - 3;
        return QDate::fromJulianDay(day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045);
    }

    // A card's month and year: "02/27", "2/2027", "02-27".
    inline bool isDigit(char16_t u) { return u >= '0' && u <= '9'; }
    inline bool isSeparator(char16_t u) { return u == '/' || u == '-' || u == '.'; }

    // Whether the text starts as the commonest numeric date does: two digits, a separator, two digits and a
    // separator ("31/12/...").
    template<class View>
    bool twoByTwo(View text)
    {
        return text.size() >= 6 && isDigit(unit(text[0])) && isDigit(unit(text[1])) && isSeparator(unit(text[2]))
            && isDigit(unit(text[3])) && isDigit(unit(text[4])) && isSeparator(unit(text[5]));
    }

    template<class View>
    QDate cardMonthEnd(View text, const Reading& reading)
    {
        if (twoByTwo(text))
            return {}; // a second separator: a full date, not a card's month
        int parts[2] = { 0, 0 };
        int widths[2] = { 0, 0 };
        int n = 0;
        for (const auto c : text) {
            const ushort u = unit(c);
            if (u >= '0' && u <= '9') {
                if (n == 0)
                    n = 1;
                parts[n - 1] = parts[n - 1] * 10 + (u - '0');
                ++widths[n - 1];
            } else if ((u == '/' || u == '-' || u == '.') && n == 1 && widths[0] > 0) {
                n = 2;
            } else if (u != ' ') {
                return {};
            }
        }
        if (n != 2 || widths[0] > 2 || (widths[1] != 2 && widths[1] != 4) || parts[0] < 1 || parts[0] > 12)
            return {};
        const int year = widths[1] == 2 ? DateText::centuryYear(parts[1], reading.year) : parts[1];
        if (year < 1) {
            const QDate first(year, parts[0], 1);
            return first.addDays(first.daysInMonth() - 1);
        }
        return dayOf(year, parts[0], monthLength(year, parts[0]));
    }

    // The screens' own numeric forms read directly ("31/12/2027", "5-3-27" for a day-first pattern): QDate's
    // pattern reader is slow over a whole book. Null when the text or the pattern is not of that kind.
    template<class View>
    QDate numericDate(View text, const Reading& reading)
    {
        if (reading.dayAt < 0)
            return {};
        int parts[3] = { 0, 0, 0 };
        int widths[3] = { 0, 0, 0 };
        int n = 0;
        bool inNumber = false;
        // "31/12/2027" and "31/12/27" read by position, everything else digit by digit.
        const auto digit = [&](qsizetype i) { return int(unit(text[i]) - '0'); };
        if ((text.size() == 10 || text.size() == 8) && twoByTwo(text) && isDigit(unit(text[6]))
            && isDigit(unit(text[7])) && (text.size() == 8 || (isDigit(unit(text[8])) && isDigit(unit(text[9]))))) {
            parts[0] = digit(0) * 10 + digit(1);
            parts[1] = digit(3) * 10 + digit(4);
            parts[2] = digit(6) * 10 + digit(7);
            if (text.size() == 10)
                parts[2] = parts[2] * 100 + digit(8) * 10 + digit(9);
            widths[0] = widths[1] = 2;
            widths[2] = int(text.size()) - 6;
            n = 3;
            inNumber = true;
            text = text.sliced(0, 0);
        }
        for (const auto c : text) {
            const char16_t u = unit(c);
            if (u >= '0' && u <= '9') {
                if (!inNumber) {
                    if (n == 3)
                        return {};
                    inNumber = true;
                    ++n;
                }
                parts[n - 1] = parts[n - 1] * 10 + (u - '0');
                if (++widths[n - 1] > 4)
                    return {};
            } else if (u == '/' || u == '-' || u == '.') {
                if (!inNumber)
                    return {};
                inNumber = false;
            } else {
                return {};
            }
        }
        if (n != 3 || !inNumber)
            return {};
        const int dayAt = reading.dayAt, monthAt = reading.monthAt, yearAt = reading.yearAt;
        if (widths[dayAt] > 2 || widths[monthAt] > 2 || (widths[yearAt] != 2 && widths[yearAt] != 4))
            return {};
        int year = parts[yearAt];
        if (widths[yearAt] == 2)
            year = DateText::centuryYear(year, reading.year);
        return dayOf(year, parts[monthAt], parts[dayAt]);
    }

    QString captionOf(const Meaning& m, const QString& field)
    {
        if (m.table == QLatin1String("Auto"))
            return autoFieldCaption(field);
        for (const ScreenDefinition& s : categoryScreens())
            if (s.table.compare(m.table, Qt::CaseInsensitive) == 0)
                for (const FieldDefinition& f : s.fields)
                    if (f.field.compare(field, Qt::CaseInsensitive) == 0)
                        return f.label;
        return field;
    }

    int oilChangeDays()
    {
        bool ok = false;
        const int days = readSetting(QStringLiteral("OilChangeDays"), QString()).toInt(&ok);
        return ok && days > 0 ? days : DefaultOilChangeDays;
    }

} // namespace

namespace {

    // readDate on a view (UTF-16, or Latin-1 for a plain ASCII column): no copy of the text unless the slow
    // reader is needed.
    template<class View>
    QDate readDateView(View original, const Reading& reading)
    {
        const View text = original.trimmed();
        if (text.isEmpty())
            return {};
        const QDate card = cardMonthEnd(text, reading);
        if (card.isValid())
            return card;
        const QDate quick = numericDate(text, reading);
        if (quick.isValid())
            return quick;
        return dateFromText(text.toString());
    }

    // The commonest stored forms read straight from a column's bytes, as readDateView and readPolicyEndView
    // would read them: a full date "31/12/2027" with the year last in the display pattern, and a card's
    // "12/27". A null date says only that the quick way does not apply (the text is then read as usual).
    inline int twoDigits(const char* p) { return (p[0] - '0') * 10 + (p[1] - '0'); }

    QDate quickFullDate(const char* p, const Reading& reading)
    {
        if (reading.yearAt != 2 || !isDigit(char16_t(p[0])) || !isDigit(char16_t(p[1]))
            || !isSeparator(char16_t(p[2])) || !isDigit(char16_t(p[3])) || !isDigit(char16_t(p[4]))
            || !isSeparator(char16_t(p[5])))
            return {};
        for (int i = 6; i < 10; ++i)
            if (!isDigit(char16_t(p[i])))
                return {};
        const int first = twoDigits(p), second = twoDigits(p + 3);
        const int year = twoDigits(p + 6) * 100 + twoDigits(p + 8);
        if (year < 1)
            return {};
        return dayOf(year, reading.monthAt == 0 ? first : second, reading.dayAt == 0 ? first : second);
    }

    QDate quickDate(const char* p, int n, const Reading& reading)
    {
        if (n == 10)
            return quickFullDate(p, reading);
        if (n == 5 && isDigit(char16_t(p[0])) && isDigit(char16_t(p[1])) && isSeparator(char16_t(p[2]))
            && isDigit(char16_t(p[3])) && isDigit(char16_t(p[4]))) {
            const int month = twoDigits(p);
            if (month < 1 || month > 12)
                return {};
            const int year = DateText::centuryYear(twoDigits(p + 3), reading.year);
            return year < 1 ? QDate() : dayOf(year, month, monthLength(year, month));
        }
        return {};
    }

    // A policy's end when its last word is a full date: the last readable word is the end.
    QDate quickPolicyEnd(const char* p, int n, const Reading& reading)
    {
        if (n < 10 || (n > 10 && p[n - 11] != ' '))
            return {};
        return quickFullDate(p + n - 10, reading);
    }

    template<class View>
    QDate readPolicyEndView(View text, const Reading& reading)
    {
        // Most policies hold "from to until" in the screens' own form: the words (between blanks) read directly.
        QDate quick;
        const qsizetype size = text.size();
        for (qsizetype at = 0; at < size;) {
            while (at < size && unit(text[at]) == ' ')
                ++at;
            qsizetype end = at;
            if constexpr (std::is_same_v<View, QLatin1StringView>) {
                const void* blank = std::memchr(text.data() + at, ' ', size_t(size - at));
                end = blank ? static_cast<const char*>(blank) - text.data() : size;
            } else {
                while (end < size && unit(text[end]) != ' ')
                    ++end;
            }
            if (end > at) {
                const QDate d = numericDate(text.sliced(at, end - at), reading);
                if (d.isValid())
                    quick = d;
            }
            at = end;
        }
        if (quick.isValid())
            return quick;
        // The pieces that look like dates, the last readable one wins.
        static const QRegularExpression piece(QStringLiteral("\\d{1,4}[/.-]\\d{1,2}(?:[/.-]\\d{1,4})?"));
        const QString whole = text.toString();
        QDate last;
        auto it = piece.globalMatch(whole);
        while (it.hasNext()) {
            const QDate d = readDateView(it.next().capturedView(), reading);
            if (d.isValid())
                last = d;
        }
        return last.isValid() ? last : readDateView(QStringView(whole), reading);
    }

} // namespace

QDate readDate(const QString& text)
{
    return readDateView(QStringView(text), readingNow());
}

QDate readPolicyEnd(const QString& text)
{
    return readPolicyEndView(QStringView(text), readingNow());
}

int comingUpDays()
{
    bool ok = false;
    const int days = readSetting(QStringLiteral("ComingUpDays"), QString()).toInt(&ok);
    return ok && days >= 0 ? days : DefaultComingUpDays;
}

namespace {

// What each dated field of the table shows, made once: field names with their group numbers and the
// screens' captions. Items point into it, so an item carries none of these strings itself.
struct FieldsOf {
    QList<About> abouts; // one per group (one when the meaning has no groups)
    QList<QString> nameFields;
    QByteArray select; // SELECT [ID], date field, name field, ... FROM table
    QByteArray highest; // the highest ID
};

const QList<FieldsOf>& fieldsOfMeanings()
{
    static const QList<FieldsOf> all = [] {
        QList<FieldsOf> out;
        for (const Meaning& m : meanings()) {
            FieldsOf f;
            QStringList columns;
            for (int k = m.groups ? 1 : 0; k <= m.groups; ++k) {
                QString field = m.field, name = m.nameField;
                if (m.groups) {
                    field.replace(QLatin1Char('#'), QString::number(k));
                    name.replace(QLatin1Char('#'), QString::number(k));
                }
                f.abouts.append({ m.category, m.table, field, captionOf(m, field), m.what, m.leadDays,
                                  m.kind == Kind::OilChange });
                f.nameFields.append(name);
                columns << QLatin1Char('[') + field + QLatin1Char(']') << QLatin1Char('[') + name + QLatin1Char(']');
            }
            // Names are from the table above, never from outside.
            f.select = QStringLiteral("SELECT [ID], %1 FROM [%2]").arg(columns.join(QLatin1Char(',')), m.table).toUtf8();
            f.highest = QStringLiteral("SELECT MAX([ID]) FROM [%1]").arg(m.table).toUtf8();
            out.append(std::move(f));
        }
        return out;
    }();
    return all;
}

// Whether a column's text is plain ASCII (nearly every date), so it can be read as Latin-1 where it lies.
bool plainAscii(const char* p, int n)
{
    // Eight bytes at a time: a date is a word or three of them.
    constexpr quint64 high = 0x8080808080808080ull;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 word;
        std::memcpy(&word, p + i, 8);
        if (word & high)
            return false;
    }
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    return true;
}

// What the reading finds of one dated field before the list is made: small, so that the list is sorted by
// moving these and each item is made once, in its place.
struct Found {
    qint64 id;
    qint64 day; // the Julian day
    const About* about;
    quint32 nameAt; // the names of one list stay well below 4 GiB (checked as they are read)
    qint32 nameLength;
};

// A column's text as UTF-8 bytes (none for NULL). In a UTF-8 book, read where SQLite holds it: asking for the
// text itself makes SQLite copy each value to end it with a zero byte.
const char* columnText(sqlite3_stmt* st, int c, bool utf8, int* n)
{
    const void* p = utf8 ? sqlite3_column_blob(st, c) : sqlite3_column_text(st, c);
    *n = p ? sqlite3_column_bytes(st, c) : 0;
    return static_cast<const char*>(p);
}

// Whether the book keeps its texts as UTF-8.
bool keepsUtf8(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    bool utf8 = false;
    if (sqlite3_prepare_v2(db, "PRAGMA encoding", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        utf8 = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "UTF-8") == 0;
    sqlite3_finalize(st);
    return utf8;
}

// The names of one list as they are read, one after another in the buffer its items share at the end. Written
// through a plain pointer: appending to the array itself checks too much for a short name each time. Room
// made and not written to costs no memory.
class NameBuffer {
public:
    qsizetype size() const { return m_used; }
    void reserve(qsizetype more)
    {
        if (m_used + more > m_bytes.size()) {
            m_bytes.resize(m_used + more);
            m_data = m_bytes.data();
        }
    }
    void append(const char* p, qsizetype n)
    {
        if (m_used + n > m_bytes.size())
            reserve(std::max(n, m_bytes.size() + 4096));
        std::memcpy(m_data + m_used, p, size_t(n));
        m_used += n;
    }
    QByteArray take()
    {
        m_bytes.truncate(m_used);
        m_data = nullptr;
        m_used = 0;
        return std::move(m_bytes);
    }

private:
    QByteArray m_bytes;
    char* m_data = nullptr;
    qsizetype m_used = 0;
};

// The list up to `horizon` (everything when it is null).
bool collect(const QString& dataPath, const QDate& today, const QDate& horizon, QList<Item>* items, QString* error)
{
    items->clear();
    DbConnection conn(dataPath, DbConnection::ReadOnly);
    if (!conn.isOpen()) {
        if (error)
            *error = conn.errorText();
        return false;
    }
    const int oilDays = oilChangeDays();
    const qint64 last = horizon.isNull() ? std::numeric_limits<qint64>::max() : horizon.toJulianDay();
    QList<Item> unreadable;
    const QList<Meaning>& all = meanings();
    const QList<FieldsOf>& fieldsOf = fieldsOfMeanings();
    NameBuffer read;
    QString unreadableText;
    std::vector<Found> found;
    const Reading reading = readingNow();
    const bool utf8 = keepsUtf8(conn.handle());
    for (qsizetype mi = 0; mi < all.size(); ++mi) {
        const Meaning& m = all[mi];
        const FieldsOf& f = fieldsOf[mi];
        sqlite3_stmt* st = nullptr;
        // Room for a line per record, so that what is found is not moved as it grows: the highest ID bounds the
        // count and is found without reading the table.
        if (sqlite3_prepare_v2(conn.handle(), f.highest.constData(), int(f.highest.size()), &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW) {
            const qint64 rows = qBound(qint64(0), qint64(sqlite3_column_int64(st, 0)), qint64(1) << 20);
            found.reserve(found.size() + size_t(rows));
            // The names likewise, at a short name's length each: room not written to costs no memory.
            read.reserve(rows * 16);
        }
        sqlite3_finalize(st);
        st = nullptr;
        // Stepped through SQLite itself: the book can be large and only texts are read.
        if (sqlite3_prepare_v2(conn.handle(), f.select.constData(), int(f.select.size()), &st, nullptr) != SQLITE_OK) {
            if (error)
                *error = QString::fromUtf8(sqlite3_errmsg(conn.handle()));
            return false;
        }
        // The names listed go into one buffer as SQLite holds them; each item's string is made when it is shown.
        const auto nameOf = [&](qsizetype i, qsizetype* at, qsizetype* length) {
            const int c = int(2 + 2 * i);
            int n = 0;
            const char* p = columnText(st, c, utf8, &n);
            *at = read.size();
            *length = n;
            if (n > 0)
                read.append(p, n);
        };
        const auto find = [&](qsizetype i, qint64 id, const QDate& date) {
            Found& x = found.emplace_back();
            x.id = id;
            x.day = date.toJulianDay();
            x.about = &f.abouts[i];
            qsizetype at = 0, length = 0;
            nameOf(i, &at, &length);
            x.nameAt = quint32(at);
            x.nameLength = qint32(length);
        };
        const qsizetype groups = f.abouts.size();
        int step;
        while ((step = sqlite3_step(st)) == SQLITE_ROW) {
            const auto id = [st] { return sqlite3_column_int64(st, 0); }; // read only for a row that is listed
            qsizetype latestOil = -1; // of the oil changes only the latest is due again
            QDate latestDue;
            for (qsizetype i = 0; i < groups; ++i) {
                const int c = int(1 + 2 * i);
                int n = 0;
                const char* p = columnText(st, c, utf8, &n);
                if (n == 0)
                    continue;
                QDate date = !plainAscii(p, n) ? QDate()
                    : m.kind == Kind::PolicyEnd  ? quickPolicyEnd(p, n, reading)
                                                 : quickDate(p, n, reading);
                const auto readAs = [&](auto text) {
                    text = text.trimmed();
                    if (text.isEmpty())
                        return false;
                    date = m.kind == Kind::PolicyEnd ? readPolicyEndView(text, reading) : readDateView(text, reading);
                    if (!date.isValid())
                        unreadableText = text.toString();
                    return true;
                };
                if (!date.isValid()
                    && !(plainAscii(p, n) ? readAs(QLatin1StringView(p, n))
                                          : readAs(QStringView(QString::fromUtf8(p, n)))))
                    continue;
                if (!date.isValid()) {
                    Item& item = unreadable.emplaceBack();
                    item.id = id();
                    item.about = &f.abouts[i];
                    item.leadDays = m.leadDays;
                    item.oilChange = m.kind == Kind::OilChange;
                    item.readable = false;
                    qsizetype nameLength = 0;
                    nameOf(i, &item.nameAt, &nameLength);
                    item.nameLength = qint32(nameLength);
                    const QByteArray text = unreadableText.toUtf8();
                    read.append(text.constData(), text.size());
                    item.textLength = qint32(text.size());
                    continue;
                }
                if (m.kind == Kind::OilChange) {
                    const QDate due = date.addDays(oilDays);
                    if (latestOil < 0 || due > latestDue)
                        latestOil = i, latestDue = due;
                    continue;
                }
                if (date.toJulianDay() <= last)
                    find(i, id(), date);
            }
            if (latestOil >= 0 && latestDue.toJulianDay() <= last)
                find(latestOil, id(), latestDue);
        }
        sqlite3_finalize(st);
        if (step != SQLITE_DONE) {
            if (error)
                *error = QString::fromUtf8(sqlite3_errmsg(conn.handle()));
            return false;
        }
        if (read.size() > std::numeric_limits<quint32>::max()) {
            if (error)
                *error = QStringLiteral("The names to list are too many to hold.");
            return false;
        }
    }
    // By date; on one day in the table's order, then the records' own. The days of a list lie close together,
    // so what was found is counted into its days and each item made straight in its place (a stable sort); a
    // list spread over centuries is sorted by keys first.
    qint64 first = std::numeric_limits<qint64>::max(), lastDay = std::numeric_limits<qint64>::min();
    for (const Found& x : found) {
        first = std::min(first, x.day);
        lastDay = std::max(lastDay, x.day);
    }
    const auto count = qsizetype(found.size());
    const bool counted = count > 0 && lastDay - first < 4 * count + 4096;
    std::vector<qsizetype> starts; // where the next item of each day goes
    if (counted) {
        starts.assign(size_t(lastDay - first + 2), 0);
        for (const Found& x : found)
            ++starts[size_t(x.day - first + 1)];
        for (size_t d = 1; d < starts.size(); ++d)
            starts[d] += starts[d - 1];
    } else {
        std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.day < b.day; });
    }
    // The names are shared now that none is added any more.
    auto* made = new ListTexts;
    made->bytes = read.take();
    const QExplicitlySharedDataPointer<const ListTexts> texts(made);
    const qint64 todayDay = today.toJulianDay();
    items->reserve(count + unreadable.size());
    items->resize(count);
    Item* const out = items->data();
    for (qsizetype k = 0; k < count; ++k) {
        const Found& x = found[size_t(k)];
        Item& item = out[counted ? starts[size_t(x.day - first)]++ : k];
        item.date = QDate::fromJulianDay(x.day);
        item.id = x.id;
        item.about = x.about;
        item.leadDays = qint16(x.about->leadDays);
        item.past = x.day < todayDay;
        item.oilChange = x.about->oilChange;
        item.texts = texts;
        item.nameAt = x.nameAt;
        item.nameLength = x.nameLength;
    }
    for (Item& item : unreadable) {
        item.texts = texts;
        items->append(std::move(item));
    }
    return true;
}

} // namespace

bool comingUp(const QString& dataPath, const QDate& today, int days, QList<Item>* items, QString* error)
{
    return collect(dataPath, today, today.addDays(qMax(0, days)), items, error);
}

bool everyExpiry(const QString& dataPath, const QDate& today, QList<Item>* items, QString* error)
{
    return collect(dataPath, today, QDate(), items, error);
}

QString summaryOf(const Item& item)
{
    const QString name = item.name();
    return (name.isEmpty() ? item.caption() : name) + QStringLiteral(": ") + item.what();
}

QString listLine(const Item& item)
{
    QStringList parts { item.readable ? item.date.toString(Qt::ISODate) : QStringLiteral("unreadable"), item.category(),
                        item.name(), item.caption() };
    if (!item.readable)
        parts << item.text();
    // A tab or line break typed into a name must not split the line.
    for (QString& p : parts)
        for (QChar& c : p)
            if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
                c = QLatin1Char(' ');
    return parts.join(QLatin1Char('\t'));
}

QString messageLine(const QList<Item>& items, int days)
{
    int soon = 0, past = 0, unreadable = 0;
    for (const Item& i : items) {
        if (!i.readable)
            ++unreadable;
        else if (i.past)
            ++past;
        else
            ++soon;
    }
    QStringList said;
    if (soon)
        said << (soon == 1 ? QCoreApplication::translate("Expiry", "1 thing runs out") : QCoreApplication::translate("Expiry", "%1 things run out").arg(soon))
                    + (days == 1 ? QCoreApplication::translate("Expiry", " by tomorrow") : QCoreApplication::translate("Expiry", " in the next %1 days").arg(days));
    if (past)
        said << (past == 1 ? QCoreApplication::translate("Expiry", "1 has run out") : QCoreApplication::translate("Expiry", "%1 have run out").arg(past));
    if (unreadable)
        said << (unreadable == 1 ? QCoreApplication::translate("Expiry", "1 date cannot be read")
                                 : QCoreApplication::translate("Expiry", "%1 dates cannot be read").arg(unreadable));
    if (said.isEmpty())
        return {};
    return QStringLiteral("  ") + said.join(QStringLiteral(", ")) + QCoreApplication::translate("Expiry", ": click here to see them");
}

bool noticeText(const QList<Item>& items, int days, QString* summary, QString* body)
{
    const QString line = messageLine(items, days).trimmed();
    if (line.isEmpty())
        return false;
    *summary = line.section(QLatin1Char(':'), 0, 0);
    constexpr int Shown = 5;
    QStringList lines;
    for (const Item& i : items.mid(0, Shown))
        lines << (i.readable ? DateText::format(i.date, Ostrel::DateDisplayFormat) + QStringLiteral("  ") + summaryOf(i)
                             : summaryOf(i) + QCoreApplication::translate("Expiry", " (the date \"%1\" cannot be read)").arg(i.text()));
    if (items.size() > Shown)
        lines << QCoreApplication::translate("Expiry", "and %1 more: see Tools > Coming Up").arg(items.size() - Shown);
    *body = lines.join(QLatin1Char('\n'));
    return true;
}

QString reminderOccasion(const Item& item)
{
    QString what = item.what();
    if (!what.isEmpty())
        what[0] = what[0].toUpper();
    return what;
}

ReminderResult addReminder(const QString& dataPath, const Item& item, QString* error)
{
    if (!item.readable || !item.date.isValid()) {
        if (error)
            *error = QCoreApplication::translate("Expiry", "\"%1\" is not a date that can be put in Dates by Month.").arg(item.text());
        return ReminderResult::Failed;
    }
    DbConnection conn(dataPath);
    if (!conn.isOpen()) {
        if (error)
            *error = conn.errorText();
        return ReminderResult::Failed;
    }
    const QString date = item.date.toString(Qt::ISODate);
    QString name = item.name();
    if (name.isEmpty())
        name = item.caption();
    const QString occasion = reminderOccasion(item);
    QSqlQuery q(conn.db());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM [DATES] WHERE substr([DATE], 1, 10) = ? AND [NAME] = ? AND "
                             "[OCCASION] = ?"));
    q.addBindValue(date);
    q.addBindValue(name.left(100));
    q.addBindValue(occasion.left(100));
    if (!q.exec() || !q.next()) {
        if (error)
            *error = q.lastError().text();
        return ReminderResult::Failed;
    }
    if (q.value(0).toInt() > 0)
        return ReminderResult::AlreadyThere;
    QSqlQuery insert(conn.db());
    insert.prepare(QStringLiteral("INSERT INTO [DATES] ([DATE], [NAME], [OCCASION]) VALUES (?, ?, ?)"));
    insert.addBindValue(date);
    insert.addBindValue(name.left(100));
    insert.addBindValue(occasion.left(100));
    if (!insert.exec()) {
        if (error)
            *error = insert.lastError().text();
        return ReminderResult::Failed;
    }
    return ReminderResult::Added;
}

} // namespace Expiry
