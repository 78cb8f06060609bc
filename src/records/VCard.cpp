// SPDX-License-Identifier: GPL-3.0-or-later
#include "VCard.h"

#include "TextDecoding.h"

#include <QCoreApplication>
#include <QDate>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace VCard {

namespace {

    // Removes one pair of double quotes only when both ends have one: "\"utf-8\"" gives utf-8,
    // while a lone quote character is returned as it is.
    QString stripQuotes(const QString& s)
    {
        if (s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"')))
            return s.mid(1, s.size() - 2);
        return s;
    }

    // Splits at `sep` outside double quotes.
    QStringList splitOutsideQuotes(const QString& s, QChar sep)
    {
        QStringList out;
        QString cur;
        // Quotes only toggle the state and stay in the pieces: TYPE="a;b";X splits into TYPE="a;b"
        // and X. An unclosed quote keeps the rest of the string in one piece, and empty input
        // gives one empty piece.
        bool quoted = false;
        for (QChar c : s) {
            if (c == QLatin1Char('"'))
                quoted = !quoted;
            if (c == sep && !quoted) {
                out << cur;
                cur.clear();
            } else {
                cur += c;
            }
        }
        out << cur;
        return out;
    }

    // Splits at unescaped `sep`, keeping the escapes for unescape().
    QStringList splitUnescaped(const QString& value, QChar sep)
    {
        QStringList out;
        QString cur;
        for (qsizetype i = 0; i < value.size(); ++i) {
            const QChar c = value.at(i);
            // A backslash and the character after it are copied together so an escaped separator
            // never splits: a\;b;c gives a\;b and c. A backslash at the very end is kept as an
            // ordinary character.
            if (c == QLatin1Char('\\') && i + 1 < value.size()) {
                cur += c;
                cur += value.at(++i);
            } else if (c == sep) {
                out << cur;
                cur.clear();
            } else {
                cur += c;
            }
        }
        out << cur;
        return out;
    }

    // The position of the colon that ends a line's head (the first one outside double quotes), or -1.
    qsizetype headEnd(const QByteArray& line, qsizetype from, bool* quoted)
    {
        // The quote state belongs to the caller, so a scan can stop at the end of the bytes seen
        // so far and resume on the next call with the same state.
        for (qsizetype i = from; i < line.size(); ++i) {
            const char c = line.at(i);
            if (c == '"')
                *quoted = !*quoted;
            else if (c == ':' && !*quoted)
                return i;
        }
        return -1;
    }

    bool isQuotedPrintableHead(const QByteArray& head)
    {
        // Matches the text anywhere in the head, in any case, so both ENCODING=QUOTED-PRINTABLE
        // and the bare 2.1 form ;QUOTED-PRINTABLE count.
        return head.toUpper().contains("QUOTED-PRINTABLE");
    }

    // One logical line as it is unfolded: its bytes, and whether its value is quoted-printable (known once
    // the colon that ends the head has been seen). The head is scanned once, so unfolding stays linear
    // however many soft line breaks follow a long head.
    struct LogicalLine {
        QByteArray bytes;
        qsizetype scanned = 0; // bytes of the head already searched for the colon
        bool quoted = false;
        qsizetype colon = -1;
        bool quotedPrintable = false;

        void append(const char* data, qsizetype size)
        {
            bytes.append(data, size);
            if (colon < 0) {
                colon = headEnd(bytes, scanned, &quoted);
                scanned = bytes.size();
                // The quoted-printable flag is fixed from the head alone, when the colon first
                // appears. fromRawData views the head without copying, and the view is used only
                // within this call.
                if (colon >= 0)
                    quotedPrintable = isQuotedPrintableHead(QByteArray::fromRawData(bytes.constData(), colon));
            }
        }
    };

    // The data's lines with folding undone (CR LF, LF or CR endings): a line starting with a blank or a tab
    // continues the previous one, and so does the line after a quoted-printable value ending in "=".
    QList<QByteArray> unfoldedLines(const QByteArray& data)
    {
        QList<QByteArray> lines;
        LogicalLine current;
        bool have = false;
        // Stores the line in progress, if there is one, and starts a fresh one; it runs before
        // each new line and once after the loop.
        auto flush = [&] {
            if (have)
                lines << current.bytes;
            current = LogicalLine();
            have = false;
        };
        qsizetype start = 0;
        const qsizetype n = data.size();
        // A last line with no line end is still read, and the start == n check below stops a
        // trailing line end from adding an empty line. Empty data gives one empty line, which
        // parse skips as blank.
        while (start <= n) {
            qsizetype end = start;
            while (end < n && data.at(end) != '\n' && data.at(end) != '\r')
                ++end;
            const char* line = data.constData() + start;
            const qsizetype size = end - start;
            // A fold drops exactly one leading blank or tab: "NOTE:ab" followed by " cd" gives
            // NOTE:abcd.
            if (have && size > 0 && (line[0] == ' ' || line[0] == '\t')) {
                current.append(line + 1, size - 1);
            } else if (have && current.quotedPrintable && current.bytes.endsWith('=')) {
                current.bytes.chop(1);
                current.append(line, size);
            } else {
                flush();
                current.append(line, size);
                have = true;
            }
            if (end >= n)
                break;
            // CR LF counts as one line end.
            start = end + 1;
            if (data.at(end) == '\r' && start < n && data.at(start) == '\n')
                ++start;
            if (start == n)
                break;
        }
        flush();
        return lines;
    }

    int hexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        // Returns -1 for any other byte, which lets the caller reject a malformed escape.
        return -1;
    }

