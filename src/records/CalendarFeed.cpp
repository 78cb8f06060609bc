// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalendarFeed.h"

#include "ContactImport.h"
#include "Database.h"
#include "Expiry.h"
#include "RecordExport.h"

#include <QSqlError>
#include <QSqlQuery>

#include <libical/ical.h>

#include <memory>

namespace CalendarFeed {

namespace {

    // Deleter for the calendar root. Freeing it on every return path also frees the events and
    // alarms added under it, since libical frees children with their parent.
    struct ComponentFree {
        void operator()(icalcomponent* c) const { icalcomponent_free(c); }
    };
    using Component = std::unique_ptr<icalcomponent, ComponentFree>;

    // The temporary lives until the end of the full expression, so `.constData()` passed straight
    // into an icalproperty_new_* call remains valid during that call.
    QByteArray utf8(const QString& text) { return text.toUtf8(); }

    // Marked as a date only, so DTSTART/DTEND are written as whole days with no time or zone.
    icaltimetype dayOf(const QDate& d)
    {
        icaltimetype t = icaltime_null_date();
        t.year = d.year();
        t.month = d.month();
        t.day = d.day();
        t.is_date = 1;
        return t;
    }

    // The parts every event has: its identity, when it was written, and one whole day.
    icalcomponent* newDayEvent(const QString& uid, const QDate& day, const QString& summary, const icaltimetype& stamp)
    {
        icalcomponent* ev = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        icalcomponent_add_property(ev, icalproperty_new_uid(utf8(uid).constData()));
        icalcomponent_add_property(ev, icalproperty_new_dtstamp(stamp));
        icalcomponent_add_property(ev, icalproperty_new_dtstart(dayOf(day)));
        // iCalendar all-day ends are exclusive: an event on 2024-03-05 ends 2024-03-06, covering
        // exactly one day.
        icalcomponent_add_property(ev, icalproperty_new_dtend(dayOf(day.addDays(1))));
        icalcomponent_add_property(ev, icalproperty_new_summary(utf8(summary).constData()));
        // A whole-day note, not time taken up.
        icalcomponent_add_property(ev, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        return ev;
    }

    void addCategory(icalcomponent* ev, const QString& category)
    {
        icalcomponent_add_property(ev, icalproperty_new_categories(utf8(category).constData()));
    }

    // Birthdays and anniversaries of the dates table, yearly.
    bool addYearlyDates(icalcomponent* cal, const QString& dataPath, const icaltimetype& stamp, Counts* counts,
                        QString* error)
    {
        DbConnection conn(dataPath, DbConnection::ReadOnly);
        if (!conn.isOpen()) {
            if (error)
                *error = conn.errorText();
            return false;
        }
        QSqlQuery q(conn.db());
        q.setForwardOnly(true);
        // UPPER makes the occasion match case-insensitive; ORDER BY ID keeps the output order the
        // same from one export to the next.
        if (!q.exec(QStringLiteral("SELECT [ID], [DATE], [NAME], [OCCASION] FROM [DATES] WHERE "
                                   "UPPER([OCCASION]) IN ('BIRTHDAY', 'ANNIVERSARY') ORDER BY [ID]"))) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
        while (q.next()) {
            // Keeps only the leading yyyy-MM-dd part of the stored value. Rows whose date cannot
            // be read are skipped without being counted.
            QDate day = QDate::fromString(q.value(1).toString().left(10), Qt::ISODate);
            if (!day.isValid())
                continue;
            const QString occasion = q.value(3).toString().trimmed().toLower();
            // A date with the unknown-year marker is moved to YearlessStart. A 29 February becomes
            // the 28th because 1970 is not a leap year and QDate would be invalid; such a date
            // therefore never reaches the leap-day rule below.
            if (day.year() == ContactImport::UnknownYear)
                day = QDate(YearlessStart, day.month(), day.month() == 2 && day.day() == 29 ? 28 : day.day());
            const QString name = q.value(2).toString().trimmed();
            // The UID is built from the row's ID, so re-importing updates the event instead of
            // adding a copy; an empty name reads "Someone: birthday".
            icalcomponent* ev = newDayEvent(QStringLiteral("dates-%1@ostrel").arg(q.value(0).toLongLong()), day,
                                            (name.isEmpty() ? QStringLiteral("Someone") : name) + QStringLiteral(": ")
                                                + occasion,
                                            stamp);
            // Cleared first so every BY* array is empty and only the fields set below count.
            icalrecurrencetype r;
            icalrecurrencetype_clear(&r);
            r.freq = ICAL_YEARLY_RECURRENCE;
            // With a known year, 29 February repeats as BYMONTH=2;BYMONTHDAY=-1, the last day of
            // February: the 29th in leap years, the 28th otherwise. ICAL_RECURRENCE_ARRAY_MAX ends
            // each array.
            if (day.month() == 2 && day.day() == 29) {
                // Kept on the last day of February in the years without a 29th.
                r.by_month[0] = 2;
                r.by_month[1] = ICAL_RECURRENCE_ARRAY_MAX;
                r.by_month_day[0] = -1;
                r.by_month_day[1] = ICAL_RECURRENCE_ARRAY_MAX;
            }
            icalcomponent_add_property(ev, icalproperty_new_rrule(r));
            // The query admits only the two occasions, so anything other than "birthday" is an
            // anniversary.
            addCategory(ev, occasion == QLatin1String("birthday") ? QStringLiteral("Birthday")
                                                                  : QStringLiteral("Anniversary"));
            icalcomponent_add_component(cal, ev);
            if (counts)
                ++counts->dates;
        }
        return true;
    }

    // Example: table "AUTO", ID 12, field "AUTO1_PLATENUM" gives "auto-12-auto1_platenum@ostrel".
    QString expiryUid(const Expiry::Item& item)
    {
        // The oil change is one event per vehicle record, whichever of its changes was the latest.
        const QString field = item.oilChange ? QStringLiteral("oil-change") : item.field().toLower();
        return QStringLiteral("%1-%2-%3@ostrel").arg(item.table().toLower()).arg(item.id).arg(field);
    }

} // namespace

// Counts are reset before anything can fail. On failure `ics` is left untouched and `counts` holds
// only what was added before the failure.
bool build(const QString& dataPath, const QDate& today, QByteArray* ics, Counts* counts, QString* error)
{
    if (counts)
        *counts = Counts {};
    QList<Expiry::Item> items;
    if (!Expiry::everyExpiry(dataPath, today, &items, error))
        return false;
    Component cal(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(cal.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal.get(), icalproperty_new_prodid("-//Ostrel//Ostrel dates and expiries//EN"));
    icalcomponent_add_property(cal.get(), icalproperty_new_calscale("GREGORIAN"));
    icalproperty* name = icalproperty_new_x("Ostrel");
    icalproperty_set_x_name(name, "X-WR-CALNAME");
    icalcomponent_add_property(cal.get(), name);
    // One stamp is shared by all events of this build.
    const icaltimetype stamp = icaltime_current_time_with_zone(icaltimezone_get_utc_timezone());

    if (!addYearlyDates(cal.get(), dataPath, stamp, counts, error))
        return false;
    for (const Expiry::Item& item : std::as_const(items)) {
        // Unreadable expiries are counted but get no event.
        if (!item.readable) {
            if (counts)
                ++counts->unreadable;
            continue;
        }
        const QString summary = Expiry::summaryOf(item);
        icalcomponent* ev = newDayEvent(expiryUid(item), item.date, summary, stamp);
        icalcomponent_add_property(
            ev, icalproperty_new_description(
                    utf8(QStringLiteral("%1, %2: \"%3\"").arg(item.category(), item.caption(), item.text())).constData()));
        addCategory(ev, item.category());
        // The reminder comes the lead time before the day (whatever year that falls in).
        icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        // With the time null the trigger is relative; a negative duration of leadDays puts the
        // reminder that many days before the start. A negative lead is clamped to 0, which fires
        // at the start of the day and keeps the unsigned cast from wrapping.
        icaltriggertype trigger;
        trigger.time = icaltime_null_time();
        trigger.duration = icaldurationtype_null_duration();
        trigger.duration.is_neg = 1;
        trigger.duration.days = unsigned(qMax(0, item.leadDays));
        icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
        icalcomponent_add_property(alarm, icalproperty_new_description(utf8(summary).constData()));
        icalcomponent_add_component(ev, alarm);
        icalcomponent_add_component(cal.get(), ev);
        if (counts)
            ++counts->expiries;
    }
    // The _r variant hands back a buffer the caller owns. It is copied into the QByteArray and
    // then released with icalmemory_free_buffer.
    char* text = icalcomponent_as_ical_string_r(cal.get());
    if (!text) {
        if (error)
            *error = QString::fromUtf8(icalerror_strerror(icalerrno));
        return false;
    }
    *ics = QByteArray(text);
    icalmemory_free_buffer(text);
    return true;
}

bool exportTo(const QString& dataPath, const QString& path, const QDate& today, Counts* counts, QString* error)
{
    QByteArray ics;
    // Nothing is written unless the build succeeds; `error` then comes from whichever step failed.
    return build(dataPath, today, &ics, counts, error) && RecordExport::writeExport(path, ics, error);
}

} // namespace CalendarFeed
