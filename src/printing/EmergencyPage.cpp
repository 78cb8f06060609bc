// SPDX-License-Identifier: GPL-3.0-or-later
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

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDatabase>

#include <sqlite3.h>

#include <cmath>
#include <string>
#include <unordered_map>

namespace Print {

namespace {

// The settings key under which the ticked field keys are kept, joined by commas in the
// "Table.FIELD" form that emergencyFields() uses. A value of a lone comma stands for nothing
// ticked.
const QString FieldsKey = QStringLiteral("EmergencyPageFields");
// A heading takes this many lines, the gap before a block this many.
constexpr double HeadingLines = 1.4;
// Both values are counted in body lines at the chosen type size, so each block costs GapLines +
// HeadingLines = 1.9 lines before its first record.
constexpr double GapLines = 0.5;
// Room kept at the foot for naming what did not fit.
constexpr double NoteLines = 3;

// Services and emergency records whose kind names one of these are utilities or doctors.
const QRegularExpression Utilities(QStringLiteral("electric|gas|water|power|utilit|energy|heating|boiler|plumb|sewer"),
                                   QRegularExpression::CaseInsensitiveOption);
// The \b on each side of gp lets it match only as a whole word, such as "Family GP", and not
// inside a longer word. It is matched against the service and specialty joined by a space.
const QRegularExpression Doctors(QStringLiteral("doctor|physician|\\bgp\\b|surgery|clinic|dentist|paediatric|pediatric|"
                                                "hospital|medical"),
                                 QRegularExpression::CaseInsensitiveOption);

// The rows of one query stepped through SQLite itself: the page reads every record of five tables, and only
// the columns it prints are turned into text.
class Rows {
public:
    // The statement is prepared once. On failure m_error holds SQLite's message, or the "not open"
    // text when there is no handle. m_st then stays null, so next() returns false and column()
    // returns -1.
    Rows(sqlite3* db, const QString& sql)
    {
        if (!db || sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_st, nullptr) != SQLITE_OK)
            m_error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QCoreApplication::translate("EmergencyPage", "The book is not open.");
    }
    // sqlite3_finalize on a null statement does nothing, so a query that failed to prepare is also
    // destroyed without harm. Copying is deleted because a copy would finalize the same statement
    // twice.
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
    // Returns false at the end of the rows and for any other step result, so a loop over the rows
    // simply stops.
    bool next() { return m_st && sqlite3_step(m_st) == SQLITE_ROW; }
    // A linear, case-insensitive search over the result columns by name. The -1 it returns for a
    // missing column makes text(), raw() and blank() read as empty, so optional columns need no
    // separate check.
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
        // sqlite3_column_text comes before sqlite3_column_bytes so that the byte count is that of
        // the UTF-8 text. An SQL NULL gives a null pointer and so an empty string.
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_st, c));
        return t ? QString::fromUtf8(t, sqlite3_column_bytes(m_st, c)) : QString();
    }
    // The column's bytes as SQLite holds them (empty for a missing column).
    QByteArrayView raw(int c) const
    {
        if (c < 0)
            return {};
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_st, c));
        // The view points into SQLite's own buffer and stays valid only until the statement steps
        // again or is finalized. Callers must copy it before moving on.
        return t ? QByteArrayView(t, sqlite3_column_bytes(m_st, c)) : QByteArrayView();
    }
    // Whether the column's text is empty once its spaces are simplified away, read without making a string
    // when it is plain ASCII.
    bool blank(int c) const
    {
        // Bytes 0x09 to 0x0d and the space are the ASCII whitespace that simplified() removes, so
        // "  \t" is blank and " a" stops at 'a'. Any byte of 0x80 or more falls back to the full
        // QString test, because Unicode spaces such as the no-break space take several bytes.
        const QByteArrayView bytes = raw(c);
        for (const char ch : bytes) {
            const auto u = static_cast<unsigned char>(ch);
            if (u >= 0x80)
                return text(c).simplified().isEmpty();
            if (u != ' ' && (u < 0x09 || u > 0x0d))
                return false;
        }
        return true;
    }

private:
    sqlite3_stmt* m_st = nullptr;
    QString m_error;
};

// One column a line may show. `field` is the column name and `label` the text put before its
// value.
struct Part {
    const char* field;
    const char* label; // empty: the value alone
};