    QByteArray decodeQuotedPrintable(const QByteArray& in)
    {
        QByteArray out;
        out.reserve(in.size());
        for (qsizetype i = 0; i < in.size(); ++i) {
            // "=41" decodes to 'A' (4 * 16 + 1 = 65). An '=' not followed by two hex digits is
            // copied as it is, and so are the bytes after it.
            if (in.at(i) == '=' && i + 2 < in.size()) {
                const int hi = hexDigit(in.at(i + 1));
                const int lo = hexDigit(in.at(i + 2));
                if (hi >= 0 && lo >= 0) {
                    out.append(char(hi * 16 + lo));
                    i += 2;
                    continue;
                }
            }
            out.append(in.at(i));
        }
        return out;
    }

    // A value's bytes as text: by its CHARSET parameter when it names a character set we know, else
    // UTF-8 where the bytes are valid UTF-8, else Windows-1252 (what older address books write).
    QString decodeValue(const QByteArray& bytes, const QString& charset)
    {
        // An empty CHARSET goes straight to the UTF-8 or Windows-1252 guess below.
        if (!charset.isEmpty()) {
            const QString name = stripQuotes(charset).trimmed();
            // Windows-1252, under either name, is decoded by TextDecoding directly, before
            // QStringDecoder is asked.
            if (name.compare(QLatin1String("windows-1252"), Qt::CaseInsensitive) == 0
                || name.compare(QLatin1String("cp1252"), Qt::CaseInsensitive) == 0)
                return TextDecoding::windows1252(bytes);
            // An unknown name gives an invalid decoder, and bytes the named set cannot decode set
            // hasError; both cases fall through to the guess below.
            QStringDecoder decoder(name.toLatin1().constData());
            if (decoder.isValid()) {
                QString text = decoder(bytes);
                if (!decoder.hasError())
                    return text;
            }
        }
        return TextDecoding::utf8OrWindows1252(bytes);
    }

