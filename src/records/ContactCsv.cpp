// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContactCsv.h"

#include "ContactImport.h"
#include "RecordSearch.h"
#include "TextDecoding.h"

#include <QCoreApplication>
#include <QHash>

namespace ContactCsv {

namespace {

    // Header captions are compared after runs of white space collapse and RecordSearch's fold is
    // applied. So "  E-mail   Address" is looked up as "E-mail Address" folded.
    QString key(const QString& name)
    {
        return RecordSearch::fold(name.simplified());
    }

    const QHash<QString, Target>& byName()
    {
        // Built once, on first use, from columnTable. If two names folded to the same key,
        // QHash::insert would keep the later entry.
        static const QHash<QString, Target> index = [] {
            QHash<QString, Target> h;
            for (const Column& c : columnTable())
                h.insert(key(QString::fromUtf8(c.name)), c.target);
            return h;
        }();
        return index;
    }

    // Our own Addresses export, in its order.
    const QStringList& ownHeader()
    {
        // isOwnExport compares this list whole: the same nine captions in this order and case. A
        // reordered or renamed copy goes through the column table instead.
        static const QStringList h
            = { QStringLiteral("Name"),       QStringLiteral("Email"),      QStringLiteral("Home Phone"),
                QStringLiteral("Work Phone"), QStringLiteral("Cell Phone"), QStringLiteral("Fax"),
                QStringLiteral("Address"),    QStringLiteral("Other"),      QStringLiteral("Include in Book") };
        return h;
    }

} // namespace

// Each entry maps one header caption to what it fills, and several captions can share a target.
// How repeated targets in one file are merged is decided in contactOf.
const QList<Column>& columnTable()
{
    static const QList<Column> table = {
        { "Name", Target::FullName },
        { "Full Name", Target::FullName },
        { "Display Name", Target::FullName },
        { "First Name", Target::GivenName },
        { "Given Name", Target::GivenName },
        { "Last Name", Target::FamilyName },
        { "Family Name", Target::FamilyName },
        { "Surname", Target::FamilyName },
        { "Email", Target::Email },
        { "E-mail", Target::Email },
        { "Email Address", Target::Email },
        { "E-mail Address", Target::Email },
        { "Email 1", Target::Email },
        { "E-mail 1", Target::Email },
        { "Primary Email", Target::Email },
        { "Email 2", Target::ExtraEmail },
        { "E-mail 2", Target::ExtraEmail },
        { "E-mail 2 Address", Target::ExtraEmail },
        { "Email 3", Target::ExtraEmail },
        { "E-mail 3", Target::ExtraEmail },
        { "E-mail 3 Address", Target::ExtraEmail },
        { "Secondary Email", Target::ExtraEmail },
        { "Home Phone", Target::HomePhone },
        { "Home Telephone", Target::HomePhone },
        { "Phone", Target::HomePhone },
        { "Work Phone", Target::WorkPhone },
        { "Business Phone", Target::WorkPhone },
        { "Work Telephone", Target::WorkPhone },
        { "Cell Phone", Target::CellPhone },
        { "Mobile Phone", Target::CellPhone },
        { "Mobile", Target::CellPhone },
        { "Mobile Number", Target::CellPhone },
        { "Fax", Target::Fax },
        { "Home Fax", Target::Fax },
        { "Business Fax", Target::Fax },
        { "Fax Number", Target::Fax },
        { "Address", Target::Address },
        { "Street", Target::Street },
        { "Home Street", Target::Street },
        { "Street Address", Target::Street },
        { "Address 1", Target::Street },
        { "City", Target::City },
        { "Home City", Target::City },
        { "Town", Target::City },
        { "State", Target::Region },
        { "Home State", Target::Region },
        { "Region", Target::Region },
        { "Province", Target::Region },
        { "County", Target::Region },
        { "Postal Code", Target::PostalCode },
        { "Home Postal Code", Target::PostalCode },
        { "Postcode", Target::PostalCode },
        { "ZIP", Target::PostalCode },
        { "ZIP Code", Target::PostalCode },
        { "Country", Target::Country },
        { "Home Country", Target::Country },
        { "Country/Region", Target::Country },
        { "Birthday", Target::Birthday },
        { "Date of Birth", Target::Birthday },
        { "Birth Date", Target::Birthday },
        { "Anniversary", Target::Anniversary },
        { "Notes", Target::Notes },
        { "Note", Target::Notes },
        { "Company", Target::Organisation },
        { "Organisation", Target::Organisation },
        { "Organization", Target::Organisation },
        { "Job Title", Target::Title },
        { "Title", Target::Title },
        { "Nickname", Target::Nickname },
        { "Web Page", Target::Web },
        { "Website", Target::Web },
        { "Web Site", Target::Web },
        { "URL", Target::Web },
        { "Other", Target::Other },
        { "Include in Book", Target::InBook },
    };
    return table;
}

// The final return covers a value outside the enumerators and gives an empty caption.
QString targetCaption(Target target)
{
    switch (target) {
    case Target::FullName:
        return QStringLiteral("Name");
    case Target::GivenName:
        return QStringLiteral("Name (given)");
    case Target::FamilyName:
        return QStringLiteral("Name (family)");
    case Target::Email:
        return QStringLiteral("Email");
    case Target::ExtraEmail:
        return QStringLiteral("Other (E-mail)");
    case Target::HomePhone:
        return QStringLiteral("Home Phone");
    case Target::WorkPhone:
        return QStringLiteral("Work Phone");
    case Target::CellPhone:
        return QStringLiteral("Cell Phone");
    case Target::Fax:
        return QStringLiteral("Fax");
    case Target::Address:
        return QStringLiteral("Address");
    case Target::Street:
        return QStringLiteral("Address (street)");
    case Target::City:
        return QStringLiteral("Address (city)");
    case Target::Region:
        return QStringLiteral("Address (region)");
    case Target::PostalCode:
        return QStringLiteral("Address (postcode)");
    case Target::Country:
        return QStringLiteral("Address (country)");
    case Target::Birthday:
        return QStringLiteral("Dates by Month (Birthday)");
    case Target::Anniversary:
        return QStringLiteral("Dates by Month (Anniversary)");
    case Target::Notes:
        return QStringLiteral("Other (Note)");
    case Target::Organisation:
        return QStringLiteral("Other (Organisation)");
    case Target::Title:
        return QStringLiteral("Other (Title)");
    case Target::Nickname:
        return QStringLiteral("Other (Nickname)");
    case Target::Web:
        return QStringLiteral("Other (Web)");
    case Target::Other:
        return QStringLiteral("Other");
    case Target::InBook:
        return QStringLiteral("Include in Book");
    }
    return QString();
}

// Scans the decoded text character by character. quoted tells whether the scanner is inside
// quotes, and any whether the current row has seen a quote, comma or character. line is the
// current file line and rowLine the line the current row began on, so messages about a row
// spanning lines name its first line.
Sheet parse(const QByteArray& data)
{
    Sheet sheet;
    const QString text = TextDecoding::utf8OrWindows1252(data);
    QStringList row;
    QString cell;
    bool quoted = false, any = false;
    int line = 1, rowLine = 1;
    // Closes the current cell and row. The first row read becomes the header and is never checked.
    // Later rows of a single empty cell (blank lines) are dropped. A row whose cell count differs
    // from the header's is kept, with a problem naming its line.
    auto endRow = [&] {
        row << cell;
        cell.clear();
        if (sheet.header.isEmpty() && sheet.rows.isEmpty()) {
            sheet.header = row;
        } else if (!(row.size() == 1 && row.first().isEmpty())) { // blank lines are no rows
            if (row.size() != sheet.header.size())
                sheet.problems << QCoreApplication::translate("Import", "line %1 has %2 cells where the header has %3")
                                      .arg(rowLine)
                                      .arg(row.size())
                                      .arg(sheet.header.size());
            sheet.rows << row;
            sheet.lines << rowLine;
        }
        row.clear();
        any = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Inside quotes every character is kept, and a newline there still advances line, so the
        // rows after report the right line.
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote gives one quote, and a single one closes the quoting. "a ""b"",
                // c",d gives the cells a "b", c and d.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // A quoted cell is taken as written, its line breaks included.
                if (c == QLatin1Char('\n'))
                    ++line;
                cell += c;
            }
            continue;
        }
        // A quote opens quoting only at the start of a cell. One met later is kept as text, and
        // characters after a closing quote join the same cell.
        if (c == QLatin1Char('"') && cell.isEmpty()) {
            quoted = true;
            any = true;
        } else if (c == QLatin1Char(',')) {
            row << cell;
            cell.clear();
            any = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF counts as one line end; a lone CR or LF also ends a row.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRow();
            ++line;
            rowLine = line;
        } else {
            cell += c;
            any = true;
        }
    }
    // An unclosed quote has taken the rest of the file into its cell. It is reported with the line
    // its row began on, and that row is still flushed below.
    if (quoted)
        sheet.problems << QCoreApplication::translate("Import", "line %1 opens a quote that is never closed").arg(rowLine);
    // Flushes a last row that has no line end after it. A file ending in a line break leaves
    // nothing pending, so no empty row is added.
    if (any || !cell.isEmpty() || !row.isEmpty())
        endRow();
    return sheet;
}

