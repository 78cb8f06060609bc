#include "VCard.h"

#include <QStringDecoder>

namespace VCard {

namespace {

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

    // "NAME;P=V;P2="a,b":value" -> property. False when the line has no colon outside quotes.
    bool parseLine(const QString& line, Property* p)
    {
        qsizetype colon = -1;
        bool quoted = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (c == QLatin1Char('"'))
                quoted = !quoted;
            else if (c == QLatin1Char(':') && !quoted) {
                colon = i;
                break;
            }
        }
        if (colon <= 0)
            return false;
        const QStringList head = splitOutsideQuotes(line.left(colon), QLatin1Char(';'));
        QString name = head.first().trimmed();
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        if (dot >= 0) {
            p->group = name.left(dot);
            name = name.mid(dot + 1);
        }
        if (name.isEmpty())
            return false;
        p->name = name.toUpper();
        for (qsizetype i = 1; i < head.size(); ++i) {
            const QString param = head.at(i).trimmed();
            if (param.isEmpty())
                continue;
            const qsizetype eq = param.indexOf(QLatin1Char('='));
            if (eq < 0)
                p->params.append({ QStringLiteral("TYPE"), param }); // 2.1: TEL;HOME;VOICE
            else
                p->params.append({ param.left(eq).trimmed().toUpper(), param.mid(eq + 1).trimmed() });
        }
        p->value = line.mid(colon + 1);
        return true;
    }

    // Lines of the data with folding undone (CR LF, LF or CR endings).
    QStringList unfoldedLines(const QString& text)
    {
        QStringList raw = text.split(QLatin1Char('\n'));
        QStringList lines;
        for (QString l : raw) {
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);
            if (!lines.isEmpty() && !l.isEmpty() && (l.at(0) == QLatin1Char(' ') || l.at(0) == QLatin1Char('\t'))) {
                lines.last() += l.mid(1);
                continue;
            }
            // 2.1 quoted-printable soft line breaks: "=" at the end joins the next line.
            if (!lines.isEmpty() && lines.last().endsWith(QLatin1Char('='))
                && lines.last()
                       .left(lines.last().indexOf(QLatin1Char(':')) + 1)
                       .contains(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive)) {
                lines.last().chop(1);
                lines.last() += l;
                continue;
            }
            lines << l;
        }
        return lines;
    }

    QString decodeQuotedPrintable(const QString& value)
    {
        QByteArray out;
        const QByteArray in = value.toUtf8();
        for (qsizetype i = 0; i < in.size(); ++i) {
            if (in.at(i) == '=' && i + 2 < in.size()) {
                bool ok = false;
                const int v = in.mid(i + 1, 2).toInt(&ok, 16);
                if (ok) {
                    out.append(char(v));
                    i += 2;
                    continue;
                }
            }
            out.append(in.at(i));
        }
        return QString::fromUtf8(out);
    }

    QString join(const QStringList& parts, const QString& sep)
    {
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
        for (const QString& v : splitUnescaped(raw, QLatin1Char(',')))
            values << unescape(v);
        return join(values, QStringLiteral(", "));
    }

    QString textValue(const Property& p)
    {
        QString v = p.value;
        for (const auto& [name, value] : p.params)
            if (name == QLatin1String("ENCODING")
                && value.compare(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive) == 0)
                v = decodeQuotedPrintable(v);
        return v;
    }

    QString telValue(const Property& p)
    {
        QString v = unescape(textValue(p)).trimmed();
        if (v.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
            v = v.mid(4);
        return v;
    }

    // Picks, among properties, the preferred one matching `accept`, else the first.
    template <typename Pred> const Property* pick(const QList<const Property*>& props, Pred accept)
    {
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
        QStringList c = splitUnescaped(textValue(p), QLatin1Char(';'));
        while (c.size() < 7)
            c << QString();
        // post office box; extended address; street; locality; region; postal code; country
        Address a;
        a.street = join({ listComponent(c[0]), listComponent(c[1]), listComponent(c[2]) }, QStringLiteral(", "));
        a.city = listComponent(c[3]);
        a.state = listComponent(c[4]);
        a.postalCode = listComponent(c[5]);
        a.country = listComponent(c[6]);
        return a;
    }

} // namespace