    // "NAME;P=V;P2="a,b":value" -> property. False when the line has no colon outside quotes or no name.
    bool parseLine(const QByteArray& line, Property* p)
    {
        bool quoted = false;
        const qsizetype colon = headEnd(line, 0, &quoted);
        // A colon at 0 means an empty head and -1 means no colon; both reject the line.
        if (colon <= 0)
            return false;
        const QStringList head
            = splitOutsideQuotes(TextDecoding::utf8OrWindows1252(line.left(colon)), QLatin1Char(';'));
        QString name = head.first().trimmed();
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        // A group prefix is split off: item1.EMAIL gives group item1 and name EMAIL. The group
        // keeps its case while the name is upper-cased, which is why Card::first and Card::all are
        // called with upper-case names.
        if (dot >= 0) {
            p->group = name.left(dot);
            name = name.mid(dot + 1);
        }
        if (name.isEmpty())
            return false;
        p->name = name.toUpper();
        bool quotedPrintable = false;
        QString charset;
        for (qsizetype i = 1; i < head.size(); ++i) {
            const QString param = head.at(i).trimmed();
            if (param.isEmpty())
                continue;
            const qsizetype eq = param.indexOf(QLatin1Char('='));
            QString key, value;
            if (eq < 0) {
                // 2.1 bare parameters: TEL;HOME;VOICE, and ;QUOTED-PRINTABLE for the encoding.
                if (param.compare(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive) == 0) {
                    key = QStringLiteral("ENCODING");
                } else {
                    key = QStringLiteral("TYPE");
                }
                // The bare word keeps its case as the value; Property::types lower-cases it later.
                value = param;
            } else {
                key = param.left(eq).trimmed().toUpper();
                value = param.mid(eq + 1).trimmed();
            }
            // Every parameter, ENCODING and CHARSET included, is kept in params; with several
            // CHARSET parameters the last one decides.
            if (key == QLatin1String("ENCODING")
                && value.compare(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive) == 0)
                quotedPrintable = true;
            else if (key == QLatin1String("CHARSET"))
                charset = value;
            p->params.append({ key, value });
        }
        QByteArray raw = line.mid(colon + 1);
        // Quoted-printable escapes are undone first to get the raw bytes, and only then does the
        // charset turn those bytes into text.
        if (quotedPrintable)
            raw = decodeQuotedPrintable(raw);
        p->value = decodeValue(raw, charset);
        return true;
    }

    QString join(const QStringList& parts, const QString& sep)
    {
        // Blank parts are dropped and the rest trimmed: {" ", "a ", "b"} joined with ", " gives
        // "a, b".
        QStringList kept;
        for (const QString& s : parts)
            if (!s.trimmed().isEmpty())
                kept << s.trimmed();
        return kept.join(sep);
    }

    // A structured component that may list several values (unescaped commas): joined with ", ".
    QString listComponent(const QString& raw)
    {
        QStringList values;
        // "Main St,Unit 4" gives "Main St, Unit 4", while an escaped "a\,b" stays one value,
        // "a,b".
        for (const QString& v : splitUnescaped(raw, QLatin1Char(',')))
            values << unescape(v);
        return join(values, QStringLiteral(", "));
    }

    QString telValue(const Property& p)
    {
        return telephoneNumber(unescape(p.value));
    }

    // Picks, among properties, the preferred one matching `accept`, else the first.
    template <typename Pred> const Property* pick(const QList<const Property*>& props, Pred accept)
    {
        // The first accepted property marked pref wins at once. Without one, the first accepted
        // property is returned, and nullptr if none is accepted. E.g. TEL;TYPE=home followed by
        // TEL;TYPE=home,pref picks the second.
        const Property* found = nullptr;
        for (const Property* p : props) {
            if (!accept(*p))
                continue;
            if (p->hasType(QStringLiteral("pref")))
                return p;
            if (!found)
                found = p;
        }
        return found;
    }

    struct Address {
        QString street, city, state, postalCode, country;
    };

    Address addressOf(const Property& p)
    {
        QStringList c = splitUnescaped(p.value, QLatin1Char(';'));
        // Missing trailing components are padded with empty strings so all seven indexes below
        // exist; extra components are ignored.
        while (c.size() < 7)
            c << QString();
        // post office box; extended address; street; locality; region; postal code; country
        Address a;
        // PO box, extended address and street form one street line with empties dropped. ";;1 Main
        // St;Springfield;;12345;" gives street "1 Main St", city "Springfield" and postal code
        // "12345".
        a.street = join({ listComponent(c[0]), listComponent(c[1]), listComponent(c[2]) }, QStringLiteral(", "));
        a.city = listComponent(c[3]);
        a.state = listComponent(c[4]);
        a.postalCode = listComponent(c[5]);
        a.country = listComponent(c[6]);
        return a;
    }