// Gives one entry per header cell, so the result lines up with the header and each row by index;
// an unknown caption gives -1.
QList<int> mapping(const QStringList& header)
{
    QList<int> map;
    for (const QString& h : header) {
        const auto it = byName().constFind(key(h));
        map << (it == byName().constEnd() ? -1 : int(it.value()));
    }
    return map;
}

// Organisation counts as a name because contactOf files a contact under its organisation when no
// name is given.
bool readable(const QList<int>& map)
{
    for (int t : map)
        if (t == int(Target::FullName) || t == int(Target::GivenName) || t == int(Target::FamilyName)
            || t == int(Target::Organisation))
            return true;
    return false;
}

bool isOwnExport(const QStringList& header)
{
    return header == ownHeader();
}

VCard::Contact contactOf(const QStringList& header, const QList<int>& map, const QStringList& row, bool* named)
{
    VCard::Contact c;
    // Our own export is read by position, not through the table. row.value gives an empty string
    // for a missing cell, so short rows still load.
    if (isOwnExport(header)) {
        c.writtenByOstrel = true;
        c.FileAs = c.FullName = row.value(0);
        c.Email1Address = row.value(1);
        if (!c.Email1Address.trimmed().isEmpty())
            c.EmailAddresses << c.Email1Address;
        c.HomeTelephoneNumber = row.value(2);
        c.BusinessTelephoneNumber = row.value(3);
        c.MobileTelephoneNumber = row.value(4);
        c.HomeFaxNumber = row.value(5);
        c.HomeAddress = c.MailingAddress = row.value(6);
        c.Body = row.value(7);
        const QString inBook = row.value(8).trimmed();
        // Include in Book is true unless the cell is 0, false or no, case ignored. An empty or
        // missing cell counts as true.
        c.InBook = !(inBook == QLatin1String("0") || inBook.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0
                     || inBook.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0);
        if (named)
            *named = !c.FileAs.trimmed().isEmpty();
        return c;
    }
    QString given, family, organisation;
    QStringList notes;
    QStringList lines; // labelled lines, in the order of the vCard import
    QStringList extraEmails, titles, nicknames, webs;
    // Cells beyond the header or the row are ignored, values are trimmed and blank cells are
    // skipped. For a target met in several columns the last value wins, with two exceptions: the
    // first Email fills Email1Address and later ones become extras, and the first Fax is kept.
    for (qsizetype i = 0; i < map.size() && i < row.size(); ++i) {
        const QString v = row.at(i).trimmed();
        if (map.at(i) < 0 || v.isEmpty())
            continue;
        switch (Target(map.at(i))) {
        case Target::FullName:
            c.FullName = v;
            break;
        case Target::GivenName:
            given = v;
            break;
        case Target::FamilyName:
            family = v;
            break;
        case Target::Email:
            if (c.Email1Address.isEmpty())
                c.Email1Address = v;
            else
                extraEmails << v;
            break;
        case Target::ExtraEmail:
            extraEmails << v;
            break;
        case Target::HomePhone:
            c.HomeTelephoneNumber = v;
            break;
        case Target::WorkPhone:
            c.BusinessTelephoneNumber = v;
            break;
        case Target::CellPhone:
            c.MobileTelephoneNumber = v;
            break;
        case Target::Fax:
            if (c.HomeFaxNumber.isEmpty())
                c.HomeFaxNumber = v;
            break;
        // Address and Street both fill MailingAddress, so whichever column comes later wins.
        case Target::Address:
        case Target::Street:
            c.MailingAddress = v;
            break;
        case Target::City:
            c.MailingAddressCity = v;
            break;
        case Target::Region:
            c.MailingAddressState = v;
            break;
        case Target::PostalCode:
            c.MailingAddressPostalCode = v;
            break;
        case Target::Country:
            c.MailingAddressCountry = v;
            break;
        case Target::Birthday:
        case Target::Anniversary: {
            VCard::CardDate d;
            d.occasion
                = Target(map.at(i)) == Target::Birthday ? QStringLiteral("Birthday") : QStringLiteral("Anniversary");
            d.text = v;
            // A date is tried as a vCard date, then with the parser the Calvaro import uses. When
            // neither reads it, month is set to 0 and the text is kept.
            if (!VCard::parseDate(v, &d.year, &d.month, &d.day)
                && !ContactImport::parseEventDate(v, &d.year, &d.month, &d.day))
                d.month = 0;
            c.Dates << d;
            break;
        }
        case Target::Notes:
            notes << v;
            break;
        case Target::Organisation:
            organisation = v;
            break;
        case Target::Title:
            titles << v;
            break;
        case Target::Nickname:
            nicknames << v;
            break;
        case Target::Web:
            webs << v;
            break;
        // Other cells are kept with the notes and come out as "Note:" lines.
        case Target::Other:
            notes << v;
            break;
        // The flag is read only from our own export; other files leave InBook at its default.
        case Target::InBook:
            break;
        }
    }
    // With no full name, given and family are joined: "Ann" and "Lee" give "Ann Lee", and "Ann"
    // alone gives "Ann" once the trailing space is trimmed. When there is still no name, the
    // contact is filed under the organisation.
    if (c.FullName.isEmpty())
        c.FullName = QStringList { given, family }.join(QLatin1Char(' ')).trimmed();
    c.FileAs = c.FullName.isEmpty() ? organisation : c.FullName;
    c.CompanyName = organisation;
    if (!c.Email1Address.isEmpty())
        c.EmailAddresses << c.Email1Address;
    // The first address stays first. Extras repeating an address already present (case ignored)
    // are dropped.
    for (const QString& e : extraEmails)
        if (!c.EmailAddresses.contains(e, Qt::CaseInsensitive))
            c.EmailAddresses << e;
    // Labelled lines come in a fixed order: organisation, titles, nicknames, the e-mail addresses
    // after the first, web pages, dates no parser read, then notes.
    if (!organisation.isEmpty())
        lines << QStringLiteral("Organisation: ") + organisation;
    for (const QString& t : titles)
        lines << QStringLiteral("Title: ") + t;
    for (const QString& n : nicknames)
        lines << QStringLiteral("Nickname: ") + n;
    for (qsizetype i = 1; i < c.EmailAddresses.size(); ++i)
        lines << QStringLiteral("E-mail: ") + c.EmailAddresses.at(i);
    for (const QString& w : webs)
        lines << QStringLiteral("Web: ") + w;
    // Dates that could not be read are kept here as their original text, so what the file gave is
    // not lost.
    for (const VCard::CardDate& d : c.Dates)
        if (!d.valid())
            lines << d.occasion + QStringLiteral(": ") + d.text;
    for (const QString& n : notes)
        lines << QStringLiteral("Note: ") + n;
    c.OtherLines = lines;
    // Values were trimmed and blanks skipped above, so a row counts as unnamed only when no name
    // or organisation cell had text.
    if (named)
        *named = !c.FileAs.isEmpty();
    return c;
}

