#include "Expiry.h"

#include "AutoFields.h"
#include "Database.h"
#include "DateText.h"
#include "Globals.h"
#include "ScreenDefinitions.h"
#include "Settings.h"
#include "Utilities.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <QDateTime>

#include <algorithm>
#include <vector>
#include <optional>

namespace Expiry {

const QList<Meaning>& meanings()
{
    // Adding a meaning is adding a row.
    static const QList<Meaning> table {
        { "Bankcards", "BankCards", "EXPIRYDATE", "COMPANYNAME", "card expires", Kind::Expires, 0, 30 },
        { "Warranty", "Warranty", "WARRANTYEXPIRES", "NAME", "warranty ends", Kind::Expires, 0, 30 },
        { "Insurance", "Insurance", "POLICYDATES", "INSURANCETYPE", "policy ends", Kind::PolicyEnd, 0, 30 },
        { "Auto", "Auto", "EXPIRATIONDATE", "NAME", "membership expires", Kind::Expires, 0, 30 },
        { "Auto", "Auto", "AUTO#_WARRANTYEXPIRES", "AUTO#_MAKE", "vehicle warranty ends", Kind::Expires, 5, 30 },
        { "Auto", "Auto", "TYRES#_WARRANTYEXPIRES", "TYRES#_BRAND", "tyre warranty ends", Kind::Expires, 5, 30 },
        { "Auto", "Auto", "REPAIRS#_WARRANTYEXPIRES", "REPAIRS#_TYPEOFREPAIR", "repair warranty ends", Kind::Expires,
          8, 30 },
        { "Auto", "Auto", "OIL#_DATE", "OIL#_YEARMAKEMODEL", "oil change due", Kind::OilChange, 8, 14 },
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

    // A card's month and year: "02/27", "2/2027", "02-27".
    QDate cardMonthEnd(const QString& text)
    {
        int parts[2] = { 0, 0 };
        int widths[2] = { 0, 0 };
        int n = 0;
        for (const QChar c : text) {
            const ushort u = c.unicode();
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
        const int year = widths[1] == 2 ? DateText::centuryYear(parts[1], thisYear()) : parts[1];
        const QDate first(year, parts[0], 1);
        return first.addDays(first.daysInMonth() - 1);
    }

    // The screens' own numeric forms read directly ("31/12/2027", "5-3-27" for a day-first pattern): QDate's
    // pattern reader is slow over a whole book. Null when the text or the pattern is not of that kind.
    QDate numericDate(QStringView text, const QString& pattern)
    {
        int parts[3] = { 0, 0, 0 };
        int widths[3] = { 0, 0, 0 };
        int n = 0;
        bool inNumber = false;
        for (const QChar c : text) {
            if (c.unicode() >= '0' && c.unicode() <= '9') {
                if (!inNumber) {
                    if (n == 3)
                        return {};
                    inNumber = true;
                    ++n;
                }
                parts[n - 1] = parts[n - 1] * 10 + (c.unicode() - '0');
                if (++widths[n - 1] > 4)
                    return {};
            } else if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.')) {
                if (!inNumber)
                    return {};
                inNumber = false;
            } else {
                return {};
            }
        }
        if (n != 3 || !inNumber)
            return {};
        // Where day, month and year stand in the pattern, worked out once for the pattern in use.
        static thread_local QString lastPattern;
        static thread_local int order[3] = { -1, -1, -1 }; // day, month, year
        if (pattern != lastPattern) {
            lastPattern = pattern;
            const QString p = pattern.toLower();
            const qsizetype d = p.indexOf(QLatin1Char('d')), m = p.indexOf(QLatin1Char('m'));
            const qsizetype y = p.indexOf(QLatin1Char('y'));
            if (p.contains(QLatin1String("mmm")) || d < 0 || m < 0 || y < 0)
                order[0] = order[1] = order[2] = -1;
            else
                order[0] = int((d > m) + (d > y)), order[1] = int((m > d) + (m > y)), order[2] = int((y > d) + (y > m));
        }
        if (order[0] < 0)
            return {};
        const int dayAt = order[0], monthAt = order[1], yearAt = order[2];
        if (widths[dayAt] > 2 || widths[monthAt] > 2 || (widths[yearAt] != 2 && widths[yearAt] != 4))
            return {};
        int year = parts[yearAt];
        if (widths[yearAt] == 2)
            year = DateText::centuryYear(year, thisYear());
        return QDate(year, parts[monthAt], parts[dayAt]);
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

QDate readDate(const QString& original)
{
    const QString text = original.trimmed();
    if (text.isEmpty())
        return {};
    const QDate card = cardMonthEnd(text);
    if (card.isValid())
        return card;
    const QDate quick = numericDate(text, Ostrel::DateDisplayFormat);
    if (quick.isValid())
        return quick;
    return dateFromText(text);
}

QDate readPolicyEnd(const QString& text)
{
    // Most policies hold "from to until" in the screens' own form: the words read directly.
    QDate quick;
    for (const QStringView word : QStringView(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QDate d = numericDate(word, Ostrel::DateDisplayFormat);
        if (d.isValid())
            quick = d;
    }
    if (quick.isValid())
        return quick;
    // The pieces that look like dates, the last readable one wins.
    static const QRegularExpression piece(QStringLiteral("\\d{1,4}[/.-]\\d{1,2}(?:[/.-]\\d{1,4})?"));
    QDate last;
    auto it = piece.globalMatch(text);
    while (it.hasNext()) {
        const QDate d = readDate(it.next().captured());
        if (d.isValid())
            last = d;
    }
    return last.isValid() ? last : readDate(text);
}

int comingUpDays()
{
    bool ok = false;
    const int days = readSetting(QStringLiteral("ComingUpDays"), QString()).toInt(&ok);
    return ok && days >= 0 ? days : DefaultComingUpDays;
}

namespace {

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
    QList<Item> unreadable;
    for (const Meaning& m : meanings()) {
        // One query per table row: names are from the table above, never from outside.
        QStringList fields;
        QList<std::pair<QString, QString>> pairs; // date field, name field
        for (int k = m.groups ? 1 : 0; k <= m.groups; ++k) {
            const QString number = QString::number(k);
            QString field = m.field, name = m.nameField;
            if (m.groups) {
                field.replace(QLatin1Char('#'), number);
                name.replace(QLatin1Char('#'), number);
            }
            pairs.append({ field, name });
            fields << QLatin1Char('[') + field + QLatin1Char(']') << QLatin1Char('[') + name + QLatin1Char(']');
        }
        QList<QString> captions;
        for (const auto& pair : pairs)
            captions << captionOf(m, pair.first);
        // Stepped through SQLite itself: the book can be large and only texts are read.
        const QByteArray sql
            = QStringLiteral("SELECT [ID], %1 FROM [%2]").arg(fields.join(QLatin1Char(',')), m.table).toUtf8();
        sqlite3_stmt* st = nullptr;
        // Room for a line per record, so that the list is not moved as it grows.
        const QByteArray count = QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(m.table).toUtf8();
        if (sqlite3_prepare_v2(conn.handle(), count.constData(), int(count.size()), &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            items->reserve(items->size() + sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        st = nullptr;
        if (sqlite3_prepare_v2(conn.handle(), sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
            if (error)
                *error = QString::fromUtf8(sqlite3_errmsg(conn.handle()));
            return false;
        }
        // Read as UTF-8: SQLite keeps the texts so, and a name is made only for what is listed.
        const auto column = [st](int c) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, c)).trimmed() : QString();
        };
        const auto makeItem = [&](qsizetype i, qint64 id, const QString& text, const QDate& date) {
            Item item;
            item.category = m.category;
            item.table = m.table;
            item.id = id;
            item.field = pairs[i].first;
            item.leadDays = m.leadDays;
            item.oilChange = m.kind == Kind::OilChange;
            item.name = column(int(2 + 2 * i));
            item.caption = captions[i];
            item.what = m.what;
            item.text = text;
            item.date = date;
            item.readable = date.isValid();
            return item;
        };
        int step;
        while ((step = sqlite3_step(st)) == SQLITE_ROW) {
            const qint64 id = sqlite3_column_int64(st, 0);
            std::optional<Item> latestOil; // of the oil changes only the latest is due again
            for (qsizetype i = 0; i < pairs.size(); ++i) {
                if (sqlite3_column_bytes(st, int(1 + 2 * i)) == 0)
                    continue;
                const QString text = column(int(1 + 2 * i));
                if (text.isEmpty())
                    continue;
                const QDate date = m.kind == Kind::PolicyEnd ? readPolicyEnd(text) : readDate(text);
                if (!date.isValid()) {
                    unreadable << makeItem(i, id, text, date);
                    continue;
                }
                if (m.kind == Kind::OilChange) {
                    const QDate due = date.addDays(oilDays);
                    if (!latestOil || due > latestOil->date)
                        latestOil = makeItem(i, id, text, due);
                    continue;
                }
                if (horizon.isNull() || date <= horizon)
                    items->append(makeItem(i, id, text, date));
            }
            if (latestOil && (horizon.isNull() || latestOil->date <= horizon))
                items->append(*latestOil);
        }
        sqlite3_finalize(st);
        if (step != SQLITE_DONE) {
            if (error)
                *error = QString::fromUtf8(sqlite3_errmsg(conn.handle()));
            return false;
        }
    }
    // By date; on one day in the table's order, then the records' own. The keys are sorted, not the items.
    std::vector<std::pair<qint64, int>> order;
    order.reserve(size_t(items->size()));
    for (int i = 0; i < items->size(); ++i) {
        Item& item = (*items)[i];
        item.past = item.date < today;
        order.emplace_back(item.date.toJulianDay(), i);
    }
    std::sort(order.begin(), order.end());
    QList<Item> sorted;
    sorted.reserve(items->size() + unreadable.size());
    for (const auto& [day, i] : order)
        sorted.append(std::move((*items)[i]));
    for (Item& item : unreadable)
        sorted.append(std::move(item));
    *items = std::move(sorted);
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
    return item.name.isEmpty() ? item.caption + QStringLiteral(": ") + item.what
                               : item.name + QStringLiteral(": ") + item.what;
}

QString listLine(const Item& item)
{
    QStringList parts { item.readable ? item.date.toString(Qt::ISODate) : QStringLiteral("unreadable"), item.category,
                        item.name, item.caption };
    if (!item.readable)
        parts << item.text;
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
        said << (soon == 1 ? QStringLiteral("1 thing runs out") : QStringLiteral("%1 things run out").arg(soon))
                    + (days == 1 ? QStringLiteral(" by tomorrow") : QStringLiteral(" in the next %1 days").arg(days));
    if (past)
        said << (past == 1 ? QStringLiteral("1 has run out") : QStringLiteral("%1 have run out").arg(past));
    if (unreadable)
        said << (unreadable == 1 ? QStringLiteral("1 date cannot be read")
                                 : QStringLiteral("%1 dates cannot be read").arg(unreadable));
    if (said.isEmpty())
        return {};
    return QStringLiteral("  ") + said.join(QStringLiteral(", ")) + QStringLiteral(": click here to see them");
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
                             : summaryOf(i) + QStringLiteral(" (the date \"%1\" cannot be read)").arg(i.text));
    if (items.size() > Shown)
        lines << QStringLiteral("and %1 more: see Tools > Coming Up").arg(items.size() - Shown);
    *body = lines.join(QLatin1Char('\n'));
    return true;
}

QString reminderOccasion(const Item& item)
{
    QString what = item.what;
    if (!what.isEmpty())
        what[0] = what[0].toUpper();
    return what;
}

ReminderResult addReminder(const QString& dataPath, const Item& item, QString* error)
{
    if (!item.readable || !item.date.isValid()) {
        if (error)
            *error = QStringLiteral("\"%1\" is not a date that can be put in Dates by Month.").arg(item.text);
        return ReminderResult::Failed;
    }
    DbConnection conn(dataPath);
    if (!conn.isOpen()) {
        if (error)
            *error = conn.errorText();
        return ReminderResult::Failed;
    }
    const QString date = item.date.toString(Qt::ISODate);
    const QString name = item.name.isEmpty() ? item.caption : item.name;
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
