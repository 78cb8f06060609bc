// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintProfiles.h"

#include "Settings.h"

namespace Print {

namespace {

// Rules are kept under "TABLE.FIELD" in capitals: the booklet's queries name tables in their own spelling.
QString key(const QString& table, const QString& field)
{
    // Joins table and field with a dot and capitalises the whole key, e.g. ("BankCards",
    // "cardNumber") becomes "BANKCARDS.CARDNUMBER", so lookups match whatever case the caller
    // spells them in.
    return (table + QLatin1Char('.') + field).toUpper();
}

// Settings key holding the user's profile names, joined by '|' in the order they were added.
const QString ProfilesKey = QStringLiteral("PrintProfiles");

// Each user profile's rules text is kept under its own key, e.g. "PrintProfile_Work".
QString profileKey(const QString& name)
{
    return QStringLiteral("PrintProfile_") + name;
}

PrintProfile builtIn(const QString& name, std::initializer_list<std::pair<const char*, FieldRule>> rules)
{
    PrintProfile p;
    p.name = name;
    p.builtIn = true;
    // Capitalising the whole "Table.FIELD" string gives the same key that key() builds, so rule()
    // finds these entries.
    for (const auto& [k, r] : rules)
        p.rules.insert(QString::fromLatin1(k).toUpper(), r);
    return p;
}

QList<PrintProfile> builtInProfiles()
{
    using R = FieldRule;
    // "Everything" must stay first: current() starts from constFirst(), and its empty rule set
    // shows every field.
    return {
        builtIn(QStringLiteral("Everything"), {}),
        // The household itself: numbers a thief could use are cut to their last digits.
        builtIn(QStringLiteral("Family"), { { "BankCards.CARDNUMBER", R::Masked },
                                            { "Family.SOCIALSECURITY", R::Masked } }),
        // Someone minding the children: medical details and whom to call, nothing of money or identity.
        builtIn(QStringLiteral("Babysitter"), { { "BankCards.CARDNUMBER", R::Left },
                                                { "BankCards.CONTACT", R::Left },
                                                { "Family.SOCIALSECURITY", R::Left },
                                                { "Family.DRIVERSLICENCE", R::Left },
                                                { "Auto.DRIVERSLICENCE", R::Left },
                                                { "Auto.MEMBERSHIPNUM", R::Left },
                                                { "Insurance.POLICYNUMBER", R::Left } }),
        // Someone settling the household's affairs: every account named, its number masked.
        builtIn(QStringLiteral("Executor"), { { "BankCards.CARDNUMBER", R::Masked },
                                              { "Family.SOCIALSECURITY", R::Masked },
                                              { "Family.DRIVERSLICENCE", R::Masked },
                                              { "Auto.DRIVERSLICENCE", R::Masked } }),
    };
}

PrintProfile& current()
{
    // Built once, on the first call, as a copy of "Everything". From then on only
    // setCurrentProfile() or edits through currentProfile() change it.
    static PrintProfile profile = builtInProfiles().constFirst();
    return profile;
}

} // namespace

const QList<SensitiveField>& sensitiveFields()
{
    // Captions are marked for translation under the "PrintProfiles" context but are stored here
    // untranslated.
    static const QList<SensitiveField> fields = {
        { QStringLiteral("BankCards"), QStringLiteral("CARDNUMBER"), QStringLiteral(QT_TRANSLATE_NOOP("PrintProfiles", "Card numbers")),
          SensitiveField::LastFour },
        { QStringLiteral("BankCards"), QStringLiteral("CONTACT"), QStringLiteral(QT_TRANSLATE_NOOP("PrintProfiles", "Card contacts")),
          SensitiveField::Hidden },
        { QStringLiteral("Family"), QStringLiteral("SOCIALSECURITY"), QStringLiteral(QT_TRANSLATE_NOOP("PrintProfiles", "Social security numbers")),
          SensitiveField::Hidden },
        { QStringLiteral("Family"), QStringLiteral("DRIVERSLICENCE"), QStringLiteral(QT_TRANSLATE_NOOP("PrintProfiles", "Family driving licences")),
          SensitiveField::LastFour },
        { QStringLiteral("Auto"), QStringLiteral("DRIVERSLICENCE"), QStringLiteral(QT_TRANSLATE_NOOP("PrintProfiles", "Driving licence")),
          SensitiveField::LastFour },
        { QStringLiteral("Auto"), QStringLiteral("MEMBERSHIPNUM"), QStringLiteral(QT_TRANSLATE_NOOP("PrintProfiles", "Motoring club membership")),
          SensitiveField::LastFour },
        { QStringLiteral("Insurance"), QStringLiteral("POLICYNUMBER"), QStringLiteral(QT_TRANSLATE_NOOP("PrintProfiles", "Policy numbers")),
          SensitiveField::LastFour },
    };
    return fields;
}

// Any field not named in the rules is shown, so a profile only has to list the fields it masks or
// leaves out.
FieldRule PrintProfile::rule(const QString& table, const QString& field) const
{
    // A profile that shows everything is asked about every field of every record printed.
    if (rules.isEmpty())
        return FieldRule::Shown;
    return rules.value(key(table, field), FieldRule::Shown);
}

void PrintProfile::setRule(const QString& table, const QString& field, FieldRule r)
{
    // Shown is never stored. The hash then holds only Masked or Left, an all-shown profile stays
    // empty so rule() returns at once, and rulesText() has nothing to write for it.
    if (r == FieldRule::Shown)
        rules.remove(key(table, field));
    else
        rules.insert(key(table, field), r);
}

QString maskLastFour(const QString& value)
{
    // Only digits are kept, so "AB-12 34 567" gives "1234567" and prints as "•••• 4567", while
    // "12" prints as just "••••".
    QString digits;
    for (const QChar c : value) {
        if (c.isDigit())
            digits += c;
    }
    // A blank or whitespace-only value prints as nothing rather than as bullets.
    if (value.trimmed().isEmpty())
        return {};
    const QString dots = QStringLiteral("\u2022\u2022\u2022\u2022");
    return digits.size() >= 4 ? dots + QLatin1Char(' ') + digits.right(4) : dots;
}

QString maskHidden(const QString& value)
{
    return value.trimmed().isEmpty() ? QString() : QStringLiteral("(hidden)");
}

std::optional<QString> PrintProfile::apply(const QString& table, const QString& field, const QString& value) const
{
    switch (rule(table, field)) {
    case FieldRule::Shown:
        return value;
    case FieldRule::Left:
        return std::nullopt;
    // Falls through to the loop below, which picks the mask style from the sensitive-field list.
    case FieldRule::Masked:
        break;
    }
    for (const SensitiveField& f : sensitiveFields()) {
        // Table and field names are matched ignoring case. The first matching entry decides
        // between the last-four and the hidden mask.
        if (f.table.compare(table, Qt::CaseInsensitive) == 0 && f.field.compare(field, Qt::CaseInsensitive) == 0)
            return f.mask == SensitiveField::LastFour ? maskLastFour(value) : maskHidden(value);
    }
    // A masked field that is not in the sensitive list is hidden completely.
    return maskHidden(value);
}

const QStringList& builtInProfileNames()
{
    // Computed once from builtInProfiles(), in the order Everything, Family, Babysitter, Executor.
    static const QStringList names = [] {
        QStringList n;
        for (const PrintProfile& p : builtInProfiles())
            n << p.name;
        return n;
    }();
    return names;
}

QString rulesText(const QHash<QString, FieldRule>& rules)
{
    QStringList keys = rules.keys();
    // Sorting gives the same rules the same text whatever the hash order is. For example, Masked
    // card numbers plus Left social security numbers give
    // "BANKCARDS.CARDNUMBER=masked;FAMILY.SOCIALSECURITY=left".
    keys.sort();
    QStringList parts;
    for (const QString& k : keys) {
        const FieldRule r = rules.value(k);
        if (r != FieldRule::Shown)
            parts << k + (r == FieldRule::Masked ? QStringLiteral("=masked") : QStringLiteral("=left"));
    }
    return parts.join(QLatin1Char(';'));
}

QHash<QString, FieldRule> rulesFromText(const QString& text)
{
    QHash<QString, FieldRule> rules;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString k = part.section(QLatin1Char('='), 0, 0).trimmed();
        // The value is everything after the first '=', lower-cased. A part with no '=' or an
        // unknown value adds no entry, so that field is shown.
        const QString v = part.section(QLatin1Char('='), 1).trimmed().toLower();
        if (k.isEmpty())
            continue;
        // " Family.SocialSecurity = LEFT " is stored as FAMILY.SOCIALSECURITY -> Left. If a key
        // appears twice, the later part wins.
        const QString upper = k.toUpper();
        if (v == QLatin1String("masked"))
            rules.insert(upper, FieldRule::Masked);
        else if (v == QLatin1String("left"))
            rules.insert(upper, FieldRule::Left);
    }
    return rules;
}