// One record as one line: its parts that are ticked, shown by the profile and not empty. The columns, labels
// and the profile's rules are looked up once per query, not once per record.
class LineMaker {
public:
    // A part is kept only when the query has its column, the profile's rule for it is not Left,
    // and "Table.FIELD" is in `on`. Parts keep the given order. A label such as "Phone" is stored
    // as "Phone: ". Masked columns are flagged so that their values pass through the profile.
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

    QString operator()(const Rows& q) const { return compose(q, m_columns.size()); }
    // The line's first two parts: the line as far as its first " · " between parts, so that the first
    // part of the line read from it is the whole line's.
    QString head(const Rows& q) const { return compose(q, 2); }
    // Whether the line has anything in it, found without making it.
    bool any(const Rows& q) const
    {
        // A masked value is worked out in full because the profile may turn a non-blank value into
        // nothing. Any other column is tested on its raw bytes, which builds no string on the
        // counting path.
        for (const Column& c : m_columns) {
            if (c.masked ? !value(q, c).isEmpty() : !q.blank(c.index))
                return true;
        }
        return false;
    }

private:
    struct Column {
        int index;
        QString label;
        QString field;
        bool masked;
    };
    // The text is simplified first. A masked value then goes through profile.apply, and an empty
    // optional becomes an empty string, which drops the part from the line.
    QString value(const Rows& q, const Column& c) const
    {
        QString value = q.text(c.index).simplified();
        if (c.masked)
            value = m_profile.apply(m_table, c.field, value).value_or(QString());
        return value;
    }
    // Empty values are skipped, so `parts` counts only the parts that show. For example, SERVICE
    // "Doctor", NAME empty, SPECIALTY "GP" and PHONE "555" give "Doctor · GP · Phone: 555" in
    // full, and head() gives "Doctor · GP".
    QString compose(const Rows& q, qsizetype parts) const
    {
        QString out;
        qsizetype made = 0;
        for (const Column& c : m_columns) {
            if (made == parts)
                break;
            const QString v = value(q, c);
            if (v.isEmpty())
                continue;
            if (!out.isEmpty())
                out += QStringLiteral(" \u00B7 ");
            out += c.label + v;
            ++made;
        }
        return out;
    }
    QString m_table;
    const PrintProfile& m_profile;
    QList<Column> m_columns;
};

// The start of the lines of records after the composed ones kept per block: far more than the three lines of
// the note at the foot can name, the rest are counted.
constexpr qsizetype HeadsKept = 1000;

// One block's records in page order: the first `full` composed in full, the next ones as the start of their
// line, and after those a count.
class BlockMaker {
public:
    // A negative `full` puts no limit on the lines kept, so every record is composed in full.
    BlockMaker(const QString& heading, qsizetype full)
        : m_full(full)
    {
        m_block.heading = heading;
    }
    enum class Wants { Line, Head, Count };
    // With full = 2, the first two records are wanted as Lines. The 3rd to 1002nd are wanted as
    // Heads. From the 1003rd on, only a count is wanted. Once count() adds a record without a
    // head, beyondHeads.size() can never equal beyond again, so the block wants Count from then
    // on.
    Wants wants() const
    {
        if (m_block.beyond == 0 && (m_full < 0 || m_block.lines.size() < m_full))
            return Wants::Line;
        return m_block.beyondHeads.size() == m_block.beyond && m_block.beyondHeads.size() < HeadsKept ? Wants::Head
                                                                                                     : Wants::Count;
    }
    // A record's line, its start or nothing, as wants() asked for.
    void add(const QString& text)
    {
        // A record that arrives when a Line is no longer wanted becomes a head or only a count, as
        // addBeyond decides.
        if (wants() == Wants::Line)
            m_block.lines << text;
        else
            addBeyond(text);
    }
    // Counts a record whose text was never made. This switches the block to Count for every later
    // record.
    void count() { ++m_block.beyond; }
    // Another block's records after these (the doctors after the family).
    void append(const EmergencyBlock& more)
    {
        // The other block's full lines become lines here only while this block still wants lines.
        // Past that they are kept as heads, and the fit later names them by their first part only.
        for (const QString& line : more.lines)
            add(line);
        for (const QString& head : more.beyondHeads)
            addBeyond(head);
        // Only the other block's records that had no head are added here, because each of its
        // heads was already counted by addBeyond.
        m_block.beyond += more.beyond - more.beyondHeads.size();
    }
    const EmergencyBlock& block() const { return m_block; }
    // A block that holds only counted records is not empty. It is still returned, so its records
    // reach the note of what did not fit.
    bool isEmpty() const { return m_block.lines.isEmpty() && m_block.beyond == 0; }

private:
    // wants() is read before beyond grows. Counting first would make beyondHeads.size() differ
    // from beyond, and the head would be dropped.
    void addBeyond(const QString& head)
    {
        if (wants() == Wants::Head)
            m_block.beyondHeads << head;
        ++m_block.beyond;
    }
    qsizetype m_full;
    EmergencyBlock m_block;
};

