// SPDX-License-Identifier: GPL-3.0-or-later
// The rules the imports share: the address text, the duplicate test of the address book, the contacts
// folders searched, the sibling's database paths and its event dates.

#include "ContactImport.h"
#include "ImportStores.h"

#include "DateText.h"
#include "Globals.h"
#include "RecordSearch.h"
#include "Settings.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace ContactImport {

using namespace detail;

namespace {

    // Packs three UTF-16 code units starting at i into one 48-bit key: the first in bits 32–47,
    // the second in 16–31, the third in 0–15. For "abc" that is 0x61<<32 | 0x62<<16 | 0x63. The
    // caller must keep i + 2 below the string's size.
    quint64 gramAt(const QString& s, qsizetype i)
    {
        return (quint64(s.at(i).unicode()) << 32) | (quint64(s.at(i + 1).unicode()) << 16) | s.at(i + 2).unicode();
    }

} // namespace

// ---------------------------------------------------------------------------------------------------------

QString composeAddress(const QString& street, const QString& city, const QString& state, const QString& postalCode,
                       const QString& country)
{
    // City, state and postal code share one line, each trimmed, and a blank part is dropped before
    // the join, so "Bern", "", "3000" give "Bern 3000" with no double blank.
    QStringList place;
    for (const QString& part : { city, state, postalCode })
        if (!part.trimmed().isEmpty())
            place << part.trimmed();
    QStringList lines;
    // A line that is empty is left out, including a place line with no parts, so input that is all
    // empty gives an empty string.
    for (const QString& line : { street.trimmed(), place.join(QLatin1Char(' ')), country.trimmed() })
        if (!line.isEmpty())
            lines << line;
    return lines.join(QLatin1Char('\n'));
}

QString fitLines(const QStringList& lines, int limit, QStringList* lost)
{
    QString text;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const QString joined = text.isEmpty() ? line : text + QLatin1Char('\n') + line;
        // A limit of zero or less keeps every line. The size tested includes the joining line
        // break.
        if (limit <= 0 || joined.size() <= limit) {
            text = joined;
            continue;
        }
        // This line and those after it do not fit whole.
        const QString label = line.section(QStringLiteral(": "), 0, 0);
        const QString head = text.isEmpty() ? QString() : text + QLatin1Char('\n');
        // Example: limit 50 and 20 characters kept, counting their line break, leave room 27. A
        // label of 8 characters needs 8 + 2 + 10 = 20, so the line is cut to its first 27
        // characters, trimmed, plus "...", which ends at 50.
        const qsizetype room = limit - head.size() - 3; // "..." ends a cut line
        if (room >= label.size() + 2 + 10) {
            text = head + line.left(room).trimmed() + QStringLiteral("...");
            if (lost)
                *lost << label + QStringLiteral(" (cut)");
        } else if (lost) {
            *lost << label;
        }
        // Every later line is reported by its label only and is not tried, even a short one that
        // would still fit.
        if (lost)
            for (qsizetype k = i + 1; k < lines.size(); ++k)
                *lost << lines.at(k).section(QStringLiteral(": "), 0, 0);
        break;
    }
    return text;
}

QString ContactMatcher::nameKey(const QString& name)
{
    // Most names are plain ASCII words with single blanks between them: folding them needs only their case
    // lowered, without the copies that evening out blanks and taking accents away make.
    const qsizetype n = name.size();
    const QChar* in = name.constData();
    // The fast path needs a non-empty name with no blank at either end. The loop then rules out
    // characters outside printable ASCII and two blanks in a row. in[i + 1] is read only after a
    // blank, which is never the last character.
    bool plain = n > 0 && in[0] != u' ' && in[n - 1] != u' ';
    for (qsizetype i = 0; plain && i < n; ++i) {
        const char16_t c = in[i].unicode();
        plain = c >= 0x20 && c < 0x7f && (c != u' ' || in[i + 1] != u' ');
    }
    // An empty name also takes this path, since plain starts false for it.
    if (!plain)
        return RecordSearch::fold(name.simplified());
    QString key(n, Qt::Uninitialized);
    QChar* out = key.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i].unicode();
        // Only A–Z are lowered, by adding 32; every other printable ASCII character is copied as
        // it is.
        out[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c);
    }
    return key;
}

void ContactMatcher::addKey(const QString& key, const QString& email)
{
    // An empty key or e-mail is not stored.
    if (!key.isEmpty())
        m_names.insert(key);
    // E-mails are kept trimmed and case-folded, the same way knownKey folds the ones it is asked
    // about.
    const QString e = email.trimmed().toCaseFolded();
    if (!e.isEmpty())
        m_emails.insert(e);
}

