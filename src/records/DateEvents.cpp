// SPDX-License-Identifier: GPL-3.0-or-later
#include "DateEvents.h"

#include <libical/ical.h>

namespace DateEvents {

namespace {

    // Attaches a non-standard property to the event: the value is made first and its X- name set
    // after. Once added, the property belongs to the component and is freed along with the
    // calendar.
    void addX(icalcomponent* ev, const char* name, const QString& value)
    {
        icalproperty* p = icalproperty_new_x(value.toUtf8().constData());
        icalproperty_set_x_name(p, name);
        icalcomponent_add_property(ev, p);
    }

    // A property that is missing gives a null C string, which becomes a null QString here rather
    // than being read as text.
    QString text(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

} // namespace

bool yearlyOccasion(const QString& occasion, bool othersYearly)
{
    // The occasion is trimmed and compared without case, so " birthday " counts as yearly whatever
    // othersYearly says.
    const QString o = occasion.trimmed();
    if (o.compare(QLatin1String("Birthday"), Qt::CaseInsensitive) == 0
        || o.compare(QLatin1String("Anniversary"), Qt::CaseInsensitive) == 0)
        return true;
    return othersYearly;
}

// Builds a VCALENDAR holding a single VEVENT and turns it into text. Freeing the calendar at the
// end also frees the event and every property added under it.
QByteArray toICalendar(const Event& e)
{
    icalcomponent* cal = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
    icalcomponent_add_property(cal, icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal, icalproperty_new_prodid("-//Ostrel//Ostrel//EN"));
    icalcomponent* ev = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(ev, icalproperty_new_uid(e.uid.toUtf8().constData()));
    // DTSTAMP is the moment of writing, in UTC, so two exports of the same event differ in this
    // line.
    icalcomponent_add_property(ev, icalproperty_new_dtstamp(icaltime_current_time_with_zone(icaltimezone_get_utc_timezone())));
    // The start is a bare DATE, not a DATE-TIME: with is_date set, 5 March 2027 is written as
    // 20270305. That makes it an all-day event with no time zone.
    struct icaltimetype start = icaltime_null_date();
    start.year = e.date.year();
    start.month = e.date.month();
    start.day = e.date.day();
    start.is_date = 1;
    icalcomponent_add_property(ev, icalproperty_new_dtstart(start));
    // The summary is the name alone, or "name (occasion)", such as "Ann (Birthday)". eventOf
    // rebuilds this same text to tell whether another client has changed it.
    const QString summary
        = e.occasion.isEmpty() ? e.name : QStringLiteral("%1 (%2)").arg(e.name, e.occasion);
    icalcomponent_add_property(ev, icalproperty_new_summary(summary.toUtf8().constData()));
    if (!e.occasion.isEmpty())
        icalcomponent_add_property(ev, icalproperty_new_categories(e.occasion.toUtf8().constData()));
    // TRANSPARENT means the day is not shown as busy time.
    icalcomponent_add_property(ev, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    if (e.yearly) {
        struct icalrecurrencetype r;
        // A cleared rule with only FREQ set is written as FREQ=YEARLY with no count or end, so the
        // event repeats on the start's month and day indefinitely.
        icalrecurrencetype_clear(&r);
        r.freq = ICAL_YEARLY_RECURRENCE;
        icalcomponent_add_property(ev, icalproperty_new_rrule(r));
    }
    // Both properties are written even when the occasion is empty, because eventOf needs both of
    // them to mark the event as its own.
    addX(ev, "X-OSTREL-NAME", e.name);
    addX(ev, "X-OSTREL-OCCASION", e.occasion);
    icalcomponent_add_component(cal, ev);
    // The text is copied into the QByteArray before the tree is freed.
    char* out = icalcomponent_as_ical_string(cal);
    const QByteArray data(out);
    icalcomponent_free(cal);
    return data;
}

namespace {

    // The event of one VEVENT; false when it has no date or no summary.
    bool eventOf(icalcomponent* ev, Event* e)
    {
        const struct icaltimetype start = icalcomponent_get_dtstart(ev);
        *e = Event();
        // A missing DTSTART leaves the date invalid, and the event is then rejected by the check
        // at the end.
        if (!icaltime_is_null_time(start) && icaltime_is_valid_time(start))
            e->date = QDate(start.year, start.month, start.day);
        e->uid = text(icalcomponent_get_uid(ev));
        const QString summary = text(icalcomponent_get_summary(ev)).trimmed();
        // Any RRULE counts as yearly, whatever frequency it gives.
        e->yearly = icalcomponent_get_first_property(ev, ICAL_RRULE_PROPERTY) != nullptr;
        bool hasName = false, hasOccasion = false;
        // When a name repeats among the X- properties, the last one read wins.
        for (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_X_PROPERTY); p;
             p = icalcomponent_get_next_property(ev, ICAL_X_PROPERTY)) {
            const QString name = text(icalproperty_get_x_name(p));
            if (name == QLatin1String("X-OSTREL-NAME")) {
                e->name = text(icalproperty_get_x(p));
                hasName = true;
            } else if (name == QLatin1String("X-OSTREL-OCCASION")) {
                e->occasion = text(icalproperty_get_x(p));
                hasOccasion = true;
            }
        }
        // This mark is provisional and is cleared below if the summary no longer matches.
        e->writtenByOstrel = hasName && hasOccasion;
        // Another client may have changed the summary: it is then the name, and the occasion stays.
        const QString ours = e->occasion.isEmpty() ? e->name : QStringLiteral("%1 (%2)").arg(e->name, e->occasion);
        // Take name "Ann" and occasion "Birthday", with the summary edited to "Anna (Birthday)".
        // It differs from "Ann (Birthday)", so the suffix " (Birthday)" is chopped off, the name
        // becomes "Anna", and the occasion is kept.
        if (!hasName || summary != ours) {
            const QString suffix = QStringLiteral(" (%1)").arg(e->occasion);
            e->name = hasOccasion && !e->occasion.isEmpty() && summary.endsWith(suffix) ? summary.chopped(suffix.size())
                                                                                       : summary;
            if (!hasOccasion) {
                if (icalproperty* c = icalcomponent_get_first_property(ev, ICAL_CATEGORIES_PROPERTY))
                    e->occasion = text(icalproperty_get_categories(c)).section(QLatin1Char(','), 0, 0).trimmed();
                if (e->occasion.isEmpty())
                    e->occasion = summary.contains(QLatin1String("birthday"), Qt::CaseInsensitive) ? QStringLiteral("Birthday")
                        : summary.contains(QLatin1String("anniversary"), Qt::CaseInsensitive)
                        ? QStringLiteral("Anniversary")
                        : QStringLiteral("Event");
            }
            e->writtenByOstrel = false;
        }
        return e->date.isValid() && !e->name.isEmpty();
    }

} // namespace

// A bare VEVENT and a VCALENDAR are both accepted. Only the first VEVENT is read, and the rest are
// ignored.
bool fromICalendar(const QByteArray& data, Event* e)
{
    icalcomponent* root = icalparser_parse_string(data.constData());
    if (!root)
        return false;
    icalcomponent* ev = icalcomponent_isa(root) == ICAL_VEVENT_COMPONENT
        ? root
        : icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT);
    // When no VEVENT is found, *e is left untouched, because eventOf is never called.
    const bool ok = ev && eventOf(ev, e);
    icalcomponent_free(root);
    return ok;
}

// Data that cannot be parsed gives an empty list with unreadable set to 0.
QList<Event> allFromICalendar(const QByteArray& data, int* unreadable)
{
    QList<Event> events;
    if (unreadable)
        *unreadable = 0;
    // Several calendars one after another come wrapped in one XROOT component.
    icalcomponent* root = icalparser_parse_string(data.constData());
    if (!root)
        return events;
    const auto take = [&](icalcomponent* ev) {
        Event e;
        // Each rejected VEVENT (one without a date or a name) is counted in unreadable rather than
        // listed.
        if (eventOf(ev, &e))
            events.append(e);
        else if (unreadable)
            ++*unreadable;
    };
    const auto eventsOf = [&](icalcomponent* calendar) {
        if (icalcomponent_isa(calendar) == ICAL_VEVENT_COMPONENT) {
            take(calendar);
            return;
        }
        for (icalcomponent* ev = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); ev;
             ev = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT))
            take(ev);
    };
    // Inside an XROOT, every child is searched for VEVENTs whatever its kind, and each calendar is
    // read in turn.
    if (icalcomponent_isa(root) == ICAL_XROOT_COMPONENT) {
        for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(root, ICAL_ANY_COMPONENT))
            eventsOf(c);
    } else {
        eventsOf(root);
    }
    icalcomponent_free(root);
    return events;
}

} // namespace DateEvents