// Whether a pattern matches texts that repeat from record to record (a kind of service, a specialty): each
// different text is matched once.
class Matches {
public:
    // Only a reference to the pattern is kept, so the pattern must outlive the object. Here both
    // patterns are file-level statics.
    explicit Matches(const QRegularExpression& pattern)
        : m_pattern(pattern)
    {
    }
    // `key` the bytes the text is made from, `text` makes it.
    template<class MakeText>
    bool operator()(std::initializer_list<QByteArrayView> key, MakeText text)
    {
        // Each part is stored as its 4-byte length and then its bytes, so ("ab", "c") and ("a",
        // "bc") give different keys. The raw views are copied into m_key before text() is called,
        // and text() runs only when the key has not been seen.
        m_key.clear();
        for (const QByteArrayView part : key) {
            const auto size = quint32(part.size());
            m_key.append(reinterpret_cast<const char*>(&size), sizeof size);
            m_key.append(part.data(), size_t(part.size()));
        }
        const auto found = m_seen.find(m_key);
        if (found != m_seen.end())
            return found->second;
        const bool match = m_pattern.match(text()).hasMatch();
        m_seen.emplace(m_key, match);
        return match;
    }

private:
    const QRegularExpression& m_pattern;
    std::string m_key;
    std::unordered_map<std::string, bool> m_seen;
};

} // namespace

// Built once on first call. The trailing false marks the immunizations, social security and card
// number fields as off until ticked. The other entries take EmergencyField's default.
// QT_TRANSLATE_NOOP only marks the labels for translation tools, so the list holds the
// untranslated text.
const QList<EmergencyField>& emergencyFields()
{
    static const QList<EmergencyField> fields = {
        { QStringLiteral("Emergency.SERVICE"), QStringLiteral(QT_TRANSLATE_NOOP("EmergencyPage", "Emergency contacts: who they are")) },
        { QStringLiteral("Emergency.NAME"), QStringLiteral(QT_TRANSLATE_NOOP("EmergencyPage", "Emergency contacts: name")) },
        { QStringLiteral("Emergency.SPECIALTY"), QStringLiteral(QT_TRANSLATE_NOOP("EmergencyPage", "Emergency contacts: specialty")) },
        { QStringLiteral("Emergency.PHONE"), QStringLiteral(QT_TRANSLATE_NOOP("EmergencyPage", "Emergency contacts: phone")) },
        { QStringLiteral("Family.DOB"), QStringLiteral(QT_TRANSLATE_NOOP("EmergencyPage", "Family: date of birth")) },
        { QStringLiteral("Family.BLOODTYPE"), QStringLiteral(QT_TRANSLATE_NOOP("EmergencyPage", "Family: blood type")) },
        { QStringLiteral("Family.ALLERGIES"), QStringLiteral(QT_TRANSLATE_NOOP("EmergencyPage", "Family: allergies")) },
        { QStringLiteral("Family.MEDICATION"), QStringLiteral(QT_TRANSLATE_NOOP("EmergencyPage", "Family: medication")) },
        { QStringLiteral("Family.IMMUNIZATIONS"), QStringLiteral(QT_TRANSLATE_NOOP("EmergencyPage", "Family: immunizations")), false },
        { QStringLiteral("Family.SOCIALSECURITY"), QStringLiteral(QT_TRANSLATE_NOOP("EmergencyPage", "Family: social security number")), false },
        { QStringLiteral("Insurance.INSURANCETYPE"), QStringLiteral(QT_TRANSLATE_NOOP("EmergencyPage", "Insurance: type")) },
        { QStringLiteral("Insurance.INSURANCECOMPANY"), QStringLiteral(QT_TRANSLATE_NOOP("EmergencyPage", "Insurance: company")) },
        { QStringLiteral("Insurance.POLICYNUMBER"), QStringLiteral(QT_TRANSLATE_NOOP("EmergencyPage", "Insurance: policy number")) },
        { QStringLiteral("Insurance.PHONE"), QStringLiteral(QT_TRANSLATE_NOOP("EmergencyPage", "Insurance: phone")) },
        { QStringLiteral("Insurance.CUSTOMERSERVICE"), QStringLiteral(QT_TRANSLATE_NOOP("EmergencyPage", "Insurance: claims line")) },
        { QStringLiteral("BankCards.COMPANYNAME"), QStringLiteral(QT_TRANSLATE_NOOP("EmergencyPage", "Bank cards: bank")) },
        { QStringLiteral("BankCards.CONTACT"), QStringLiteral(QT_TRANSLATE_NOOP("EmergencyPage", "Bank cards: number to stop the card")) },
        { QStringLiteral("BankCards.CARDNUMBER"), QStringLiteral(QT_TRANSLATE_NOOP("EmergencyPage", "Bank cards: card number")), false },
        { QStringLiteral("Services.PHONE"), QStringLiteral(QT_TRANSLATE_NOOP("EmergencyPage", "Utilities: emergency numbers")) },
        { QStringLiteral("Auto.PLATENUM"), QStringLiteral(QT_TRANSLATE_NOOP("EmergencyPage", "Vehicles: plates")) },
        { QStringLiteral("Auto.MEMBERSHIPNUM"), QStringLiteral(QT_TRANSLATE_NOOP("EmergencyPage", "Vehicles: breakdown membership")) },
    };
    return fields;
}

