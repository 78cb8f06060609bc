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
#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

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

// The rows of one query stepped through SQLite itself: the page reads every record of five tables, and only
// the columns it prints are turned into text.
class Rows {
public:
    Rows(sqlite3* db, const QString& sql)
    {
        if (!db || sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_st, nullptr) != SQLITE_OK)
            m_error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("The book is not open.");
    }
    ~Rows() { sqlite3_finalize(m_st); }
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;

    // False with the reason when the query could not be made.
    bool ok(QString* error) const
    {
        if (m_error.isEmpty())
            return true;
        if (error)
            *error = m_error;
        return false;
    }
    bool next() { return m_st && sqlite3_step(m_st) == SQLITE_ROW; }
    int column(const QString& name) const
    {
        for (int c = 0; m_st && c < sqlite3_column_count(m_st); ++c) {
            if (name.compare(QString::fromUtf8(sqlite3_column_name(m_st, c)), Qt::CaseInsensitive) == 0)
                return c;
        }
        return -1;
    }
    QString text(int c) const
    {
        if (c < 0)
            return {};
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_st, c));
        return t ? QString::fromUtf8(t, sqlite3_column_bytes(m_st, c)) : QString();
    }

private:
    sqlite3_stmt* m_st = nullptr;
    QString m_error;
};

struct Part {
    const char* field;
    const char* label; // empty: the value alone
};

// One record as one line: its parts that are ticked, shown by the profile and not empty. The columns, labels
// and the profile's rules are looked up once per query, not once per record.
class LineMaker {
public:
    LineMaker(const Rows& record, const QString& table, const QList<Part>& parts, const PrintProfile& profile,
              const QStringList& on)
        : m_table(table)
        , m_profile(profile)
    {
        for (const Part& p : parts) {
            const QString field = QString::fromLatin1(p.field);
            const int column = record.column(field);
            const FieldRule rule = profile.rule(table, field);
            if (column < 0 || rule == FieldRule::Left || !on.contains(table + QLatin1Char('.') + field))
                continue;
            m_columns.append({ column, *p.label ? QString::fromLatin1(p.label) + QStringLiteral(": ") : QString(), field,
                               rule == FieldRule::Masked });
        }
    }