bool ContactMatcher::knownKey(const QString& key, const QStringList& emails) const
{
    if (m_names.contains(key))
        return true;
    for (const QString& email : emails)
        if (m_emails.contains(email.trimmed().toCaseFolded()))
            return true;
    return false;
}

void NameIndex::add(const QString& name)
{
    const QString folded = name.toCaseFolded();
    // A name's id is its position in m_names, so ids grow with each add and every posting list
    // stays in ascending order.
    const int id = int(m_names.size());
    m_names.append(folded);
    // A name shorter than three characters adds no gram; only the linear scan for short needles
    // finds it.
    for (qsizetype i = 0; i + 3 <= folded.size(); ++i) {
        QVector<int>& posting = m_grams[gramAt(folded, i)];
        // Because ids only grow, comparing with the last entry is enough to list a name once even
        // when it repeats a gram, as "aaaa" does with "aaa".
        if (posting.isEmpty() || posting.last() != id)
            posting.append(id);
    }
}

bool NameIndex::anyContains(const QString& needle) const
{
    const QString folded = needle.toCaseFolded();
    // Every name contains the empty string, so the answer depends only on whether any name was
    // added.
    if (folded.isEmpty())
        return !m_names.isEmpty();
    // A needle of one or two characters has no gram to look up, so all names are scanned.
    if (folded.size() < 3) {
        for (const QString& n : m_names)
            if (n.contains(folded))
                return true;
        return false;
    }
    // Only names holding the needle's rarest three-letter piece can hold the needle.
    const QVector<int>* fewest = nullptr;
    for (qsizetype i = 0; i + 3 <= folded.size(); ++i) {
        const auto it = m_grams.constFind(gramAt(folded, i));
        // If no name has this gram, no name can contain the needle.
        if (it == m_grams.constEnd())
            return false;
        if (!fewest || it->size() < fewest->size())
            fewest = &it.value();
    }
    // fewest is set here because the needle has at least one gram. Each candidate is still checked
    // whole, since holding one gram does not mean holding the needle.
    for (int id : *fewest)
        if (m_names.at(id).contains(folded))
            return true;
    return false;
}

QStringList contactFolders(const QString& root, QStringList* problems)
{
    QStringList folders;
    auto readable = [&](const QString& path) {
        const QFileInfo info(path);
        // Listing a folder's children needs it to be a directory that can be both read and
        // entered.
        if (info.isDir() && info.isReadable() && info.isExecutable())
            return true;
        if (problems)
            *problems << QStringLiteral("The folder %1 could not be read.").arg(QDir::toNativeSeparators(path));
        return false;
    };
    auto children = [](const QString& path) {
        QStringList out;
        const QFileInfoList list
            = QDir(path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& fi : list)
            out << fi.filePath();
        return out;
    };
    auto searched = [](const QString& path) { return QFileInfo(path).fileName() != QLatin1String("Deleted Items"); };
    // An unreadable root gives an empty list and is reported as a problem.
    if (!readable(root))
        return folders;
    folders << root;
    for (const QString& level1 : children(root)) {
        // An unreadable first-level folder is reported, and its subfolders are not looked at.
        if (!readable(level1))
            continue;
        if (searched(level1))
            folders << level1;
        for (const QString& level2 : children(level1))
            if (searched(level2) && readable(level2))
                folders << level2;
    }
    return folders;
}

QString calvaroDatabasePath(const QString& settingsFile, const QString& key)
{
    // An empty path, or one that is not a regular file, gives an empty result without reading
    // anything.
    if (settingsFile.isEmpty() || !QFileInfo(settingsFile).isFile())
        return QString();
    return ReadSetting(settingsFile, QStringLiteral("Settings"), key, QString()).trimmed();
}

bool parseEventDate(const QString& text, int* year, int* month, int* day)
{
    const QString t = text.trimmed();
    QDate d;
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})([T ]\\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?)?$"));
    if (const auto m = iso.match(t); m.hasMatch())
        d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    else if (!t.isEmpty())
        d = DateText::parse(t, Ostrel::ShortDateFormat, Ostrel::DateDisplayFormat);
    // Empty text arrives here with a default, invalid date. The outputs are written only on
    // success.
    if (!d.isValid())
        return false;
    *year = d.year();
    *month = d.month();
    *day = d.day();
    return true;
}

// ---------------------------------------------------------------------------------------------------------

} // namespace ContactImport