QList<PrintProfile> allProfiles()
{
    QList<PrintProfile> list = builtInProfiles();
    // Settings are read again on every call, so a profile saved or removed shows up at once.
    for (const QString& name : readSetting(ProfilesKey).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        // A stored name that matches a built-in name, in any case, is skipped, so the built-in
        // profiles cannot be overridden.
        if (builtInProfileNames().contains(name, Qt::CaseInsensitive))
            continue;
        PrintProfile p;
        p.name = name;
        p.rules = rulesFromText(readSetting(profileKey(name)));
        list << p;
    }
    return list;
}

std::optional<PrintProfile> findProfile(const QString& name)
{
    for (const PrintProfile& p : allProfiles()) {
        // Built-in profiles come first in the list, so they win any match. Only the argument is
        // trimmed before the case-insensitive comparison.
        if (p.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return p;
    }
    return std::nullopt;
}

bool saveProfile(const PrintProfile& profile)
{
    const QString name = profile.name.trimmed();
    // A '|' would break the name list apart, and a built-in name would be skipped when the
    // profiles are read back.
    if (name.isEmpty() || name.contains(QLatin1Char('|')) || builtInProfileNames().contains(name, Qt::CaseInsensitive))
        return false;
    QStringList names = readSetting(ProfilesKey).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    // Only an exact match counts as already listed. Otherwise the name is added at the end of the
    // list.
    if (!names.contains(name))
        names << name;
    // The rules are written before the name list. If that first write fails, the list is left
    // unchanged.
    return writeSetting(profileKey(name), rulesText(profile.rules))
        && writeSetting(ProfilesKey, names.join(QLatin1Char('|')));
}

bool removeProfile(const QString& name)
{
    QStringList names = readSetting(ProfilesKey).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    // Fails when the trimmed name is not in the list exactly as given, case included.
    if (!names.removeAll(name.trimmed()))
        return false;
    // The name is dropped from the list first, then the rules are cleared by writing an empty
    // string to their key.
    return writeSetting(ProfilesKey, names.join(QLatin1Char('|'))) && writeSetting(profileKey(name.trimmed()), {});
}

// The reference is mutable, so a setRule() call on it changes what the next print uses.
PrintProfile& currentProfile()
{
    return current();
}

void setCurrentProfile(const PrintProfile& profile)
{
    // Copies the profile, so later changes to the caller's object do not reach printing.
    current() = profile;
}

} // namespace Print