QString preview(const Sheet& sheet, int rows)
{
    // mapping gives one entry per header cell, so map.at(i) exists for every header index below.
    const QList<int> map = mapping(sheet.header);
    QStringList out;
    QStringList unread;
    // Each read column gives a "caption ← header" line. Unread columns with a blank caption are
    // left out of the Not read list.
    for (qsizetype i = 0; i < sheet.header.size(); ++i) {
        if (map.at(i) >= 0)
            out << QStringLiteral("%1 \u2190 %2").arg(targetCaption(Target(map.at(i))), sheet.header.at(i));
        else if (!sheet.header.at(i).trimmed().isEmpty())
            unread << sheet.header.at(i);
    }
    if (!unread.isEmpty())
        out << QCoreApplication::translate("Import", "Not read: %1").arg(unread.join(QStringLiteral(", ")));
    out << QString();
    // After a blank line come up to rows sample rows. Each shows the name the row would be filed
    // under, or "(no name)", then its non-blank e-mail and phones, joined with " | ". With rows at
    // 0 only the column lines appear.
    for (qsizetype r = 0; r < sheet.rows.size() && r < rows; ++r) {
        bool named = false;
        const VCard::Contact c = contactOf(sheet.header, map, sheet.rows.at(r), &named);
        QStringList parts { named ? c.FileAs : QCoreApplication::translate("Import", "(no name)") };
        for (const QString& v :
             { c.Email1Address, c.HomeTelephoneNumber, c.BusinessTelephoneNumber, c.MobileTelephoneNumber })
            if (!v.trimmed().isEmpty())
                parts << v.trimmed();
        out << parts.join(QStringLiteral(" | "));
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace ContactCsv