// A saved lone comma is non-blank after trimming, and SkipEmptyParts splits it into an empty list,
// so "nothing ticked" survives a restart. A blank value gives the fields that are on by default.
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

// Fills blocks in a fixed order: emergency contacts, medical (family followed by doctors),
// insurance, bank cards, utilities, vehicles. Blocks with no records are left out. If any query
// cannot be prepared, `error` is set and an empty list is returned, dropping the blocks already
// made. A negative linesAtMost puts no limit on full lines.
QList<EmergencyBlock> emergencyContent(QSqlDatabase& db, const PrintProfile& profile, const QStringList& fieldsOn,
                                       QString* error, qsizetype linesAtMost)
{
    QList<EmergencyBlock> blocks;
    sqlite3* handle = sqliteHandle(db);
    const QStringList& on = fieldsOn;
    const qsizetype full = linesAtMost < 0 ? -1 : linesAtMost;
    using Wants = BlockMaker::Wants;
    const auto add = [&](const BlockMaker& made) {
        if (!made.isEmpty())
            blocks.append(made.block());
    };
    // Joins with an em dash and leaves out whichever side is empty. For example, ("Ann", "Born:
    // 1990") gives "Ann — Born: 1990", and ("", "Born: 1990") gives "Born: 1990".
    auto withName = [&](const QString& name, const QString& rest) {
        return rest.isEmpty() ? name : name.isEmpty() ? rest : name + QStringLiteral(" \u2014 ") + rest;
    };
    // A record of one query into its block (its line, the start of it, or a count, as the block wants): false
    // when the record has no line.
    const auto take = [](BlockMaker& into, const LineMaker& line, const Rows& q, const QString& prefix = QString()) {
        // Without a prefix, a record with nothing to show is neither added nor counted. A prefixed
        // record, such as a doctor, is always taken. Only a record that already has a contact line
        // reaches this call with a prefix.
        const Wants wants = into.wants();
        if (wants == Wants::Count) {
            if (prefix.isEmpty() && !line.any(q))
                return false;
            into.count();
            return true;
        }
        const QString text = wants == Wants::Line ? line(q) : line.head(q);
        if (prefix.isEmpty() && text.isEmpty())
            return false;
        into.add(prefix + text);
        return true;
    };

    // Whom to call, and the doctors among them for the medical block.
    BlockMaker contacts(QCoreApplication::translate("EmergencyPage", "Emergency contacts"), full);
    // The doctors block has no heading of its own because its records are appended to the medical
    // block. It is limited by `full` separately.
    BlockMaker doctors(QString(), full);
    {
        Rows q(handle, QStringLiteral("SELECT [SERVICE], [NAME], [SPECIALTY], [PHONE] FROM [Emergency] ORDER BY [SERVICE] COLLATE NOCASE, [NAME]"));
        if (!q.ok(error))
            return {};
        const LineMaker contactLine(q, QStringLiteral("Emergency"),
                                    { { "SERVICE", "" }, { "NAME", "" }, { "SPECIALTY", "" }, { "PHONE", "Phone" } }, profile,
                                    on);
        // The doctor line leaves out SERVICE, because the "Doctor: " prefix takes its place.
        const LineMaker doctorLine(q, QStringLiteral("Emergency"),
                                   { { "NAME", "" }, { "SPECIALTY", "" }, { "PHONE", "Phone" } }, profile, on);
        const int serviceColumn = q.column(QStringLiteral("SERVICE"));
        const int specialtyColumn = q.column(QStringLiteral("SPECIALTY"));
        Matches isDoctor(Doctors);
        const QString doctor = QCoreApplication::translate("EmergencyPage", "Doctor: ");
        while (q.next()) {
            if (!take(contacts, contactLine, q))
                continue;
            // The match reads the raw SERVICE and SPECIALTY columns whether or not they are
            // ticked. Each distinct pair is matched once.
            if (isDoctor({ q.raw(serviceColumn), q.raw(specialtyColumn) },
                         [&] { return q.text(serviceColumn) + QLatin1Char(' ') + q.text(specialtyColumn); }))
                take(doctors, doctorLine, q, doctor);
        }
    }
    add(contacts);

    BlockMaker medical(QCoreApplication::translate("EmergencyPage", "Medical"), full);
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
        // NAME is not a ticked part. It is read directly and always leads the family line.
        const int nameColumn = q.column(QStringLiteral("NAME"));
        while (q.next()) {
            switch (medical.wants()) {
            case Wants::Line:
            case Wants::Head: {
                const QString rest = medical.wants() == Wants::Line ? medicalLine(q) : medicalLine.head(q);
                const QString name = q.text(nameColumn).simplified();
                if (!name.isEmpty() || !rest.isEmpty())
                    medical.add(withName(name, rest));
                break;
            }
            case Wants::Count:
                // Counts the record on the same test the Line and Head paths use: a non-blank name
                // or any part that shows.
                if (!q.blank(nameColumn) || medicalLine.any(q))
                    medical.count();
                break;
            }
        }
    }
    // The doctors follow the family records. Any that come after the block's line limit become
    // heads or counts.
    medical.append(doctors.block());
    add(medical);

    BlockMaker insurance(QCoreApplication::translate("EmergencyPage", "Insurance"), full);
    {
        Rows q(handle, QStringLiteral("SELECT [INSURANCETYPE], [INSURANCECOMPANY], [POLICYNUMBER], [PHONE], "
                                                "[CUSTOMERSERVICE] FROM [Insurance] ORDER BY [INSURANCETYPE] COLLATE NOCASE"));
        if (!q.ok(error))
            return {};
        const LineMaker insuranceLine(q, QStringLiteral("Insurance"),
                                      { { "INSURANCETYPE", "" }, { "INSURANCECOMPANY", "" }, { "POLICYNUMBER", "Policy" },
                                        { "PHONE", "Phone" }, { "CUSTOMERSERVICE", "Claims" } },
                                      profile, on);
        // The false that take returns for an empty record is not needed here, because such a
        // record is just skipped.
        while (q.next())
            take(insurance, insuranceLine, q);
    }
    add(insurance);

    BlockMaker cards(QCoreApplication::translate("EmergencyPage", "Bank cards: to stop a card"), full);
    {
        Rows q(handle, QStringLiteral("SELECT [COMPANYNAME], [CARDNUMBER], [CONTACT] FROM [BankCards] ORDER BY [COMPANYNAME] COLLATE NOCASE"));
        if (!q.ok(error))
            return {};
        const LineMaker cardLine(q, QStringLiteral("BankCards"),
                                 { { "COMPANYNAME", "" }, { "CARDNUMBER", "Card" }, { "CONTACT", "To stop it" } }, profile,
                                 on);
        while (q.next())
            take(cards, cardLine, q);
    }
    add(cards);

    BlockMaker utilities(QCoreApplication::translate("EmergencyPage", "Utilities"), full);
    // Without the Services.PHONE tick the query is not run, and the block stays empty and is not
    // added. These lines are built directly, not through a LineMaker or the profile.
    if (on.contains(QStringLiteral("Services.PHONE"))) {
        Rows q(handle, QStringLiteral("SELECT [SERVICE], [NAME], [PHONE] FROM [Services] ORDER BY [SERVICE] COLLATE NOCASE, [NAME]"));
        if (!q.ok(error))
            return {};
        const int service = q.column(QStringLiteral("SERVICE"));
        const int name = q.column(QStringLiteral("NAME"));
        const int phone = q.column(QStringLiteral("PHONE"));
        Matches isUtility(Utilities);
        while (q.next()) {
            // A service is kept only when it has a phone number and its kind matches a utility
            // word, such as "Gas & Electric". The pattern runs once per distinct SERVICE text.
            if (q.blank(phone) || !isUtility({ q.raw(service) }, [&] { return q.text(service).simplified(); }))
                continue;
            // In Count mode no strings are built. In Head mode the full line goes to add(), which
            // keeps it as a head.
            if (utilities.wants() == Wants::Count) {
                utilities.count();
                continue;
            }
            const QString kind = q.text(service).simplified();
            const QString number = q.text(phone).simplified();
            const QString who = q.text(name).simplified();
            // For example, kind "Water", name "City Water" and phone "555" give "Water — City
            // Water · Phone: 555".
            utilities.add(withName(kind, (who.isEmpty() ? QString() : who + QStringLiteral(" \u00B7 "))
                                             + QCoreApplication::translate("EmergencyPage", "Phone: ") + number));
        }
    }
    add(utilities);

    BlockMaker vehicles(QCoreApplication::translate("EmergencyPage", "Vehicles"), full);
    {
        // All columns are fetched because vehicles sit in numbered column groups AUTO1_ to AUTO9_.
        // The loop below stops at the first number whose PLATENUM column is missing, and looks the
        // columns up again for each record.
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
                // Missing YEAR, MAKE or MODEL columns read as empty, and the final simplified()
                // closes the gaps. For example, "", "Ford", "Focus" gives "Ford Focus".
                const QString car = QStringList { q.text(q.column(prefix + QStringLiteral("YEAR"))).simplified(),
                                                  q.text(q.column(prefix + QStringLiteral("MAKE"))).simplified(),
                                                  q.text(q.column(prefix + QStringLiteral("MODEL"))).simplified() }
                                        .join(QLatin1Char(' '))
                                        .simplified();
                if (!plate.isEmpty() || !car.isEmpty())
                    vehicles.add(withName(car, plate.isEmpty() ? QString() : QCoreApplication::translate("EmergencyPage", "Plate: ") + plate));
            }
            // The breakdown service: its name and phone, with the membership number.
            const QStringList clubFields { QStringLiteral("Auto.NAME"), QStringLiteral("Auto.PHONE"),
                                           QStringLiteral("Auto.MEMBERSHIPNUM") };
            // This LineMaker has its own list in which NAME, PHONE and MEMBERSHIPNUM all count as
            // ticked, while the profile can still leave out or mask them. The user's tick on
            // Auto.MEMBERSHIPNUM alone decides below whether the line is added.
            const QString club = LineMaker(q, QStringLiteral("Auto"),
                                           { { "NAME", "" }, { "MEMBERSHIPNUM", "Membership" }, { "PHONE", "Phone" } },
                                           profile, clubFields)(q);
            if (on.contains(QStringLiteral("Auto.MEMBERSHIPNUM")) && !club.isEmpty())
                vehicles.add(QCoreApplication::translate("EmergencyPage", "Breakdown: ") + club);
        }
    }
    add(vehicles);
    return blocks;
}

