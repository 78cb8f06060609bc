#include "EmergencyPage.h"

#include "Booklet.h"
#include "BookletOptions.h"
#include "Database.h"
#include "Globals.h"
#include "PrintDevice.h"
#include "Prompt.h"
#include "Recorder.h"
#include "ReportKit.h"
#include "Settings.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace Print {

namespace {

const QString FieldsKey = QStringLiteral("EmergencyPageFields");
// A heading takes this many lines, the gap before a block this many.
constexpr double HeadingLines = 1.4;
constexpr double GapLines = 0.5;
// Room kept at the foot for naming what did not fit.
constexpr double NoteLines = 3;

// Services and emergency records whose kind names one of these are utilities or doctors.
const QRegularExpression Utilities(QStringLiteral("electric|gas|water|power|utilit|energy|heating|boiler|plumb|sewer"),
                                   QRegularExpression::CaseInsensitiveOption);
const QRegularExpression Doctors(QStringLiteral("doctor|physician|\\bgp\\b|surgery|clinic|dentist|paediatric|pediatric|"
                                                "hospital|medical"),
                                 QRegularExpression::CaseInsensitiveOption);

struct Part {
    const char* field;
    const char* label; // empty: the value alone
};

// One record as one line: its parts that are ticked, shown by the profile and not empty.
QString recordLine(const QSqlQuery& q, const QString& table, const QList<Part>& parts, const PrintProfile& profile,
                   const QStringList& on)
{
    QStringList out;
    for (const Part& p : parts) {
        const QString field = QString::fromLatin1(p.field);
        if (!on.contains(table + QLatin1Char('.') + field))
            continue;
        const int column = q.record().indexOf(field);
        if (column < 0)
            continue;
        const std::optional<QString> value = profile.apply(table, field, q.value(column).toString().simplified());
        if (!value || value->isEmpty())
            continue;
        out << (*p.label ? QString::fromLatin1(p.label) + QStringLiteral(": ") + *value : *value);
    }
    return out.join(QStringLiteral(" \u00B7 "));
}

bool select(QSqlDatabase& db, QSqlQuery& q, const QString& sql, QString* error)
{
    q = QSqlQuery(db);
    q.setForwardOnly(true);
    if (q.exec(sql))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

} // namespace

const QList<EmergencyField>& emergencyFields()
{
    static const QList<EmergencyField> fields = {
        { QStringLiteral("Emergency.SERVICE"), QStringLiteral("Emergency contacts: who they are") },
        { QStringLiteral("Emergency.NAME"), QStringLiteral("Emergency contacts: name") },
        { QStringLiteral("Emergency.SPECIALTY"), QStringLiteral("Emergency contacts: specialty") },
        { QStringLiteral("Emergency.PHONE"), QStringLiteral("Emergency contacts: phone") },
        { QStringLiteral("Family.DOB"), QStringLiteral("Family: date of birth") },
        { QStringLiteral("Family.BLOODTYPE"), QStringLiteral("Family: blood type") },
        { QStringLiteral("Family.ALLERGIES"), QStringLiteral("Family: allergies") },
        { QStringLiteral("Family.MEDICATION"), QStringLiteral("Family: medication") },
        { QStringLiteral("Family.IMMUNIZATIONS"), QStringLiteral("Family: immunizations"), false },
        { QStringLiteral("Family.SOCIALSECURITY"), QStringLiteral("Family: social security number"), false },
        { QStringLiteral("Insurance.INSURANCETYPE"), QStringLiteral("Insurance: type") },
        { QStringLiteral("Insurance.INSURANCECOMPANY"), QStringLiteral("Insurance: company") },
        { QStringLiteral("Insurance.POLICYNUMBER"), QStringLiteral("Insurance: policy number") },
        { QStringLiteral("Insurance.PHONE"), QStringLiteral("Insurance: phone") },
        { QStringLiteral("Insurance.CUSTOMERSERVICE"), QStringLiteral("Insurance: claims line") },
        { QStringLiteral("BankCards.COMPANYNAME"), QStringLiteral("Bank cards: bank") },
        { QStringLiteral("BankCards.CONTACT"), QStringLiteral("Bank cards: number to stop the card") },
        { QStringLiteral("BankCards.CARDNUMBER"), QStringLiteral("Bank cards: card number"), false },
        { QStringLiteral("Services.PHONE"), QStringLiteral("Utilities: emergency numbers") },
        { QStringLiteral("Auto.PLATENUM"), QStringLiteral("Vehicles: plates") },
        { QStringLiteral("Auto.MEMBERSHIPNUM"), QStringLiteral("Vehicles: breakdown membership") },
    };
    return fields;
}

QStringList emergencyFieldsOn()
{
    const QString saved = readSetting(FieldsKey);
    if (!saved.trimmed().isEmpty())
        return saved.split(QLatin1Char(','), Qt::SkipEmptyParts);
    QStringList on;
    for (const EmergencyField& f : emergencyFields()) {
        if (f.onByDefault)
            on << f.key;
    }
    return on;
}

bool setEmergencyFieldsOn(const QStringList& keys)
{
    // An empty choice is kept as one blank entry, so that "nothing" is not read back as the defaults.
    return writeSetting(FieldsKey, keys.isEmpty() ? QStringLiteral(",") : keys.join(QLatin1Char(',')));
}

QList<EmergencyBlock> emergencyContent(QSqlDatabase& db, const PrintProfile& profile, const QStringList& fieldsOn,
                                       QString* error)
{
    QList<EmergencyBlock> blocks;
    QSqlQuery q;
    const QStringList& on = fieldsOn;
    const auto add = [&](const QString& heading, const QStringList& lines) {
        if (!lines.isEmpty())
            blocks.append({ heading, lines });
    };
    auto withName = [&](const QString& name, const QString& rest) {
        return rest.isEmpty() ? name : name.isEmpty() ? rest : name + QStringLiteral(" \u2014 ") + rest;
    };

    // Whom to call, and the doctors among them for the medical block.
    QStringList contacts, doctors;
    if (!select(db, q, QStringLiteral("SELECT * FROM [Emergency] ORDER BY [SERVICE] COLLATE NOCASE, [NAME]"), error))
        return {};
    while (q.next()) {
        const QString line = recordLine(q, QStringLiteral("Emergency"),
                                        { { "SERVICE", "" }, { "NAME", "" }, { "SPECIALTY", "" }, { "PHONE", "Phone" } },
                                        profile, on);
        if (line.isEmpty())
            continue;
        contacts << line;
        if (Doctors.match(q.value(QStringLiteral("SERVICE")).toString() + QLatin1Char(' ')
                          + q.value(QStringLiteral("SPECIALTY")).toString())
                .hasMatch())
            doctors << QStringLiteral("Doctor: ")
                    + recordLine(q, QStringLiteral("Emergency"), { { "NAME", "" }, { "SPECIALTY", "" }, { "PHONE", "Phone" } },
                                 profile, on);
    }
    add(QStringLiteral("Emergency contacts"), contacts);

    QStringList medical;
    if (!select(db, q, QStringLiteral("SELECT * FROM [Family] ORDER BY [NAME] COLLATE NOCASE"), error))
        return {};
    while (q.next()) {
        const QString rest = recordLine(q, QStringLiteral("Family"),
                                        { { "DOB", "Born" }, { "BLOODTYPE", "Blood type" }, { "ALLERGIES", "Allergies" },
                                          { "MEDICATION", "Medication" }, { "IMMUNIZATIONS", "Immunizations" },
                                          { "SOCIALSECURITY", "Social security" } },
                                        profile, on);
        const QString name = q.value(QStringLiteral("NAME")).toString().simplified();
        if (!name.isEmpty() || !rest.isEmpty())
            medical << withName(name, rest);
    }
    add(QStringLiteral("Medical"), medical + doctors);

    QStringList insurance;
    if (!select(db, q, QStringLiteral("SELECT * FROM [Insurance] ORDER BY [INSURANCETYPE] COLLATE NOCASE"), error))
        return {};
    while (q.next()) {
        const QString line = recordLine(q, QStringLiteral("Insurance"),
                                        { { "INSURANCETYPE", "" }, { "INSURANCECOMPANY", "" }, { "POLICYNUMBER", "Policy" },
                                          { "PHONE", "Phone" }, { "CUSTOMERSERVICE", "Claims" } },
                                        profile, on);
        if (!line.isEmpty())
            insurance << line;
    }
    add(QStringLiteral("Insurance"), insurance);

    QStringList cards;
    if (!select(db, q, QStringLiteral("SELECT * FROM [BankCards] ORDER BY [COMPANYNAME] COLLATE NOCASE"), error))
        return {};
    while (q.next()) {
        const QString line = recordLine(q, QStringLiteral("BankCards"),
                                        { { "COMPANYNAME", "" }, { "CARDNUMBER", "Card" }, { "CONTACT", "To stop it" } },
                                        profile, on);
        if (!line.isEmpty())
            cards << line;
    }
    add(QStringLiteral("Bank cards: to stop a card"), cards);

    QStringList utilities;
    if (on.contains(QStringLiteral("Services.PHONE"))) {
        if (!select(db, q, QStringLiteral("SELECT * FROM [Services] ORDER BY [SERVICE] COLLATE NOCASE, [NAME]"), error))
            return {};
        while (q.next()) {
            const QString service = q.value(QStringLiteral("SERVICE")).toString().simplified();
            const QString phone = q.value(QStringLiteral("PHONE")).toString().simplified();
            if (!Utilities.match(service).hasMatch() || phone.isEmpty())
                continue;
            const QString name = q.value(QStringLiteral("NAME")).toString().simplified();
            utilities << withName(service, (name.isEmpty() ? QString() : name + QStringLiteral(" \u00B7 "))
                                               + QStringLiteral("Phone: ") + phone);
        }
    }
    add(QStringLiteral("Utilities"), utilities);

    QStringList vehicles;
    if (!select(db, q, QStringLiteral("SELECT * FROM [Auto]"), error))
        return {};
    while (q.next()) {
        for (int n = 1; n <= 9; ++n) {
            const QString prefix = QStringLiteral("AUTO%1_").arg(n);
            if (q.record().indexOf(prefix + QStringLiteral("PLATENUM")) < 0)
                break;
            if (!on.contains(QStringLiteral("Auto.PLATENUM")))
                break;
            const QString plate = q.value(prefix + QStringLiteral("PLATENUM")).toString().simplified();
            const QString car = QStringList { q.value(prefix + QStringLiteral("YEAR")).toString().simplified(),
                                              q.value(prefix + QStringLiteral("MAKE")).toString().simplified(),
                                              q.value(prefix + QStringLiteral("MODEL")).toString().simplified() }
                                    .join(QLatin1Char(' '))
                                    .simplified();
            if (!plate.isEmpty() || !car.isEmpty())
                vehicles << withName(car, plate.isEmpty() ? QString() : QStringLiteral("Plate: ") + plate);
        }
        // The breakdown service: its name and phone, with the membership number.
        const QStringList clubFields { QStringLiteral("Auto.NAME"), QStringLiteral("Auto.PHONE"),
                                       QStringLiteral("Auto.MEMBERSHIPNUM") };
        const QString club = recordLine(q, QStringLiteral("Auto"),
                                        { { "NAME", "" }, { "MEMBERSHIPNUM", "Membership" }, { "PHONE", "Phone" } },
                                        profile, clubFields);
        if (on.contains(QStringLiteral("Auto.MEMBERSHIPNUM")) && !club.isEmpty())
            vehicles << QStringLiteral("Breakdown: ") + club;
    }
    add(QStringLiteral("Vehicles"), vehicles);
    return blocks;
}

EmergencyFit fitEmergencyPage(const QList<EmergencyBlock>& blocks, double height,
                              const std::function<QStringList(const QString&, double)>& wrap,
                              const std::function<double(double)>& lineHeight, double largest, double smallest)
{
    const auto wrapped = [&](double size) {
        QList<EmergencyBlock> out;
        for (const EmergencyBlock& b : blocks) {
            EmergencyBlock w { b.heading, {} };
            for (const QString& line : b.lines)
                w.lines << wrap(line, size).join(QLatin1Char('\n'));
            out << w;
        }
        return out;
    };
    const auto lines = [](const QString& record) { return double(record.count(QLatin1Char('\n')) + 1); };
    const auto heightOf = [&](const QList<EmergencyBlock>& bs, double size) {
        double n = 0;
        for (const EmergencyBlock& b : bs) {
            n += GapLines + HeadingLines;
            for (const QString& r : b.lines)
                n += lines(r);
        }
        return n * lineHeight(size);
    };
    EmergencyFit fit;
    for (double size = largest; size >= smallest - 1e-9; size -= 0.5) {
        const QList<EmergencyBlock> w = wrapped(size);
        if (heightOf(w, size) <= height) {
            fit.fontSize = size;
            fit.placed = w;
            return fit;
        }
    }
    // At the smallest size: in order, as much as fits above the note that names the rest.
    fit.fontSize = smallest;
    double room = height / lineHeight(smallest) - NoteLines;
    bool full = false;
    for (const EmergencyBlock& b : wrapped(smallest)) {
        EmergencyBlock kept { b.heading, {} };
        double need = GapLines + HeadingLines;
        for (const QString& r : b.lines) {
            if (!full && need + lines(r) <= room) {
                need += lines(r);
                kept.lines << r;
            } else {
                full = true;
                fit.leftOut << b.heading + QStringLiteral(": ")
                        + r.section(QStringLiteral(" \u00B7 "), 0, 0).section(QLatin1Char('\n'), 0, 0).simplified();
            }
        }
        if (!kept.lines.isEmpty()) {
            room -= need;
            fit.placed << kept;
        }
    }
    return fit;
}

bool PrintEmergencyPage()
{
    if (!PreviewPrinterReady())
        return false;
    DbConnection conn(Ostrel::DataPath, DbConnection::ReadOnly);
    QString error;
    QList<EmergencyBlock> blocks;
    if (conn.isOpen())
        blocks = emergencyContent(conn.db(), currentProfile(), emergencyFieldsOn(), &error);
    else
        error = conn.errorText();
    if (!error.isEmpty()) {
        tell(QStringLiteral("The records could not be read, so the emergency page cannot be printed.\n\n%1").arg(error),
             PromptIcon::Critical);
        return false;
    }

    const BookLayoutState savedLayout = BookLayout;
    BookLayout.BookFontName = QStringLiteral("Arial");
    double fontSize = 10;
    int scaleMode = 1;
    int orientation = 1;
    PreviewBegin();
    ReportSetup(fontSize, scaleMode, orientation);
    // One A4 or Letter page: the booklet's size when it is one of them, else the one of the country.
    const QString booklet = savedBookOptions().pageSize;
    SetBookPageGeometry(booklet == SizeA4 || booklet == SizeLetter
                            ? booklet
                            : (QLocale().measurementSystem() == QLocale::ImperialUSSystem ? SizeLetter : SizeA4));
    const int margin = 720; // half an inch
    const double width = BookLayout.PageWidth - 2 * margin;
    BookLayout.TopMargin = margin;
    BookLayout.LeftMargin = margin;

    // The title, then the blocks in what is left above the page number.
    PreviewCurrentY(margin);
    PreviewFontSize(16);
    PreviewFontBold(true);
    PreviewAlignPrint(BookLayout.PageWidth / 2, QStringLiteral("C"), QStringLiteral("IN AN EMERGENCY"), true);
    PreviewFontSize(9);
    PreviewFontBold(false);
    PreviewAlignPrint(BookLayout.PageWidth / 2, QStringLiteral("C"),
                      QStringLiteral("Printed %1").arg(QLocale().toString(QDate::currentDate(), QLocale::LongFormat)),
                      true);
    PreviewCurrentY(PreviewGetCurrentY() + 120);
    const double top = PreviewGetCurrentY();
    const double bottom = FooterY() - 200;
    const auto wrap = [&](const QString& text, double size) {
        PreviewFontSize(size);
        return WrapToWidth(text, width - 240);
    };
    const auto lineHeight = [](double size) {
        PreviewFontSize(size);
        return PreviewTextHeight(QStringLiteral("Ag"));
    };
    const EmergencyFit fit = fitEmergencyPage(blocks, bottom - top, wrap, lineHeight);

    const double line = lineHeight(fit.fontSize);
    for (const EmergencyBlock& b : fit.placed) {
        PreviewCurrentY(PreviewGetCurrentY() + GapLines * line);
        PreviewFontSize(fit.fontSize + 1);
        PreviewFontBold(true);
        PreviewAlignPrint(margin, QStringLiteral("L"), b.heading, true);
        PreviewLine(margin, PreviewGetCurrentY(), QStringLiteral("STEP"), width, 0, QStringLiteral("0"));
        PreviewCurrentY(PreviewGetCurrentY() + (HeadingLines - 1) * line - (lineHeight(fit.fontSize + 1) - line));
        PreviewFontSize(fit.fontSize);
        PreviewFontBold(false);
        for (const QString& record : b.lines) {
            const QStringList parts = record.split(QLatin1Char('\n'));
            for (qsizetype i = 0; i < parts.size(); ++i)
                PreviewAlignPrint(margin + (i == 0 ? 0 : 240), QStringLiteral("L"), parts[i], true);
        }
    }
    if (blocks.isEmpty()) {
        PreviewFontSize(fit.fontSize > 0 ? fit.fontSize : 10);
        PreviewAlignPrint(margin, QStringLiteral("L"),
                          QStringLiteral("The book holds nothing for this page yet: fill in Emergency, Family, Insurance, "
                                         "Bankcards, Quick Reference and Auto."),
                          true);
    }
    if (!fit.leftOut.isEmpty()) {
        PreviewFontSize(8);
        PreviewFontBold(true);
        PreviewCurrentY(std::max(PreviewGetCurrentY(), bottom - NoteLines * lineHeight(8)) + lineHeight(8) * 0.2);
        PreviewFontSize(8);
        // As many names as three lines hold, then how many more there are.
        QStringList shown = fit.leftOut;
        QStringList note;
        for (;;) {
            const int more = int(fit.leftOut.size() - shown.size());
            note = WrapToWidth(QStringLiteral("Did not fit on this page (see the booklet): ") + shown.join(QStringLiteral("; "))
                                   + (more > 0 ? QStringLiteral("; and %1 more").arg(more) : QString()),
                               width);
            if (note.size() <= int(NoteLines) || shown.size() <= 1)
                break;
            shown.removeLast();
        }
        for (const QString& l : note)
            PreviewAlignPrint(margin, QStringLiteral("L"), l, true);
        PreviewFontBold(false);
    }
    PageFooter();
    BookLayout = savedLayout;
    endReportPointer();
    PreviewEndDoc();
    return true;
}

bool isEmergencyCommand(const QStringList& arguments)
{
    return arguments.mid(1).contains(QStringLiteral("--emergency"));
}

int runEmergencyCommand(const QStringList& arguments)
{
    return runPdfCommand(arguments, QStringLiteral("--emergency"), QStringLiteral("the emergency page"),
                         [] { return PrintEmergencyPage(); });
}

} // namespace Print