    bool isCardMark(const Property& p, const char* name)
    {
        // parseLine has already upper-cased the name, so only the trimmed value needs a case-blind
        // compare; "BEGIN: VCard " counts.
        return p.name == QLatin1String(name)
            && p.value.trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0;
    }

} // namespace

QStringList Property::types() const
{
    QStringList out;
    for (const auto& [name, value] : params) {
        // A TYPE may list several types separated by commas, quoted as a whole or one by one, and
        // all come out lower-case: TYPE="WORK,voice" gives work and voice. A PREF parameter adds
        // "pref" whatever its value.
        if (name == QLatin1String("TYPE")) {
            for (const QString& t : stripQuotes(value).split(QLatin1Char(','), Qt::SkipEmptyParts))
                out << stripQuotes(t.trimmed()).toLower();
        } else if (name == QLatin1String("PREF")) {
            out << QStringLiteral("pref");
        }
    }
    return out;
}

const Property* Card::first(const QString& name) const
{
    // Exact match on the upper-cased name; the returned pointers point into properties and stay
    // valid while the card is unchanged.
    for (const Property& p : properties)
        if (p.name == name)
            return &p;
    return nullptr;
}

QList<const Property*> Card::all(const QString& name) const
{
    QList<const Property*> out;
    for (const Property& p : properties)
        if (p.name == name)
            out << &p;
    return out;
}

QString unescape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar n = value.at(++i);
            if (n == QLatin1Char('n') || n == QLatin1Char('N'))
                out += QLatin1Char('\n');
            else
                out += n;
        } else {
            out += c;
        }
    }
    return out;
}

QStringList components(const QString& value)
{
    QStringList out;
    // Doe;John;;; gives "Doe", "John", "", "", "".
    for (const QString& c : splitUnescaped(value, QLatin1Char(';')))
        out << unescape(c);
    return out;
}

QString telephoneNumber(const QString& value)
{
    const QString v = value.trimmed();
    // Anything that is not a tel: URI is returned trimmed and otherwise unchanged.
    if (!v.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
        return v;
    // tel:+1-555-0100;ext=42;phone-context=... : the number, then the extension; other parameters say
    // nothing a reader of the book needs.
    const QStringList parts = v.mid(4).split(QLatin1Char(';'));
    QString number = QUrl::fromPercentEncoding(parts.first().toUtf8()).trimmed();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString param = parts.at(i).trimmed();
        // tel:+1-555-0100;ext=42 gives "+1-555-0100 ext. 42". An empty ext= is ignored, and the
        // number and extension are percent-decoded.
        if (param.startsWith(QLatin1String("ext="), Qt::CaseInsensitive) && param.size() > 4)
            number += QStringLiteral(" ext. ") + QUrl::fromPercentEncoding(param.mid(4).toUtf8()).trimmed();
    }
    return number;
}

bool parseDate(const QString& value, int* year, int* month, int* day)
{
    // Accepted forms are 1985-04-12 and 19850412, or --04-12 and --0412 for a date without a year,
    // each optionally followed by a time starting with T.
    static const QRegularExpression full(QStringLiteral("^(\\d{4})-?(\\d{2})-?(\\d{2})(T.*)?$"));
    static const QRegularExpression noYear(QStringLiteral("^--(\\d{2})-?(\\d{2})(T.*)?$"));
    const QString v = value.trimmed();
    // The outputs are written only when every check passes. --02-29 is accepted by checking it
    // against 2000, while 2001-02-29 is rejected.
    int y = 0, m = 0, d = 0;
    if (const auto f = full.match(v); f.hasMatch()) {
        y = f.captured(1).toInt();
        m = f.captured(2).toInt();
        d = f.captured(3).toInt();
        // Year 0000 is rejected because a year of 0 in the outputs means no year.
        if (y == 0)
            return false;
    } else if (const auto n = noYear.match(v); n.hasMatch()) {
        m = n.captured(1).toInt();
        d = n.captured(2).toInt();
    } else {
        return false;
    }
    // Any leap year will do to check a date without one.
    if (!QDate(y ? y : 2000, m, d).isValid())
        return false;
    *year = y;
    *month = m;
    *day = d;
    return true;
}

