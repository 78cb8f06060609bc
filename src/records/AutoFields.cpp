// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoFields.h"

#include <QCoreApplication>

namespace {

// Background colours in the &H00BBGGRR& form the header gives; the membership and repairer fields
// pass -1 instead, which keeps the window colour.
constexpr qint64 AutoColour = 0x00C0E0FF;
constexpr qint64 TyresColour = 0x00C0FFFF;
constexpr qint64 OilColour = 0x00C0FFC0;
constexpr qint64 RepairsColour = 0x00FFFFC0;
// Vertical spacing between successive fields of a group, in twips: the automobile, tyre and
// repairer fields step by it, while the oil and repair groups write their offsets (300, 570, 870)
// as literals.
constexpr int RowStep = 300;

// Builds the 127 field places that the header counts: 5 membership, 5×6 automobile, 5×5 tyre, 8×4
// oil, 3 repairer and 8×4 repair fields. The list runs top to bottom within each column.
QList<AutoFieldPlace> buildPlaces()
{
    QList<AutoFieldPlace> out;
    // Every date field gets width 1545 whatever `width` is passed, so the 3000 default only
    // affects non-date fields.
    auto add
        = [&](const QString& label, const QString& field, bool right, int top, bool date, qint64 bg, int width = 2475) {
              AutoFieldPlace p;
              p.label = label;
              p.field = field;
              p.rightColumn = right;
              p.top = top;
              p.date = date;
              p.background = bg;
              p.width = date ? 1545 : width;
              out << p;
          };
    // Membership.
    add(QStringLiteral(QT_TRANSLATE_NOOP("AutoFields", "Name")), QStringLiteral("NAME"), false, 420, false, -1, 3000);
    // Labels repeat across groups ("Phone", "Date"), so a label alone never identifies a field;
    // the field name does, and autoFieldCaption adds the group heading to tell them apart.
    add(QStringLiteral(QT_TRANSLATE_NOOP("AutoFields", "Phone")), QStringLiteral("PHONE"), false, 720, false, -1, 3000);
    add(QStringLiteral(QT_TRANSLATE_NOOP("AutoFields", "Membership Number")), QStringLiteral("MEMBERSHIPNUM"), false, 1020, false, -1, 3000);
    add(QStringLiteral(QT_TRANSLATE_NOOP("AutoFields", "Expiration Date")), QStringLiteral("EXPIRATIONDATE"), false, 1320, true, -1);
    add(QStringLiteral(QT_TRANSLATE_NOOP("AutoFields", "Drivers Licence #")), QStringLiteral("DRIVERSLICENCE"), false, 1590, false, -1, 3000);
    // Automobiles.
    const int autoTops[] = { 2190, 4290, 6390, 8490, 10560 };
    for (int k = 1; k <= 5; ++k) {
        const int t = autoTops[k - 1];
        // Field names carry the group number as a prefix, e.g. k = 3 gives "AUTO3_MAKE".
        const QString f = QStringLiteral("AUTO%1_").arg(k);
        add(QStringLiteral(QT_TRANSLATE_NOOP("AutoFields", "Year")), f + QStringLiteral("YEAR"), false, t, false, AutoColour, 765);
        add(QStringLiteral(QT_TRANSLATE_NOOP("AutoFields", "Make")), f + QStringLiteral("MAKE"), false, t + RowStep, false, AutoColour);
        add(QStringLiteral(QT_TRANSLATE_NOOP("AutoFields", "Model")), f + QStringLiteral("MODEL"), false, t + 2 * RowStep, false, AutoColour);
        add(QStringLiteral(QT_TRANSLATE_NOOP("AutoFields", "Vehicle ID #")), f + QStringLiteral("VEHICLEIDNUM"), false, t + 3 * RowStep, false,
            AutoColour);
        add(QStringLiteral(QT_TRANSLATE_NOOP("AutoFields", "Plate #")), f + QStringLiteral("PLATENUM"), false, t + 4 * RowStep, false, AutoColour);
        add(QStringLiteral(QT_TRANSLATE_NOOP("AutoFields", "Warranty Expiry Date")), f + QStringLiteral("WARRANTYEXPIRES"), false, t + 5 * RowStep, true,
            AutoColour);
    }
    // Tyres.
    const int tyreTops[] = { 12630, 14400, 16170, 17970, 19740 };
    for (int k = 1; k <= 5; ++k) {
        const int t = tyreTops[k - 1];
        const QString f = QStringLiteral("TYRES%1_").arg(k);
        add(QStringLiteral(QT_TRANSLATE_NOOP("AutoFields", "Brand")), f + QStringLiteral("BRAND"), false, t, false, TyresColour);
        add(QStringLiteral(QT_TRANSLATE_NOOP("AutoFields", "Where purchased")), f + QStringLiteral("WHEREPURCHASED"), false, t + RowStep, false,
            TyresColour);
        add(QStringLiteral(QT_TRANSLATE_NOOP("AutoFields", "Phone")), f + QStringLiteral("PHONE"), false, t + 2 * RowStep, false, TyresColour);
        add(QStringLiteral(QT_TRANSLATE_NOOP("AutoFields", "Date Purchased")), f + QStringLiteral("DATEPURCHASED"), false, t + 3 * RowStep, true,
            TyresColour);
        // The tyre warranty sits 270 twips below the purchase date rather than a full RowStep,
        // e.g. tyres #1: 12630 + 900 + 270 = 13800.
        add(QStringLiteral(QT_TRANSLATE_NOOP("AutoFields", "Warranty Expiry Date")), f + QStringLiteral("WARRANTYEXPIRES"), false, t + 3 * RowStep + 270,
            true, TyresColour);
    }
    // Oil changes.
    const int oilTops[] = { 2190, 3630, 5100, 6570, 8100, 9540, 11010, 12480 };
    for (int k = 1; k <= 8; ++k) {
        const int t = oilTops[k - 1];
        const QString f = QStringLiteral("OIL%1_").arg(k);
        add(QStringLiteral(QT_TRANSLATE_NOOP("AutoFields", "Year Make Model")), f + QStringLiteral("YEARMAKEMODEL"), true, t, false, OilColour);
        add(QStringLiteral(QT_TRANSLATE_NOOP("AutoFields", "Date")), f + QStringLiteral("DATE"), true, t + 300, true, OilColour);
        add(QStringLiteral(QT_TRANSLATE_NOOP("AutoFields", "Serviced By")), f + QStringLiteral("SERVICEDBY"), true, t + 570, false, OilColour);
        add(QStringLiteral(QT_TRANSLATE_NOOP("AutoFields", "Oil Type")), f + QStringLiteral("OILTYPE"), true, t + 870, false, OilColour);
    }
    // Repairer.
    add(QStringLiteral(QT_TRANSLATE_NOOP("AutoFields", "Dealer")), QStringLiteral("REPAIR_DEALER"), true, 14010, false, -1);
    add(QStringLiteral(QT_TRANSLATE_NOOP("AutoFields", "Phone")), QStringLiteral("REPAIR_PHONE"), true, 14010 + RowStep, false, -1);
    add(QStringLiteral(QT_TRANSLATE_NOOP("AutoFields", "Service Manager")), QStringLiteral("REPAIR_SERVICEMANAGER"), true, 14010 + 2 * RowStep, false,
        -1);
    // Repairs.
    const int repairTops[] = { 15510, 17130, 18660, 20280, 21810, 23430, 24960, 26580 };
    for (int k = 1; k <= 8; ++k) {
        const int t = repairTops[k - 1];
        const QString f = QStringLiteral("REPAIRS%1_").arg(k);
        add(QStringLiteral(QT_TRANSLATE_NOOP("AutoFields", "Type of Repair")), f + QStringLiteral("TYPEOFREPAIR"), true, t, false, RepairsColour);
        add(QStringLiteral(QT_TRANSLATE_NOOP("AutoFields", "Date")), f + QStringLiteral("DATE"), true, t + 300, true, RepairsColour);
        add(QStringLiteral(QT_TRANSLATE_NOOP("AutoFields", "Serviced By")), f + QStringLiteral("SERVICEDBY"), true, t + 570, false, RepairsColour);
        add(QStringLiteral(QT_TRANSLATE_NOOP("AutoFields", "Warranty Date")), f + QStringLiteral("WARRANTYEXPIRES"), true, t + 870, true, RepairsColour);
    }
    return out;
}

// Each heading stands one RowStep above the first field of its group, which keeps the heading's
// top strictly smaller than that field's; autoFieldCaption depends on this. The top arrays here
// must match those in buildPlaces, or captions pick the wrong heading.
QList<AutoHeadingPlace> buildHeadings()
{
    QList<AutoHeadingPlace> out;
    const int autoTops[] = { 2190, 4290, 6390, 8490, 10560 };
    for (int k = 1; k <= 5; ++k)
        out << AutoHeadingPlace { QStringLiteral("Automobile #%1").arg(k), false, autoTops[k - 1] - 300, QT_TRANSLATE_NOOP("AutoFields", "Automobile #%1"), k };
    const int tyreTops[] = { 12630, 14400, 16170, 17970, 19740 };
    for (int k = 1; k <= 5; ++k)
        out << AutoHeadingPlace { QStringLiteral("Tyres #%1").arg(k), false, tyreTops[k - 1] - 300, QT_TRANSLATE_NOOP("AutoFields", "Tyres #%1"), k };
    const int oilTops[] = { 2190, 3630, 5100, 6570, 8100, 9540, 11010, 12480 };
    for (int k = 1; k <= 8; ++k)
        out << AutoHeadingPlace { QStringLiteral("Oil #%1").arg(k), true, oilTops[k - 1] - 300, QT_TRANSLATE_NOOP("AutoFields", "Oil #%1"), k };
    out << AutoHeadingPlace { QStringLiteral("Repairer"), true, 14010 - 300, QT_TRANSLATE_NOOP("AutoFields", "Repairer") };
    // The "Repairs" title sits two rows above Repair #1 (14910), below "Repairer" (13710) and
    // above the "Repair #1" heading (15210). It carries no number, so autoShownText translates it
    // without arg().
    out << AutoHeadingPlace { QStringLiteral("Repairs"), true, 15510 - 600, QT_TRANSLATE_NOOP("AutoFields", "Repairs") };
    const int repairTops[] = { 15510, 17130, 18660, 20280, 21810, 23430, 24960, 26580 };
    for (int k = 1; k <= 8; ++k)
        out << AutoHeadingPlace { QStringLiteral("Repair #%1").arg(k), true, repairTops[k - 1] - 300, QT_TRANSLATE_NOOP("AutoFields", "Repair #%1"), k };
    return out;
}

} // namespace

