// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenDefinitions.h"

#include <QCoreApplication>

namespace {

// Named colours in the &H00BBGGRR& form that ScreenDefinition::background documents; they are
// qint64 to match background and gridBackColour.
constexpr qint64 Peach = 0x00C0E0FF;
constexpr qint64 PaleYellow = 0x00C0FFFF;
constexpr qint64 LightGreen = 0x00C0FFC0;

// Builds a one-line text field. Unlike the FieldDefinition default, disabledWhenEmpty defaults to
// true here. Every field built through text, multi or date has it set unless the caller passes
// false, as Warranty's Model and date fields do.
FieldDefinition text(const QString& label, const QString& field, int maxLength, const QString& control,
                     bool disabledWhenEmpty = true)
{
    FieldDefinition f;
    f.label = label;
    f.field = field;
    f.maxLength = maxLength;
    f.control = control;
    f.disabledWhenEmpty = disabledWhenEmpty;
    return f;
}

// Builds on text and then switches the kind. Column, white and stretch keep their defaults, so
// callers that need the second column or stretching set them on the returned copy, as Restaurants,
// Family and Other do.
FieldDefinition multi(const QString& label, const QString& field, int maxLength, const QString& control,
                      bool disabledWhenEmpty = true)
{
    FieldDefinition f = text(label, field, maxLength, control, disabledWhenEmpty);
    f.kind = FieldKind::MultiLine;
    return f;
}

// Dates always get a maximum of 11 characters; callers cannot choose it.
FieldDefinition date(const QString& label, const QString& field, const QString& control, bool disabledWhenEmpty = true)
{
    FieldDefinition f = text(label, field, 11, control, disabledWhenEmpty);
    f.kind = FieldKind::Date;
    return f;
}

// The service drop-down is always the SERVICE field, 100 characters long and labelled "Service",
// and is never disabledWhenEmpty; only the control name varies. Both screens that use it (Quick
// Reference and Emergency) put it first.
FieldDefinition serviceList(const QString& control)
{
    FieldDefinition f = text(QStringLiteral(QT_TRANSLATE_NOOP("ScreenDefinitions", "Service")), QStringLiteral("SERVICE"), 100, control, false);
    f.kind = FieldKind::ServiceList;
    return f;
}

// Takes the definition by value and returns the marked copy, so it can wrap a text(...) call
// inline inside a brace list.
FieldDefinition highlighted(FieldDefinition f)
{
    f.nameHighlight = true;
    return f;
}

// Builds every screen in the order they are appended, which is the toolbar order that
// categoryScreens promises. Each block fills one local ScreenDefinition and copies it into the
// list, so any setting left unset takes the struct default. That is why Warranty has no remainder
// column, Other has no background, and infoOpensWindow is true everywhere except Emergency.
QList<ScreenDefinition> buildScreens()
{
    QList<ScreenDefinition> screens;

    {
        ScreenDefinition s;
        s.word = QStringLiteral("Bankcards");
        s.form = QStringLiteral("frmBankcards");
        s.caption = QStringLiteral(QT_TRANSLATE_NOOP("ScreenDefinitions", "Bankcards"));
        s.table = QStringLiteral("BANKCARDS");
        // Sorts by company name only; selectText adds COLLATE NOCASE and the [ID] tie-break.
        s.orderBy = { QStringLiteral("COMPANYNAME") };
        s.background = Peach;
        s.gridBackColour = PaleYellow;
        // Captions are only marked with QT_TRANSLATE_NOOP, so the table keeps English and
        // screenText translates them when shown, in the "ScreenDefinitions" context.
        s.fields = { text(QT_TRANSLATE_NOOP("ScreenDefinitions", "Company Name"), "COMPANYNAME", 100, "txtCompanyName"),
                     text(QT_TRANSLATE_NOOP("ScreenDefinitions", "Card Number"), "CARDNUMBER", 20, "txtCardNum"), date(QT_TRANSLATE_NOOP("ScreenDefinitions", "Date"), "EXPIRYDATE", "txtExpiryDate"),
                     text(QT_TRANSLATE_NOOP("ScreenDefinitions", "Contact"), "CONTACT", 250, "txtContact") };
        s.anchorField = QStringLiteral("CONTACT");
        // Widths are in twips. CONTACT is not listed because it is the remainder column, so all
        // four columns are covered.
        s.fixedWidths = { { "COMPANYNAME", 3000 }, { "CARDNUMBER", 2000 }, { "EXPIRYDATE", 1500 } };
        s.remainderColumn = QStringLiteral("CONTACT");
        // Bankcards is the only screen that sets gridDisabledWhenEmpty.
        s.gridDisabledWhenEmpty = true;
        s.infoText = QStringLiteral(QT_TRANSLATE_NOOP("ScreenDefinitions", "Use this section to record your bank card contact information. In the event of "
                                    "your cards being stolen this list will be invaluable."));
        screens << s;
    }
    {
        ScreenDefinition s;
        s.word = QStringLiteral("QuickReference");
        s.form = QStringLiteral("frmQuickReference");
        s.caption = QStringLiteral(QT_TRANSLATE_NOOP("ScreenDefinitions", "Quick Reference"));
        s.table = QStringLiteral("SERVICES");
        s.orderBy = { QStringLiteral("SERVICE") };
        // Moves to the last record after the query; Warranty is the only other screen that asks
        // for this.
        s.openOnLast = true;
        s.background = Peach;
        s.gridBackColour = Peach;
        // Fields are in top-to-bottom order: the service drop-down first, then the highlighted
        // name, then the phone row that anchors the grid.
        s.fields = { serviceList("cboService"), highlighted(text(QT_TRANSLATE_NOOP("ScreenDefinitions", "Name"), "NAME", 100, "txtName")),
                     text(QT_TRANSLATE_NOOP("ScreenDefinitions", "Phone"), "PHONE", 50, "txtPhone") };
        s.anchorField = QStringLiteral("PHONE");
        // SERVICE has no fixed width because it is the remainder column.
        s.fixedWidths = { { "NAME", 3500 }, { "PHONE", 2000 } };
        s.remainderColumn = QStringLiteral("SERVICE");
        s.infoText = QStringLiteral(QT_TRANSLATE_NOOP("ScreenDefinitions", "Use this section to record all of the services applicable to your situation. Use "
                                    "duplicate Service Names for Doctors, Schools or Emergency entries etc."));
        // Emergency also has the Import button and a service drop-down, but fillServiceList is set
        // on this screen alone.
        s.hasImport = true;
        s.fillServiceList = true;
        screens << s;
    }
    {
        ScreenDefinition s;
        s.word = QStringLiteral("Restaurants");
        s.form = QStringLiteral("frmRestaurants");
        s.caption = QStringLiteral(QT_TRANSLATE_NOOP("ScreenDefinitions", "Restaurants"));
        s.table = QStringLiteral("RESTAURANT");
        s.orderBy = { QStringLiteral("NAME") };
        s.background = Peach;
        s.gridBackColour = LightGreen;
        // Comments is built separately so stretch can be set before the brace list below copies
        // it; a change made after the copy would not reach the screen.
        FieldDefinition comments = multi(QT_TRANSLATE_NOOP("ScreenDefinitions", "Comments"), "COMMENTS", 200, "txtComments");
        comments.stretch = true;
        s.fields = { highlighted(text(QT_TRANSLATE_NOOP("ScreenDefinitions", "Name"), "NAME", 100, "txtName")), text(QT_TRANSLATE_NOOP("ScreenDefinitions", "Phone"), "PHONE", 25, "txtPhone"),
                     multi(QT_TRANSLATE_NOOP("ScreenDefinitions", "Address"), "ADDRESS", 150, "txtAddress"), comments };
        s.anchorField = QStringLiteral("COMMENTS");
        s.fixedWidths = { { "NAME", 3500 }, { "PHONE", 2000 }, { "ADDRESS", 2000 } };
        s.remainderColumn = QStringLiteral("COMMENTS");
        s.infoText = QStringLiteral(QT_TRANSLATE_NOOP("ScreenDefinitions", "Use this section to record information regarding restaurant experiences. You can "
                                    "add your recommendations to the comments section."));
        screens << s;
    }
    {
        ScreenDefinition s;
        s.word = QStringLiteral("Emergency");
        s.form = QStringLiteral("frmEmergency");
        s.caption = QStringLiteral(QT_TRANSLATE_NOOP("ScreenDefinitions", "Emergency"));
        s.table = QStringLiteral("EMERGENCY");
        s.orderBy = { QStringLiteral("SERVICE") };
        s.background = Peach;
        s.gridBackColour = Peach;
        s.fields = { serviceList("cboService"), highlighted(text(QT_TRANSLATE_NOOP("ScreenDefinitions", "Name"), "NAME", 100, "txtName")),
                     text(QT_TRANSLATE_NOOP("ScreenDefinitions", "Specialty"), "SPECIALTY", 50, "txtSpecialty"), text(QT_TRANSLATE_NOOP("ScreenDefinitions", "Phone"), "PHONE", 50, "txtPhone") };
        s.anchorField = QStringLiteral("PHONE");
        // PHONE is neither fixed nor the remainder, and designedWidths has no entry for it, so it
        // takes DesignedColumnWidth (2752 twips).
        s.fixedWidths = { { "NAME", 3500 }, { "SPECIALTY", 2000 } };
        s.remainderColumn = QStringLiteral("SERVICE");
        // Emergency is the only screen whose information text does not open a separate window.
        s.infoOpensWindow = false;
        s.infoText = QStringLiteral(QT_TRANSLATE_NOOP("ScreenDefinitions", "Use this section to record contact information for EMERGENCY services"));
        s.hasImport = true;
        screens << s;
    }
    {
        ScreenDefinition s;
        s.word = QStringLiteral("Family");
        s.form = QStringLiteral("frmFamily");
        s.caption = QStringLiteral(QT_TRANSLATE_NOOP("ScreenDefinitions", "Family"));
        s.table = QStringLiteral("FAMILY");
        s.orderBy = { QStringLiteral("NAME") };
        s.background = Peach;
        s.gridBackColour = Peach;
        FieldDefinition medication = multi(QT_TRANSLATE_NOOP("ScreenDefinitions", "Medications"), "MEDICATION", 250, "txtMedication");
        FieldDefinition immunizations = multi(QT_TRANSLATE_NOOP("ScreenDefinitions", "Immunizations"), "IMMUNIZATIONS", 250, "txtImmunizations");
        // Both column-2 fields get the same three settings through pointers to the locals, before
        // the brace list below copies them.
        for (FieldDefinition* f : { &medication, &immunizations }) {
            f->column = 2;
            f->white = true;
            f->stretch = true;
        }
        s.fields = { highlighted(text(QT_TRANSLATE_NOOP("ScreenDefinitions", "Name"), "NAME", 100, "txtName")),
                     date(QT_TRANSLATE_NOOP("ScreenDefinitions", "Date of Birth"), "DOB", "txtDOB"),
                     text(QT_TRANSLATE_NOOP("ScreenDefinitions", "Social Security Number"), "SOCIALSECURITY", 50, "txtSocialSecurity"),
                     text(QT_TRANSLATE_NOOP("ScreenDefinitions", "Blood Type"), "BLOODTYPE", 50, "txtBloodType"),
                     text(QT_TRANSLATE_NOOP("ScreenDefinitions", "Drivers Licence Number"), "DRIVERSLICENCE", 50, "txtDriversLicence"),
                     multi(QT_TRANSLATE_NOOP("ScreenDefinitions", "Allergies"), "ALLERGIES", 250, "txtAllergies"),
                     medication,
                     immunizations };
        // The anchor is Allergies, the last field of column 1; Medications and Immunizations sit
        // beside it in column 2.
        s.anchorField = QStringLiteral("ALLERGIES");
        s.fixedWidths = { { "DOB", 3500 }, { "SOCIALSECURITY", 2000 } };
        // Unlike the other screens, the remainder here is NAME, the first field, while DOB and
        // SOCIALSECURITY get fixed widths.
        s.remainderColumn = QStringLiteral("NAME");
        // Only DRIVERSLICENCE departs from the default; any other column with no entry uses
        // DesignedColumnWidth.
        s.designedWidths = { { "DRIVERSLICENCE", 3043 } };
        s.infoText = QStringLiteral(QT_TRANSLATE_NOOP("ScreenDefinitions", "Use this section to record your families information. This imformation is an "
                                    "invaluable reference source in the book."));
        screens << s;
    }
    {
        ScreenDefinition s;
        s.word = QStringLiteral("Insurance");
        s.form = QStringLiteral("frmInsurance");
        s.caption = QStringLiteral(QT_TRANSLATE_NOOP("ScreenDefinitions", "Insurance"));
        s.table = QStringLiteral("INSURANCE");
        // Two sort keys: rows are ordered by INSURANCETYPE first, and INSURANCECOMPANY only breaks
        // ties within a type.
        s.orderBy = { QStringLiteral("INSURANCETYPE"), QStringLiteral("INSURANCECOMPANY") };
        s.background = Peach;
        s.gridBackColour = Peach;
        s.fields = { text(QT_TRANSLATE_NOOP("ScreenDefinitions", "Insurance Type"), "INSURANCETYPE", 100, "txtInsuranceType"),
                     text(QT_TRANSLATE_NOOP("ScreenDefinitions", "Company Name"), "INSURANCECOMPANY", 100, "txtInsuranceCompany"),
                     text(QT_TRANSLATE_NOOP("ScreenDefinitions", "Agent"), "INSURANCEAGENT", 100, "txtInsuranceAgent"),
                     multi(QT_TRANSLATE_NOOP("ScreenDefinitions", "Address"), "INSURANCEADDRESS", 200, "txtInsuranceAddress"),
                     text(QT_TRANSLATE_NOOP("ScreenDefinitions", "Policy Number"), "POLICYNUMBER", 50, "txtPolicyNumber"),
                     text(QT_TRANSLATE_NOOP("ScreenDefinitions", "Policy Dates"), "POLICYDATES", 50, "txtPolicyDates"),
                     text(QT_TRANSLATE_NOOP("ScreenDefinitions", "Phone"), "PHONE", 25, "txtPhone"),
                     text(QT_TRANSLATE_NOOP("ScreenDefinitions", "Customer Service"), "CUSTOMERSERVICE", 50, "txtCustomerService") };
        s.anchorField = QStringLiteral("CUSTOMERSERVICE");
        s.fixedWidths = { { "INSURANCECOMPANY", 3500 }, { "INSURANCEAGENT", 2000 } };
        s.remainderColumn = QStringLiteral("INSURANCETYPE");
        s.designedWidths = { { "INSURANCEADDRESS", 3651 }, { "CUSTOMERSERVICE", 3413 } };
        s.infoText = QStringLiteral(QT_TRANSLATE_NOOP("ScreenDefinitions", "Use this section to record all contact information for your insurance policies."));
        screens << s;
    }
    {
        ScreenDefinition s;
        s.word = QStringLiteral("Warranty");
        s.form = QStringLiteral("frmWarranty");
        s.caption = QStringLiteral(QT_TRANSLATE_NOOP("ScreenDefinitions", "Warranty"));
        s.table = QStringLiteral("WARRANTY");
        s.orderBy = { QStringLiteral("NAME") };
        s.openOnLast = true;
        s.background = 0x00FEECFF;
        s.gridBackColour = Peach;
        // Model and both dates pass false, so only Name/Make and Telephone are marked
        // disabledWhenEmpty on this screen.
        s.fields
            = { highlighted(text(QT_TRANSLATE_NOOP("ScreenDefinitions", "Name/Make"), "NAME", 100, "txtName")), text(QT_TRANSLATE_NOOP("ScreenDefinitions", "Model"), "MODEL", 100, "txtModel", false),
                date(QT_TRANSLATE_NOOP("ScreenDefinitions", "Date Purchased"), "DATEPURCHASED", "txtDatePurchased", false),
                date(QT_TRANSLATE_NOOP("ScreenDefinitions", "Warranty Expiry Date"), "WARRANTYEXPIRES", "txtWarrantyExpires", false),
                text(QT_TRANSLATE_NOOP("ScreenDefinitions", "Telephone"), "TELEPHONE", 25, "txtTelephone") };
        s.anchorField = QStringLiteral("TELEPHONE");
        s.fixedWidths = { { "NAME", 3000 }, { "MODEL", 3500 }, { "DATEPURCHASED", 2000 } };
        s.designedWidths = { { "WARRANTYEXPIRES", 3334 } };
        // Warranty is the only screen with header captions of its own. Each repeats its field's
        // label, so the grid shows these words instead of the raw field names.
        s.headers = { { "NAME", QT_TRANSLATE_NOOP("ScreenDefinitions", "Name/Make") },
                      { "MODEL", QT_TRANSLATE_NOOP("ScreenDefinitions", "Model") },
                      { "DATEPURCHASED", QT_TRANSLATE_NOOP("ScreenDefinitions", "Date Purchased") },
                      { "WARRANTYEXPIRES", QT_TRANSLATE_NOOP("ScreenDefinitions", "Warranty Expiry Date") },
                      { "TELEPHONE", QT_TRANSLATE_NOOP("ScreenDefinitions", "Telephone") } };
        s.infoText = QStringLiteral(QT_TRANSLATE_NOOP("ScreenDefinitions", "Use this section to record all of your warranty information."));
        screens << s;
    }
    {
        ScreenDefinition s;
        s.word = QStringLiteral("Other");
        s.form = QStringLiteral("frmOther");
        s.caption = QStringLiteral(QT_TRANSLATE_NOOP("ScreenDefinitions", "Ostrel - Other"));
        s.table = QStringLiteral("OTHER");
        s.orderBy = { QStringLiteral("NAME") };
        // No background is set, so the window default applies; only the area below the grid rows
        // is coloured.
        s.gridBackColour = LightGreen;
        FieldDefinition comments = multi(QT_TRANSLATE_NOOP("ScreenDefinitions", "Comments"), "COMMENTS", 200, "txtComments");
        comments.stretch = true;
        s.fields = { highlighted(text(QT_TRANSLATE_NOOP("ScreenDefinitions", "Name"), "NAME", 100, "txtName")), text(QT_TRANSLATE_NOOP("ScreenDefinitions", "Phone"), "PHONE", 25, "txtPhone"),
                     multi(QT_TRANSLATE_NOOP("ScreenDefinitions", "Address"), "ADDRESS", 150, "txtAddress"), comments };
        s.anchorField = QStringLiteral("COMMENTS");
        s.fixedWidths = { { "NAME", 3500 }, { "PHONE", 2000 }, { "ADDRESS", 2000 } };
        s.remainderColumn = QStringLiteral("COMMENTS");
        s.infoText = QStringLiteral(QT_TRANSLATE_NOOP("ScreenDefinitions", "Use this section to record any other information not covered by the fixed "
                                    "categories."));
        screens << s;
    }
    return screens;
}

} // namespace