void ParseResult::addProblem(const QString& text)
{
    // Every problem is counted, but only the first KeptProblems texts are stored.
    ++problemCount;
    if (problems.size() < KeptProblems)
        problems << text;
}

ParseResult parse(const QByteArray& data)
{
    ParseResult result;
    QByteArray bytes = data;
    // A UTF-8 byte order mark at the start would otherwise become part of the first line's
    // property name.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QList<QByteArray> lines = unfoldedLines(bytes);

    bool inCard = false;
    bool broken = false;
    QString brokenWhy;
    Card card;
    int cardNumber = 0;
    for (const QByteArray& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        Property p;
        const bool parsed = parseLine(line, &p);
        // Each BEGIN starts a new card, numbered from 1. isVCard is set even if no card ends up
        // complete.
        if (parsed && isCardMark(p, "BEGIN")) {
            result.isVCard = true;
            if (inCard) {
                // A card that never ended: skip it and start the new one.
                ++result.brokenCards;
                // BEGIN, FN:A, BEGIN, FN:B, END gives one broken card ("card 1 has no END:VCARD")
                // and one kept card holding FN:B.
                result.addProblem(QCoreApplication::translate("VCard", "card %1 has no END:VCARD").arg(cardNumber));
            }
            inCard = true;
            broken = false;
            brokenWhy.clear();
            card = Card();
            ++cardNumber;
            continue;
        }
        if (!inCard)
            continue; // text between cards is not part of any card
        // On END the card is kept only if its version is empty, 2.1, 3.0 or 4.0, so a card with no
        // VERSION line is accepted.
        if (parsed && isCardMark(p, "END")) {
            inCard = false;
            const QString v = card.version;
            if (!v.isEmpty() && v != QLatin1String("2.1") && v != QLatin1String("3.0") && v != QLatin1String("4.0")) {
                broken = true;
                brokenWhy = QCoreApplication::translate("VCard", "version %1 is not known").arg(v);
            }
            if (broken) {
                ++result.brokenCards;
                result.addProblem(QStringLiteral("card %1: %2").arg(cardNumber).arg(brokenWhy));
            } else {
                result.cards << card;
            }
            continue;
        }
        if (!parsed) {
            // One line that cannot be read costs that line only: the rest of the card is fine.
            ++result.skippedLines;
            // Past the kept limit only problemCount grows; skippedLines counts every such line.
            if (result.problems.size() < ParseResult::KeptProblems)
                result.addProblem(QCoreApplication::translate("VCard", "card %1: a line that cannot be read was left out (\"%2\")")
                                      .arg(cardNumber)
                                      .arg(TextDecoding::utf8OrWindows1252(line.left(40))));
            else
                ++result.problemCount;
            continue;
        }
        // VERSION is recorded on the card and is also kept among its properties.
        if (p.name == QLatin1String("VERSION"))
            card.version = p.value.trimmed();
        card.properties << p;
    }
    // Data that ends inside a card counts that card as broken.
    if (inCard) {
        ++result.brokenCards;
        result.addProblem(QCoreApplication::translate("VCard", "card %1 has no END:VCARD").arg(cardNumber));
    }
    return result;
}

namespace {

    // "work, fax" from a property's types, leaving out those that say nothing to a reader.
    QString typeWords(const Property& p)
    {
        // These types are dropped, duplicates are removed and order is kept: TYPE=WORK,VOICE,FAX
        // gives "work, fax".
        static const QStringList silent
            = { QStringLiteral("pref"), QStringLiteral("voice"), QStringLiteral("internet"), QStringLiteral("x400") };
        QStringList words;
        for (const QString& t : p.types())
            if (!silent.contains(t) && !words.contains(t))
                words << t;
        return words.join(QStringLiteral(", "));
    }

    QString labelled(const QString& label, const Property& p, const QString& text)
    {
        const QString types = typeWords(p);
        // Gives "Phone (work, fax): 555 0100", or "Phone: 555 0100" when no type word remains.
        return (types.isEmpty() ? label : QStringLiteral("%1 (%2)").arg(label, types)) + QStringLiteral(": ") + text;
    }