const QList<AutoFieldPlace>& autoFieldPlaces()
{
    // Built once on first call (a function-local static, whose initialisation C++ makes
    // thread-safe). The pointers that placeOf and autoFieldCaption return into it stay valid for
    // the rest of the program.
    static const QList<AutoFieldPlace> places = buildPlaces();
    return places;
}

const QList<AutoHeadingPlace>& autoHeadingPlaces()
{
    static const QList<AutoHeadingPlace> headings = buildHeadings();
    return headings;
}

namespace {

// Linear search, case-insensitive, so "auto1_make" finds "AUTO1_MAKE"; the first match wins, and
// nullptr means the surface does not show the field.
const AutoFieldPlace* placeOf(const QString& field)
{
    for (const AutoFieldPlace& p : autoFieldPlaces())
        if (p.field.compare(field, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

} // namespace

// Picks the lowest heading in the same column that is still above the field. Example:
// REPAIRS1_TYPEOFREPAIR, right column, top 15510; right-column headings above it run up to Repair
// #1 at 15210, so the result is "Repair #1 Type of Repair". NAME (top 420) has no left heading
// above it (the first is at 1890), so it gives "Name". Both parts are the English table texts.
QString autoFieldCaption(const QString& field)
{
    const AutoFieldPlace* p = placeOf(field);
    if (!p)
        return field;
    const AutoHeadingPlace* heading = nullptr;
    for (const AutoHeadingPlace& h : autoHeadingPlaces())
        if (h.rightColumn == p->rightColumn && h.top < p->top && (!heading || h.top > heading->top))
            heading = &h;
    return heading ? heading->text + QLatin1Char(' ') + p->label : p->label;
}

bool isAutoDateField(const QString& field)
{
    const AutoFieldPlace* p = placeOf(field);
    return p && p->date;
}

// The labels were marked with QT_TRANSLATE_NOOP under the "AutoFields" context, so their English
// text is the lookup key; an untranslated label comes back unchanged.
QString autoShownText(const AutoFieldPlace& place)
{
    return QCoreApplication::translate("AutoFields", place.label.toUtf8().constData());
}

QString autoShownText(const AutoHeadingPlace& heading)
{
    // A heading without a pattern shows its stored text untranslated.
    if (!heading.pattern)
        return heading.text;
    const QString shown = QCoreApplication::translate("AutoFields", heading.pattern);
    // A number of 0 (Repairer, Repairs) means the pattern has no %1 to fill.
    return heading.number > 0 ? shown.arg(heading.number) : shown;
}