    QString operator()(const Rows& q) const
    {
        QString out;
        for (const Column& c : m_columns) {
            QString value = q.text(c.index).simplified();
            if (c.masked)
                value = m_profile.apply(m_table, c.field, value).value_or(QString());
            if (value.isEmpty())
                continue;
            if (!out.isEmpty())
                out += QStringLiteral(" \u00B7 ");
            out += c.label + value;
        }
        return out;
    }

private:
    struct Column {
        int index;
        QString label;
        QString field;
        bool masked;
    };
    QString m_table;
    const PrintProfile& m_profile;
    QList<Column> m_columns;
};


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
    const QVariant driverHandle = db.driver() ? db.driver()->handle() : QVariant();
    sqlite3* handle = driverHandle.isValid() && qstrcmp(driverHandle.typeName(), "sqlite3*") == 0
        ? *static_cast<sqlite3* const*>(driverHandle.data())
        : nullptr;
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
    {
        Rows q(handle, QStringLiteral("SELECT [SERVICE], [NAME], [SPECIALTY], [PHONE] FROM [Emergency] ORDER BY [SERVICE] COLLATE NOCASE, [NAME]"));
        if (!q.ok(error))
            return {};
        const LineMaker contactLine(q, QStringLiteral("Emergency"),
                                    { { "SERVICE", "" }, { "NAME", "" }, { "SPECIALTY", "" }, { "PHONE", "Phone" } }, profile,
                                    on);
        const LineMaker doctorLine(q, QStringLiteral("Emergency"),
                                   { { "NAME", "" }, { "SPECIALTY", "" }, { "PHONE", "Phone" } }, profile, on);
        const int serviceColumn = q.column(QStringLiteral("SERVICE"));
        const int specialtyColumn = q.column(QStringLiteral("SPECIALTY"));
        while (q.next()) {
            const QString line = contactLine(q);
            if (line.isEmpty())
                continue;
            contacts << line;
            if (Doctors.match(q.text(serviceColumn) + QLatin1Char(' ') + q.text(specialtyColumn))
                    .hasMatch())
                doctors << QStringLiteral("Doctor: ") + doctorLine(q);
        }
    }
    add(QStringLiteral("Emergency contacts"), contacts);

    QStringList medical;
    {
        Rows q(handle, QStringLiteral("SELECT [NAME], [DOB], [BLOODTYPE], [ALLERGIES], [MEDICATION], [IMMUNIZATIONS], "
                                                "[SOCIALSECURITY] FROM [Family] ORDER BY [NAME] COLLATE NOCASE"));
        if (!q.ok(error))
            return {};
        const LineMaker medicalLine(q, QStringLiteral("Family"),
                                    { { "DOB", "Born" }, { "BLOODTYPE", "Blood type" }, { "ALLERGIES", "Allergies" },
                                      { "MEDICATION", "Medication" }, { "IMMUNIZATIONS", "Immunizations" },
                                      { "SOCIALSECURITY", "Social security" } },
                                    profile, on);
        const int nameColumn = q.column(QStringLiteral("NAME"));
        while (q.next()) {
            const QString rest = medicalLine(q);
            const QString name = q.text(nameColumn).simplified();
            if (!name.isEmpty() || !rest.isEmpty())
                medical << withName(name, rest);
        }
    }
    add(QStringLiteral("Medical"), medical + doctors);

    QStringList insurance;
    {
        Rows q(handle, QStringLiteral("SELECT [INSURANCETYPE], [INSURANCECOMPANY], [POLICYNUMBER], [PHONE], "
                                                "[CUSTOMERSERVICE] FROM [Insurance] ORDER BY [INSURANCETYPE] COLLATE NOCASE"));
        if (!q.ok(error))
            return {};
        const LineMaker insuranceLine(q, QStringLiteral("Insurance"),
                                      { { "INSURANCETYPE", "" }, { "INSURANCECOMPANY", "" }, { "POLICYNUMBER", "Policy" },
                                        { "PHONE", "Phone" }, { "CUSTOMERSERVICE", "Claims" } },
                                      profile, on);
        while (q.next()) {
            const QString line = insuranceLine(q);
            if (!line.isEmpty())
                insurance << line;
        }
    }
    add(QStringLiteral("Insurance"), insurance);

    QStringList cards;
    {
        Rows q(handle, QStringLiteral("SELECT [COMPANYNAME], [CARDNUMBER], [CONTACT] FROM [BankCards] ORDER BY [COMPANYNAME] COLLATE NOCASE"));
        if (!q.ok(error))
            return {};
        const LineMaker cardLine(q, QStringLiteral("BankCards"),
                                 { { "COMPANYNAME", "" }, { "CARDNUMBER", "Card" }, { "CONTACT", "To stop it" } }, profile,
                                 on);
        while (q.next()) {
            const QString line = cardLine(q);
            if (!line.isEmpty())
                cards << line;
        }
    }
    add(QStringLiteral("Bank cards: to stop a card"), cards);

    QStringList utilities;
    if (on.contains(QStringLiteral("Services.PHONE"))) {
        Rows q(handle, QStringLiteral("SELECT [SERVICE], [NAME], [PHONE] FROM [Services] ORDER BY [SERVICE] COLLATE NOCASE, [NAME]"));
        if (!q.ok(error))
            return {};
        const int service = q.column(QStringLiteral("SERVICE"));
        const int name = q.column(QStringLiteral("NAME"));
        const int phone = q.column(QStringLiteral("PHONE"));
        while (q.next()) {
            const QString kind = q.text(service).simplified();
            const QString number = q.text(phone).simplified();
            if (number.isEmpty() || !Utilities.match(kind).hasMatch())
                continue;
            const QString who = q.text(name).simplified();
            utilities << withName(kind, (who.isEmpty() ? QString() : who + QStringLiteral(" \u00B7 "))
                                            + QStringLiteral("Phone: ") + number);
        }
    }
    add(QStringLiteral("Utilities"), utilities);

    QStringList vehicles;
    {
        Rows q(handle, QStringLiteral("SELECT * FROM [Auto]"));
        if (!q.ok(error))
            return {};
        while (q.next()) {
            for (int n = 1; n <= 9; ++n) {
                const QString prefix = QStringLiteral("AUTO%1_").arg(n);
                if (q.column(prefix + QStringLiteral("PLATENUM")) < 0)
                    break;
                if (!on.contains(QStringLiteral("Auto.PLATENUM")))
                    break;
                const QString plate = q.text(q.column(prefix + QStringLiteral("PLATENUM"))).simplified();
                const QString car = QStringList { q.text(q.column(prefix + QStringLiteral("YEAR"))).simplified(),
                                                  q.text(q.column(prefix + QStringLiteral("MAKE"))).simplified(),
                                                  q.text(q.column(prefix + QStringLiteral("MODEL"))).simplified() }
                                        .join(QLatin1Char(' '))
                                        .simplified();
                if (!plate.isEmpty() || !car.isEmpty())
                    vehicles << withName(car, plate.isEmpty() ? QString() : QStringLiteral("Plate: ") + plate);
            }
            // The breakdown service: its name and phone, with the membership number.
            const QStringList clubFields { QStringLiteral("Auto.NAME"), QStringLiteral("Auto.PHONE"),
                                           QStringLiteral("Auto.MEMBERSHIPNUM") };
            const QString club = LineMaker(q, QStringLiteral("Auto"),
                                           { { "NAME", "" }, { "MEMBERSHIPNUM", "Membership" }, { "PHONE", "Phone" } },
                                           profile, clubFields)(q);
            if (on.contains(QStringLiteral("Auto.MEMBERSHIPNUM")) && !club.isEmpty())
                vehicles << QStringLiteral("Breakdown: ") + club;
        }
    }
    add(QStringLiteral("Vehicles"), vehicles);
    return blocks;
}