    // One line of a text that may hold line breaks.
    QString oneLine(const QString& text)
    {
        QStringList parts;
        // "12 Main St\n\nSpringfield " gives "12 Main St, Springfield".
        for (const QString& part : text.split(QLatin1Char('\n')))
            if (!part.trimmed().isEmpty())
                parts << part.trimmed();
        return parts.join(QStringLiteral(", "));
    }

    QStringList otherLines(const Card& card, const Contact& c, const QList<const Property*>& telsKept,
                           const Property* mailing)
    {
        QStringList lines;
        // Semicolons become commas so listComponent splits at both: TITLE:Chief;Boss gives "Title:
        // Chief, Boss". Escaped separators stay in the text.
        auto simple = [&](const char* name, const QString& label) {
            for (const Property* p : card.all(QLatin1String(name))) {
                const QString text
                    = oneLine(listComponent(splitUnescaped(p->value, QLatin1Char(';')).join(QLatin1Char(','))));
                if (!text.isEmpty())
                    lines << label + QStringLiteral(": ") + text;
            }
        };
        // Every ORG gets a line with all its units, the first one included, even though toContact
        // also puts the first unit of the first ORG in CompanyName.
        for (const Property* p : card.all(QStringLiteral("ORG"))) {
            QStringList units;
            for (const QString& u : components(p->value))
                if (!u.trimmed().isEmpty())
                    units << u.trimmed();
            if (!units.isEmpty())
                lines << QStringLiteral("Organisation: ") + units.join(QStringLiteral(", "));
        }
        simple("TITLE", QStringLiteral("Title"));
        simple("ROLE", QStringLiteral("Role"));
        simple("NICKNAME", QStringLiteral("Nickname"));
        // Skips the first entry of EmailAddresses; each other address gets a line of its own.
        for (qsizetype i = 1; i < c.EmailAddresses.size(); ++i)
            lines << QStringLiteral("E-mail: ") + c.EmailAddresses.at(i);
        // Numbers already placed in a column are left out. telsKept may hold nullptr, which
        // matches no property.
        for (const Property* p : card.all(QStringLiteral("TEL"))) {
            const QString number = telValue(*p);
            if (!telsKept.contains(p) && !number.isEmpty())
                lines << labelled(QStringLiteral("Phone"), *p, number);
        }
        for (const Property* p : card.all(QStringLiteral("URL"))) {
            const QString url = unescape(p->value).trimmed();
            if (!url.isEmpty())
                lines << QStringLiteral("Web: ") + url;
        }
        // Every address except the mailing one is listed, including those also copied to the home
        // or business columns.
        for (const Property* p : card.all(QStringLiteral("ADR"))) {
            if (p == mailing)
                continue;
            const Address a = addressOf(*p);
            const QString text = join({ a.street, a.city, a.state, a.postalCode, a.country }, QStringLiteral(", "));
            if (!text.isEmpty())
                lines << labelled(QStringLiteral("Address"), *p, text);
        }
        for (const Property* p : card.all(QStringLiteral("LABEL"))) {
            const QString text = oneLine(unescape(p->value));
            if (!text.isEmpty())
                lines << labelled(QStringLiteral("Label"), *p, text);
        }
        // Notes come last, and toContact inserts unreadable dates in front of the first "Note: "
        // line.
        for (const Property* p : card.all(QStringLiteral("NOTE"))) {
            const QString text = unescape(p->value).trimmed();
            if (!text.isEmpty())
                lines << QStringLiteral("Note: ") + text;
        }
        return lines;
    }

} // namespace