// Tries type sizes from `largest` down to `smallest` in steps of 0.5. The first size at which
// every record of every block, wrapped, fits in `height` wins. Otherwise the smallest size is
// used, and the records that do not fit are named or counted for the note.
EmergencyFit fitEmergencyPage(const QList<EmergencyBlock>& blocks, double height,
                              const std::function<QStringList(const QString&, double)>& wrap,
                              const std::function<double(double)>& lineHeight, double largest, double smallest)
{
    // A wrapped record's line count is its newlines plus one.
    const auto lines = [](const QString& record) { return double(record.count(QLatin1Char('\n')) + 1); };
    // Every record takes a line at least: a size at which even that is too tall is not tried line by line.
    double atLeast = 0;
    bool someOnlyNamed = false;
    for (const EmergencyBlock& b : blocks) {
        // A lower bound on the lines needed. For example, blocks of 3 and 2 records need 2 × 1.9 +
        // 5 = 8.8 lines, so a size with room for 8 is skipped without any wrapping.
        atLeast += GapLines + HeadingLines + double(b.lines.size() + b.beyond);
        // Records held only as heads or counts can never be placed in full, so any of them makes
        // every size be skipped in favour of the smallest.
        someOnlyNamed = someOnlyNamed || b.beyond > 0;
    }
    EmergencyFit fit;
    // The 1e-9 tolerance keeps `smallest` itself among the sizes tried despite rounding in the 0.5
    // steps. For example, 11 down to 8 tries 7 sizes.
    for (double size = largest; size >= smallest - 1e-9; size -= 0.5) {
        const double room = height / lineHeight(size);
        if (atLeast > room || someOnlyNamed)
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
            // Stops wrapping the remaining blocks as soon as this size has already overflowed.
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
    // Three lines at the foot are kept for the note.
    double room = height / lineHeight(smallest) - NoteLines;
    bool full = false;
    // Once one record is left out, `full` stops every later record from being placed, even a
    // shorter one, so the page shows the records in order up to a cut. A record is named by its
    // heading and its first part, such as "Medical: Ann — Born: 1990". After the first record that
    // is only counted, every later one is counted too.
    const auto leaveOut = [&](const QString& heading, const QString& record) {
        full = true;
        if (fit.leftOutUnnamed > 0)
            ++fit.leftOutUnnamed; // named in order, or counted from the first one not named on
        else
            fit.leftOut << heading + QStringLiteral(": ") + record.section(QStringLiteral(" \u00B7 "), 0, 0).simplified();
    };
    for (const EmergencyBlock& b : blocks) {
        EmergencyBlock kept { b.heading, {} };
        double need = GapLines + HeadingLines;
        for (const QString& r : b.lines) {
            // When not even a one-line record would fit, the record is left out without being
            // wrapped.
            if (!full && need + 1 <= room) {
                const QString wrapped = wrap(r, smallest).join(QLatin1Char('\n'));
                if (need + lines(wrapped) <= room) {
                    need += lines(wrapped);
                    kept.lines << wrapped;
                    continue;
                }
            }
            leaveOut(b.heading, r);
        }
        for (const QString& head : b.beyondHeads)
            leaveOut(b.heading, head);
        // These records never had text made, so they can only be counted.
        if (b.beyond > b.beyondHeads.size()) {
            full = true;
            fit.leftOutUnnamed += b.beyond - b.beyondHeads.size();
        }
        // A block with no record kept costs no room, and its heading is not printed.
        if (!kept.lines.isEmpty()) {
            room -= need;
            fit.placed << kept;
        }
    }
    return fit;
}

// Returns false when the preview printer is not ready, before anything has changed, or when the
// records cannot be read. In that case recording is cancelled and the layout restored.
bool PrintEmergencyPage()
{
    if (!PreviewPrinterReady())
        return false;
    // The font, page size and margins are changed for this page only. The saved layout is restored
    // on both exits.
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
    PreviewAlignPrint(BookLayout.PageWidth / 2, QStringLiteral("C"), QCoreApplication::translate("EmergencyPage", "IN AN EMERGENCY"), true);
    PreviewFontSize(9);
    PreviewFontBold(false);
    PreviewAlignPrint(BookLayout.PageWidth / 2, QStringLiteral("C"),
                      QCoreApplication::translate("EmergencyPage", "Printed %1").arg(QLocale().toString(QDate::currentDate(), QLocale::LongFormat)),
                      true);
    // A 120-unit gap separates the date from the first block.
    PreviewCurrentY(PreviewGetCurrentY() + 120);
    const double top = PreviewGetCurrentY();
    // The blocks use the space from `top` down to 200 units above the footer.
    const double bottom = FooterY() - 200;
    // Sets the preview's font size first, because the wrapping measures text in the current font.
    // Lines are 240 narrower to leave room for the indent of continuation lines.
    const auto wrap = [&](const QString& text, double size) {
        PreviewFontSize(size);
        return WrapToWidth(text, width - 240);
    };
    const auto lineHeight = [](double size) {
        PreviewFontSize(size);
        // Measures "Ag" to take in both a tall letter and a letter that drops below the line. This
        // also leaves the font size set.
        return PreviewTextHeight(QStringLiteral("Ag"));
    };
    // The records, each composed in full only while the page, at its smallest type, could still hold it.
    DbConnection conn(Ostrel::DataPath, DbConnection::ReadOnly);
    QString error;
    QList<EmergencyBlock> blocks;
    if (conn.isOpen()) {
        // For example, a block space of 12000 units and a line of 200 at size 8 give 60 − 3 = 57,
        // so each block composes at most 58 records in full.
        const double mostLines = (bottom - top) / lineHeight(8) - NoteLines;
        blocks = emergencyContent(conn.db(), currentProfile(), emergencyFieldsOn(), &error,
                                  qsizetype(std::max(0.0, std::ceil(mostLines))) + 1);
    } else {
        error = conn.errorText();
    }
    if (!error.isEmpty()) {
        cancelRecording();
        BookLayout = savedLayout;
        endReportPointer();
        tell(QCoreApplication::translate("EmergencyPage", "The records could not be read, so the emergency page cannot be printed.\n\n%1").arg(error),
             PromptIcon::Critical);
        return false;
    }
    // The size range comes from the function's default arguments.
    const EmergencyFit fit = fitEmergencyPage(blocks, bottom - top, wrap, lineHeight);

    const double line = lineHeight(fit.fontSize);
    for (const EmergencyBlock& b : fit.placed) {
        PreviewCurrentY(PreviewGetCurrentY() + GapLines * line);
        PreviewFontSize(fit.fontSize + 1);
        PreviewFontBold(true);
        PreviewAlignPrint(margin, QStringLiteral("L"), b.heading, true);
        PreviewLine(margin, PreviewGetCurrentY(), QStringLiteral("STEP"), width, 0, QStringLiteral("0"));
        // When the heading's print has moved down one heading line, this makes the heading take
        // HeadingLines body lines. For example, with a body line of 200 and a heading line of 220,
        // it adds 0.4 × 200 − 20 = 60, and 220 + 60 = 280 = 1.4 × 200.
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
                          QCoreApplication::translate("EmergencyPage", "The book holds nothing for this page yet: fill in Emergency, Family, Insurance, "
                                         "Bankcards, Quick Reference and Auto."),
                          true);
    }
    if (!fit.leftOut.isEmpty() || fit.leftOutUnnamed > 0) {
        PreviewFontSize(8);
        PreviewFontBold(true);
        // The note goes at the lower of the current position and three size-8 lines above the
        // bottom, with a fifth of a line of space before it.
        PreviewCurrentY(std::max(PreviewGetCurrentY(), bottom - NoteLines * lineHeight(8)) + lineHeight(8) * 0.2);
        PreviewFontSize(8);
        // As many names as three lines hold, then how many more there are.
        // Names are taken while they fill about the three lines, then dropped one by one until the note fits.
        QStringList shown;
        const QString lead = QCoreApplication::translate("EmergencyPage", "Did not fit on this page (see the booklet): ");
        // Room for the lead and for the widest "more" tail is counted before any names.
        double filled = PreviewTextWidth(lead + QCoreApplication::translate("EmergencyPage", "; and 99999 more"));
        for (const QString& name : fit.leftOut) {
            filled += PreviewTextWidth(name + QStringLiteral("; "));
            // Three full widths is only a first estimate, since wrapping leaves space at the line
            // ends. The loop below trims the names to what fits.
            if (filled > NoteLines * width)
                break;
            shown << name;
        }
        // At least one name is shown, even when it alone passes the estimate.
        if (shown.isEmpty() && !fit.leftOut.isEmpty())
            shown << fit.leftOut.constFirst();
        QStringList note;
        for (;;) {
            // The count grows as names are dropped. For example, 10 named and 5 unnamed with 6
            // shown gives "; and 9 more".
            const int more = int(fit.leftOut.size() + fit.leftOutUnnamed - shown.size());
            note = WrapToWidth(lead + shown.join(QStringLiteral("; "))
                                   + (more > 0 ? QCoreApplication::translate("EmergencyPage", "; and %1 more").arg(more) : QString()),
                               width);
            // Stops once the wrapped note fits in three lines, or when only one name is left,
            // whatever its length.
            if (note.size() <= int(NoteLines) || shown.size() <= 1)
                break;
            shown.removeLast();
        }
        for (const QString& l : note)
            PreviewAlignPrint(margin, QStringLiteral("L"), l, true);
        PreviewFontBold(false);
    }
    PageFooter();
    // The layout is restored before the document is ended.
    BookLayout = savedLayout;
    endReportPointer();
    PreviewEndDoc();
    return true;
}

bool isEmergencyCommand(const QStringList& arguments)
{
    // The first argument is skipped, and the flag counts anywhere after it.
    return arguments.mid(1).contains(QStringLiteral("--emergency"));
}

// Hands the flag, a description and PrintEmergencyPage as the print step to runPdfCommand, and
// returns its result.
int runEmergencyCommand(const QStringList& arguments)
{
    return runPdfCommand(arguments, QStringLiteral("--emergency"), QStringLiteral("the emergency page"),
                         [] { return PrintEmergencyPage(); });
}

} // namespace Print