EmergencyFit fitEmergencyPage(const QList<EmergencyBlock>& blocks, double height,
                              const std::function<QStringList(const QString&, double)>& wrap,
                              const std::function<double(double)>& lineHeight, double largest, double smallest)
{
    const auto lines = [](const QString& record) { return double(record.count(QLatin1Char('\n')) + 1); };
    // Every record takes a line at least: a size at which even that is too tall is not tried line by line.
    double atLeast = 0;
    for (const EmergencyBlock& b : blocks)
        atLeast += GapLines + HeadingLines + double(b.lines.size());
    EmergencyFit fit;
    for (double size = largest; size >= smallest - 1e-9; size -= 0.5) {
        const double room = height / lineHeight(size);
        if (atLeast > room)
            continue;
        QList<EmergencyBlock> w;
        double used = 0;
        for (const EmergencyBlock& b : blocks) {
            EmergencyBlock wrapped { b.heading, {} };
            used += GapLines + HeadingLines;
            for (const QString& line : b.lines) {
                wrapped.lines << wrap(line, size).join(QLatin1Char('\n'));
                used += lines(wrapped.lines.constLast());
            }
            w << wrapped;
            if (used > room)
                break;
        }
        if (used <= room) {
            fit.fontSize = size;
            fit.placed = w;
            return fit;
        }
    }
    // At the smallest size: in order, as much as fits above the note that names the rest (which is not wrapped).
    fit.fontSize = smallest;
    double room = height / lineHeight(smallest) - NoteLines;
    bool full = false;
    for (const EmergencyBlock& b : blocks) {
        EmergencyBlock kept { b.heading, {} };
        double need = GapLines + HeadingLines;
        for (const QString& r : b.lines) {
            if (!full && need + 1 <= room) {
                const QString wrapped = wrap(r, smallest).join(QLatin1Char('\n'));
                if (need + lines(wrapped) <= room) {
                    need += lines(wrapped);
                    kept.lines << wrapped;
                    continue;
                }
            }
            full = true;
            fit.leftOut << b.heading + QStringLiteral(": ") + r.section(QStringLiteral(" \u00B7 "), 0, 0).simplified();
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
        // Names are taken while they fill about the three lines, then dropped one by one until the note fits.
        QStringList shown;
        const QString lead = QStringLiteral("Did not fit on this page (see the booklet): ");
        double filled = PreviewTextWidth(lead + QStringLiteral("; and 99999 more"));
        for (const QString& name : fit.leftOut) {
            filled += PreviewTextWidth(name + QStringLiteral("; "));
            if (filled > NoteLines * width)
                break;
            shown << name;
        }
        if (shown.isEmpty())
            shown << fit.leftOut.constFirst();
        QStringList note;
        for (;;) {
            const int more = int(fit.leftOut.size() - shown.size());
            note = WrapToWidth(lead + shown.join(QStringLiteral("; "))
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