Contact toContact(const Card& card, bool* ok)
{
    Contact c;
    // FileAs is chosen in this order: FN; then N as "family, given" (Doe;John gives "Doe, John");
    // then the first unit of the first ORG.
    if (const Property* fn = card.first(QStringLiteral("FN")))
        c.FullName = unescape(fn->value).trimmed();
    c.FileAs = c.FullName;
    if (const Property* uid = card.first(QStringLiteral("UID")))
        c.Uid = unescape(uid->value).trimmed();
    if (c.FileAs.isEmpty()) {
        if (const Property* n = card.first(QStringLiteral("N"))) {
            QStringList parts = splitUnescaped(n->value, QLatin1Char(';'));
            while (parts.size() < 2)
                parts << QString();
            c.FileAs = join({ listComponent(parts[0]), listComponent(parts[1]) }, QStringLiteral(", "));
        }
    }
    if (const Property* org = card.first(QStringLiteral("ORG"))) {
        const QStringList units = splitUnescaped(org->value, QLatin1Char(';'));
        c.CompanyName = unescape(units.value(0)).trimmed();
    }
    if (c.FileAs.isEmpty())
        c.FileAs = c.CompanyName;
    // Reports whether any of those sources gave a name; the contact is filled and returned either
    // way.
    if (ok)
        *ok = !c.FileAs.isEmpty();

    const QList<const Property*> emails = card.all(QStringLiteral("EMAIL"));
    // The preferred e-mail, or else the first, becomes Email1Address and heads EmailAddresses. The
    // others follow, skipping blanks and case-insensitive duplicates.
    const Property* preferredEmail = pick(emails, [](const Property&) { return true; });
    if (preferredEmail)
        c.Email1Address = unescape(preferredEmail->value).trimmed();
    if (!c.Email1Address.isEmpty())
        c.EmailAddresses << c.Email1Address;
    for (const Property* e : emails) {
        const QString address = unescape(e->value).trimmed();
        if (e != preferredEmail && !address.isEmpty() && !c.EmailAddresses.contains(address, Qt::CaseInsensitive))
            c.EmailAddresses << address;
    }

    const QList<const Property*> tels = card.all(QStringLiteral("TEL"));
    auto isFax = [](const Property& p) { return p.hasType(QStringLiteral("fax")); };
    auto isCell
        = [](const Property& p) { return p.hasType(QStringLiteral("cell")) || p.hasType(QStringLiteral("mobile")); };
    auto isWork = [](const Property& p) { return p.hasType(QStringLiteral("work")); };
    auto isHome = [](const Property& p) { return p.hasType(QStringLiteral("home")); };
    // The numbers that land in a column of the book; the others go to OTHER.
    QList<const Property*> telsKept;
    // With both a work fax and a home fax, both columns are filled but only the home fax is kept,
    // so the work fax also appears in OTHER as "Phone (work, fax): ...". With no fax, nullptr is
    // added to telsKept.
    const Property* workFax = nullptr;
    const Property* homeFax = nullptr;
    // The mobile number is a cell or mobile number that is not a fax.
    if (const Property* p = pick(tels, [&](const Property& t) { return isCell(t) && !isFax(t); })) {
        c.MobileTelephoneNumber = telValue(*p);
        telsKept << p;
    }
    if ((workFax = pick(tels, [&](const Property& t) { return isFax(t) && isWork(t); })))
        c.BusinessFaxNumber = telValue(*workFax);
    // A fax without the work type, such as TYPE=fax or TYPE=home,fax, is the home fax.
    if ((homeFax = pick(tels, [&](const Property& t) { return isFax(t) && !isWork(t); })))
        c.HomeFaxNumber = telValue(*homeFax);
    // The book has one fax: the home one, else the work one.
    telsKept << (c.HomeFaxNumber.trimmed().isEmpty() ? workFax : homeFax);
    // Cell numbers and faxes are kept out of the work and home columns.
    if (const Property* p = pick(tels, [&](const Property& t) { return isWork(t) && !isFax(t) && !isCell(t); })) {
        c.BusinessTelephoneNumber = telValue(*p);
        telsKept << p;
    }
    if (const Property* p = pick(tels, [&](const Property& t) { return isHome(t) && !isFax(t) && !isCell(t); })) {
        c.HomeTelephoneNumber = telValue(*p);
        telsKept << p;
    }
    if (c.HomeTelephoneNumber.isEmpty()) {
        // A number without home, work, cell or fax is taken as the home number.
        if (const Property* p
            = pick(tels, [&](const Property& t) { return !isHome(t) && !isWork(t) && !isFax(t) && !isCell(t); })) {
            c.HomeTelephoneNumber = telValue(*p);
            telsKept << p;
        }
    }

    const QList<const Property*> adrs = card.all(QStringLiteral("ADR"));
    // Home is the address typed home, else one that is not work. Work must be typed work and not
    // home, so an address typed both fills only the home columns.
    const Property* home = pick(adrs, [&](const Property& a) { return isHome(a); });
    const Property* work = pick(adrs, [&](const Property& a) { return isWork(a) && !isHome(a); });
    if (!home)
        home = pick(adrs, [&](const Property& a) { return !isWork(a); });
    if (home) {
        const Address a = addressOf(*home);
        c.HomeAddress = a.street;
        c.HomeAddressCity = a.city;
        c.HomeAddressState = a.state;
        c.HomeAddressPostalCode = a.postalCode;
        c.HomeAddressCountry = a.country;
    }
    // The mailing address is the preferred one, else the home-typed, else the work-typed, else the
    // first; it may be the same as home or work.
    const Property* mailing = pick(adrs, [](const Property& a) { return a.hasType(QStringLiteral("pref")); });
    if (!mailing)
        mailing = pick(adrs, isHome);
    if (!mailing)
        mailing = pick(adrs, isWork);
    if (!mailing && !adrs.isEmpty())
        mailing = adrs.first();
    if (mailing) {
        const Address a = addressOf(*mailing);
        c.MailingAddress = a.street;
        c.MailingAddressCity = a.city;
        c.MailingAddressState = a.state;
        c.MailingAddressPostalCode = a.postalCode;
        c.MailingAddressCountry = a.country;
    }
    if (work) {
        const Address a = addressOf(*work);
        c.BusinessAddress = a.street;
        c.BusinessAddressCity = a.city;
        c.BusinessAddressState = a.state;
        c.BusinessAddressPostalCode = a.postalCode;
        c.BusinessAddressCountry = a.country;
    }

    // This mark means the card was written by this program. InBook is true unless the value is
    // "0", and OtherLines is not built for such a card.
    if (const Property* mark = card.first(QStringLiteral("X-OSTREL-IN-BOOK"))) {
        c.writtenByOstrel = true;
        c.InBook = unescape(mark->value).trimmed() != QLatin1String("0");
        // The free address text as written, line breaks and surrounding blanks included.
        c.HomeAddress = home ? components(home->value).value(2) : QString();
        c.MailingAddress = c.HomeAddress;
    }
    // Body is the first NOTE, unescaped but not trimmed.
    if (const Property* note = card.first(QStringLiteral("NOTE")))
        c.Body = unescape(note->value);
    // Birthdays and anniversaries are taken in card order. ANNIVERSARY and X-ANNIVERSARY both
    // count, and an empty value is skipped.
    for (const Property& p : card.properties) {
        const bool birthday = p.name == QLatin1String("BDAY");
        if (!birthday && p.name != QLatin1String("ANNIVERSARY") && p.name != QLatin1String("X-ANNIVERSARY"))
            continue;
        CardDate date;
        date.occasion = birthday ? QStringLiteral("Birthday") : QStringLiteral("Anniversary");
        date.text = unescape(p.value).trimmed();
        if (date.text.isEmpty())
            continue;
        // A text that parseDate rejects is kept, with month set to 0.
        if (!parseDate(date.text, &date.year, &date.month, &date.day))
            date.month = 0;
        c.Dates << date;
    }
    if (!c.writtenByOstrel) {
        c.OtherLines = otherLines(card, c, telsKept, mailing);
        // A date the dates table cannot hold stays with the contact, before the notes.
        qsizetype at = 0;
        // at stops at the first note or at the end, and at++ keeps the inserted dates in card
        // order: Title, Note becomes Title, Birthday: ..., Note.
        while (at < c.OtherLines.size() && !c.OtherLines.at(at).startsWith(QLatin1String("Note: ")))
            ++at;
        for (const CardDate& d : c.Dates)
            if (!d.valid())
                c.OtherLines.insert(at++, d.occasion + QStringLiteral(": ") + d.text);
    }
    return c;
}

} // namespace VCard