QString ScreenDefinition::selectText() const
{
    // Text sorts without regard to case, as the records always have; ties keep the order of entry.
    QStringList keys;
    for (const QString& f : orderBy)
        keys << QStringLiteral("[%1] COLLATE NOCASE").arg(f);
    keys << QStringLiteral("[ID]");
    // Example for Insurance: "SELECT * FROM [INSURANCE] ORDER BY [INSURANCETYPE] COLLATE NOCASE,
    // [INSURANCECOMPANY] COLLATE NOCASE, [ID]". Table and field names are placed in brackets as
    // they stand.
    return QStringLiteral("SELECT * FROM [%1] ORDER BY %2").arg(table, keys.join(QStringLiteral(", ")));
}

// Linear search by exact, case-sensitive field name, where the first match wins. The pointer
// points into fields, so it stays valid only while this ScreenDefinition lives and its list is
// unchanged; for screens from categoryScreens that is the whole run.
const FieldDefinition* ScreenDefinition::fieldDefinition(const QString& field) const
{
    for (const FieldDefinition& f : fields)
        if (f.field == field)
            return &f;
    return nullptr;
}

const QList<ScreenDefinition>& categoryScreens()
{
    // Built on the first call only; C++ initialises a function-local static once, even with
    // concurrent callers. Every later call returns the same list, so pointers taken from it stay
    // valid for the whole run.
    static const QList<ScreenDefinition> screens = buildScreens();
    return screens;
}

const ScreenDefinition* categoryScreen(const QString& word)
{
    // Exact, case-sensitive match on the selection word: "Family" finds the fifth screen, while
    // "family" gives nullptr.
    for (const ScreenDefinition& s : categoryScreens())
        if (s.word == word)
            return &s;
    return nullptr;
}

QString screenText(const QString& english)
{
    // Looks the English text up in the same context that QT_TRANSLATE_NOOP marked it in; with no
    // translation loaded, QCoreApplication::translate returns the English unchanged. The UTF-8
    // bytes match translate's const char* source parameter.
    return QCoreApplication::translate("ScreenDefinitions", english.toUtf8().constData());
}