QStringList Property::types() const
{
    QStringList out;
    for (const auto& [name, value] : params) {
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
    for (const QString& c : splitUnescaped(value, QLatin1Char(';')))
        out << unescape(c);
    return out;
}

ParseResult parse(const QByteArray& data)
{
    ParseResult result;
    QByteArray bytes = data;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    if (decoder.hasError()) {
        // Not UTF-8: read it as Latin-1 rather than lose the file.
        text = QString::fromLatin1(bytes);
    }
    const QStringList lines = unfoldedLines(text);

    bool inCard = false;
    bool broken = false;
    QString brokenWhy;
    Card card;
    int cardNumber = 0;
    auto fail = [&](const QString& why) {
        if (!broken) {
            broken = true;
            brokenWhy = why;
        }
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i);
        if (line.trimmed().isEmpty())
            continue;
        Property p;
        const bool parsed = parseLine(line, &p);
        const bool isBegin = parsed && p.name == QLatin1String("BEGIN")
            && p.value.trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0;
        const bool isEnd = parsed && p.name == QLatin1String("END")
            && p.value.trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0;
        if (isBegin) {
            result.isVCard = true;
            if (inCard) {
                // A card that never ended: skip it and start the new one.
                ++result.brokenCards;
                result.problems << QStringLiteral("card %1 has no END:VCARD").arg(cardNumber);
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
        if (isEnd) {
            inCard = false;
            const QString v = card.version;
            if (!broken && !v.isEmpty() && v != QLatin1String("2.1") && v != QLatin1String("3.0")
                && v != QLatin1String("4.0"))
                fail(QStringLiteral("version %1 is not known").arg(v));
            if (broken) {
                ++result.brokenCards;
                result.problems << QStringLiteral("card %1: %2").arg(cardNumber).arg(brokenWhy);
            } else {
                result.cards << card;
            }
            continue;
        }
        if (!parsed) {
            fail(QStringLiteral("a line cannot be read (\"%1\")").arg(line.left(40)));
            continue;
        }
        if (p.name == QLatin1String("VERSION"))
            card.version = p.value.trimmed();
        card.properties << p;
    }
    if (inCard) {
        ++result.brokenCards;
        result.problems << QStringLiteral("card %1 has no END:VCARD").arg(cardNumber);
    }
    return result;
}

Contact toContact(const Card& card, bool* ok)
{
    Contact c;
    if (const Property* fn = card.first(QStringLiteral("FN")))
        c.FullName = unescape(textValue(*fn)).trimmed();
    c.FileAs = c.FullName;
    if (c.FileAs.isEmpty()) {
        if (const Property* n = card.first(QStringLiteral("N"))) {
            QStringList parts = splitUnescaped(textValue(*n), QLatin1Char(';'));
            while (parts.size() < 2)
                parts << QString();
            c.FileAs = join({ listComponent(parts[0]), listComponent(parts[1]) }, QStringLiteral(", "));
        }
    }
    if (const Property* org = card.first(QStringLiteral("ORG"))) {
        const QStringList units = splitUnescaped(textValue(*org), QLatin1Char(';'));
        c.CompanyName = unescape(units.value(0)).trimmed();
    }
    if (c.FileAs.isEmpty())
        c.FileAs = c.CompanyName;
    if (ok)
        *ok = !c.FileAs.isEmpty();

    const QList<const Property*> emails = card.all(QStringLiteral("EMAIL"));
    if (const Property* e = pick(emails, [](const Property&) { return true; }))
        c.Email1Address = unescape(textValue(*e)).trimmed();

    const QList<const Property*> tels = card.all(QStringLiteral("TEL"));
    auto isFax = [](const Property& p) { return p.hasType(QStringLiteral("fax")); };
    auto isCell
        = [](const Property& p) { return p.hasType(QStringLiteral("cell")) || p.hasType(QStringLiteral("mobile")); };
    auto isWork = [](const Property& p) { return p.hasType(QStringLiteral("work")); };
    auto isHome = [](const Property& p) { return p.hasType(QStringLiteral("home")); };
    if (const Property* p = pick(tels, [&](const Property& t) { return isCell(t) && !isFax(t); }))
        c.MobileTelephoneNumber = telValue(*p);
    if (const Property* p = pick(tels, [&](const Property& t) { return isFax(t) && isWork(t); }))
        c.BusinessFaxNumber = telValue(*p);
    if (const Property* p = pick(tels, [&](const Property& t) { return isFax(t) && !isWork(t); }))
        c.HomeFaxNumber = telValue(*p);
    if (const Property* p = pick(tels, [&](const Property& t) { return isWork(t) && !isFax(t) && !isCell(t); }))
        c.BusinessTelephoneNumber = telValue(*p);
    if (const Property* p = pick(tels, [&](const Property& t) { return isHome(t) && !isFax(t) && !isCell(t); }))
        c.HomeTelephoneNumber = telValue(*p);
    if (c.HomeTelephoneNumber.isEmpty()) {
        // A number without home, work, cell or fax is taken as the home number.
        if (const Property* p
            = pick(tels, [&](const Property& t) { return !isHome(t) && !isWork(t) && !isFax(t) && !isCell(t); }))
            c.HomeTelephoneNumber = telValue(*p);
    }

    const QList<const Property*> adrs = card.all(QStringLiteral("ADR"));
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
    if (work) {
        const Address a = addressOf(*work);
        c.BusinessAddress = a.street;
        c.BusinessAddressCity = a.city;
        c.BusinessAddressState = a.state;
        c.BusinessAddressPostalCode = a.postalCode;
        c.BusinessAddressCountry = a.country;
    }
    return c;
}

} // namespace VCard
