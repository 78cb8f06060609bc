// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordSearch.h"

#include "AutoFields.h"
#include "Schema.h"
#include "SealedBook.h"
#include "ScreenDefinitions.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringMatcher>

#include <algorithm>

#include <sqlite3.h>

namespace RecordSearch {

namespace {

QList<Source> buildSources()
{
    QList<Source> out;
    for (const ScreenDefinition& s : categoryScreens()) {
        Source src;
        src.word = s.word;
        src.caption = s.caption;
        src.table = s.table;
        src.nameField = s.fields.isEmpty() ? QStringLiteral("NAME") : s.fields.first().field;
        for (const FieldDefinition& f : s.fields) {
            src.fields << f.field;
            src.captions << f.label;
        }
        out << src;
    }
    out << Source{QStringLiteral("Addresses"),
                  QStringLiteral(QT_TRANSLATE_NOOP("ScreenDefinitions", "Addresses")),
                  QStringLiteral(QT_TRANSLATE_NOOP("ScreenDefinitions", "Address")),
                  QStringLiteral("NAME"),
                  {QStringLiteral("NAME"), QStringLiteral("EMAIL"), QStringLiteral("HOMEPHONE"),
                   QStringLiteral("WORKPHONE"), QStringLiteral("CELLPHONE"), QStringLiteral("FAX"),
                   QStringLiteral("ADDRESS"), QStringLiteral("OTHER")},
                  {QStringLiteral(QT_TRANSLATE_NOOP("ScreenDefinitions", "Name")), QStringLiteral(QT_TRANSLATE_NOOP("ScreenDefinitions", "Email")), QStringLiteral(QT_TRANSLATE_NOOP("ScreenDefinitions", "Home Phone")),
                   QStringLiteral(QT_TRANSLATE_NOOP("ScreenDefinitions", "Work Phone")), QStringLiteral(QT_TRANSLATE_NOOP("ScreenDefinitions", "Cell Phone")), QStringLiteral(QT_TRANSLATE_NOOP("ScreenDefinitions", "Fax")),
                   QStringLiteral(QT_TRANSLATE_NOOP("ScreenDefinitions", "Address")), QStringLiteral(QT_TRANSLATE_NOOP("ScreenDefinitions", "Other"))}};
    {
        Source src{QStringLiteral("Auto"), QStringLiteral("Auto"), QStringLiteral("Auto"), QStringLiteral("NAME"),
                   {}, {}};
        for (const TableDef& t : recordsSchema()) {
            if (t.name.compare(QLatin1String("Auto"), Qt::CaseInsensitive) != 0)
                continue;
            for (const FieldDef& f : t.fields)
                if (f.type == dbText || f.type == dbMemo) {
                    src.fields << f.name;
                    src.captions << autoFieldCaption(f.name);
                }
        }
        out << src;
    }
    out << Source{QStringLiteral("DatesByMonth"),
                  QStringLiteral("Dates by Month"),
                  QStringLiteral("Dates"),
                  QStringLiteral("NAME"),
                  {QStringLiteral("NAME"), QStringLiteral("OCCASION"), QStringLiteral("DATE")},
                  {QStringLiteral(QT_TRANSLATE_NOOP("ScreenDefinitions", "Name")), QStringLiteral(QT_TRANSLATE_NOOP("ScreenDefinitions", "Occasion")), QStringLiteral(QT_TRANSLATE_NOOP("ScreenDefinitions", "Date"))}};
    return out;
}

// Folded texts of one record's fields, separated by a character no folded text holds.
constexpr QChar Separator = QChar(0x1F);

QStringView columnText(sqlite3_stmt* st, int col)
{
    const auto* p = reinterpret_cast<const char16_t*>(sqlite3_column_text16(st, col));
    if (!p)
        return {};
    return QStringView(p, sqlite3_column_bytes16(st, col) / 2);
}

// Appends `text` folded to `out` (and, with `map`, the original index of each character appended).
void foldInto(QString& out, QStringView text, std::vector<int>* map)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            // The common case: plain ASCII needs only its case folded.
            const char16_t u = c.unicode();
            out.append(QChar(u >= 'A' && u <= 'Z' ? char16_t(u + 32) : u));
            if (map)
                map->push_back(int(i));
            continue;
        }
        if (c.isHighSurrogate() && i + 1 < text.size()) {
            const QString pair = text.mid(i, 2).toString().toCaseFolded();
            out.append(pair);
            if (map)
                for (qsizetype k = 0; k < pair.size(); ++k)
                    map->push_back(int(i));
            ++i;
            continue;
        }
        QString d = QString(c).normalized(QString::NormalizationForm_KD);
        for (const QChar dc : d) {
            if (dc.isMark())
                continue;
            const QString f = QString(dc).toCaseFolded();
            out.append(f);
            if (map)
                for (qsizetype k = 0; k < f.size(); ++k)
                    map->push_back(int(i));
        }
    }
}

} // namespace

const QList<Source>& sources()
{
    static const QList<Source> all = buildSources();
    return all;
}

QString fold(const QString& text, std::vector<int>* map)
{
    QString out;
    out.reserve(text.size());
    if (map) {
        map->clear();
        map->reserve(size_t(text.size()));
    }
    foldInto(out, text, map);
    return out;
}

QStringList words(const QString& typed)
{
    QStringList out;
    // The separator between a record's fields is never part of a word.
    static const QRegularExpression gaps(QStringLiteral("[\\s\\x{1F}]+"));
    for (const QString& w : typed.split(gaps, Qt::SkipEmptyParts)) {
        const QString f = fold(w);
        if (!f.isEmpty() && !out.contains(f))
            out << f;
    }
    return out;
}

// A record's place in the searcher's buffers; its folded text runs to the next record's start.
struct Searcher::Row {
    int source;
    qint64 id;
    qsizetype text; // where its fields as they stand start in the text buffer
    qsizetype name; // where its name field starts there, and how long it is
    qsizetype nameLength;
};

Searcher::Searcher(const QString& dataPath)
    : m_path(dataPath)
{
}

Searcher::~Searcher()
{
    if (m_db)
        sqlite3_close_v2(m_db);
}

bool Searcher::refresh(QString* error)
{
    if (!m_db) {
        // An encrypted book open for the run is searched in memory.
        const SealedBook* sealed = SealedBook::forPath(m_path);
        if (!sealed && !QFileInfo(m_path).isFile()) {
            if (error)
                *error = QCoreApplication::translate("RecordSearch", "The book %1 cannot be found.").arg(m_path);
            return false;
        }
        const QByteArray target = sealed ? sealed->uri().toUtf8() : QFile::encodeName(m_path);
        const int flags = SQLITE_OPEN_READONLY | (sealed ? SQLITE_OPEN_URI : 0);
        if (sqlite3_open_v2(target.constData(), &m_db, flags, nullptr) != SQLITE_OK) {
            if (error)
                *error = QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : "out of memory");
            sqlite3_close_v2(m_db);
            m_db = nullptr;
            return false;
        }
        sqlite3_busy_timeout(m_db, 2000);
    }
    // data_version changes whenever another connection has committed: only then are the texts read again.
    qint64 version = -1;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, "PRAGMA data_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        version = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    if (version == m_dataVersion && version != -1)
        return true;

    std::vector<Row> rows;
    std::vector<qsizetype> starts;
    QString folded, text;
    sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
    const QList<Source>& all = sources();
    for (int s = 0; s < all.size(); ++s) {
        const Source& src = all[s];
        QStringList cols;
        for (const QString& f : src.fields)
            cols << quoteName(f);
        const QString sql = QStringLiteral("SELECT [ID], %1 FROM %2").arg(cols.join(QStringLiteral(", ")), quoteName(src.table));
        if (sqlite3_prepare16_v2(m_db, sql.utf16(), -1, &st, nullptr) != SQLITE_OK) {
            // A table the book lacks is simply not searched; the others still are.
            sqlite3_finalize(st);
            continue;
        }
        int rc;
        const int nameColumn = int(src.fields.indexOf(src.nameField));
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            Row r{s, sqlite3_column_int64(st, 0), text.size(), text.size(), 0};
            starts.push_back(folded.size());
            for (int c = 0; c < src.fields.size(); ++c) {
                const QStringView value = columnText(st, c + 1);
                foldInto(folded, value, nullptr);
                folded += Separator;
                if (c == nameColumn)
                    r.name = text.size(), r.nameLength = value.size();
                text += value;
                text += Separator;
            }
            rows.push_back(r);
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
            if (error)
                *error = QString::fromUtf8(sqlite3_errmsg(m_db));
            return false;
        }
    }
    sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    folded.squeeze();
    text.squeeze();
    m_rows = std::move(rows);
    m_foldedStarts = std::move(starts);
    m_folded = std::move(folded);
    m_text = std::move(text);
    m_dataVersion = version;
    return true;
}

bool Searcher::search(const QString& typed, QList<Hit>* hits, QString* error, const std::atomic<int>* generation,
                      int mine, int limit, bool* abandoned)
{
    hits->clear();
    if (abandoned)
        *abandoned = false;
    const QStringList ws = words(typed);
    if (ws.isEmpty())
        return true;
    if (!refresh(error))
        return false;

    // Each record found, with where in its folded text the first word found starts. The longest word leads:
    // it is looked for through the whole buffer at once, and only a record it is found in is looked at for
    // the others.
    qsizetype lead = 0;
    for (qsizetype k = 1; k < ws.size(); ++k)
        if (ws[k].size() > ws[lead].size())
            lead = k;
    const QStringMatcher leader(ws[lead]);
    const QStringView buffer(m_folded);
    const auto rowEnd = [&](size_t i) { return i + 1 < m_foldedStarts.size() ? m_foldedStarts[i + 1] : buffer.size(); };
    if (generation && generation->load(std::memory_order_relaxed) != mine) {
        if (abandoned)
            *abandoned = true;
        return true;
    }
    std::vector<std::pair<size_t, qsizetype>> found;
    size_t row = 0;
    int looks = 0;
    for (qsizetype at = leader.indexIn(buffer, 0); at >= 0;) {
        // A newer search asked for already, or since the last few records looked at: this one stops.
        if (generation && (looks++ & 255) == 0 && generation->load(std::memory_order_relaxed) != mine) {
            if (abandoned)
                *abandoned = true;
            return true;
        }
        // The record holding this place: records are in buffer order and the search only moves forward.
        row = size_t(std::upper_bound(m_foldedStarts.begin() + qsizetype(row), m_foldedStarts.end(), at)
                     - m_foldedStarts.begin() - 1);
        const qsizetype start = m_foldedStarts[row], end = rowEnd(row);
        const QStringView f = buffer.sliced(start, end - start);
        qsizetype first = at - start;
        bool all = true;
        for (qsizetype k = 0; k < ws.size() && all; ++k) {
            if (k == lead)
                continue;
            const qsizetype w = f.indexOf(ws[k]);
            all = w >= 0;
            first = std::min(first, w);
        }
        if (all) {
            found.emplace_back(row, first);
            if (limit > 0 && int(found.size()) >= limit)
                break;
        }
        at = end < buffer.size() ? leader.indexIn(buffer, end) : -1;
    }

    // What each hit shows comes from the texts kept in memory: no second read of the book. The field
    // shown is the first one holding a word: the one where the earliest word found starts.
    const QList<Source>& all = sources();
    hits->reserve(qsizetype(found.size()));
    std::vector<int> map;
    const QStringView texts(m_text);
    for (const auto& [i, first] : found) {
        const Row& r = m_rows[i];
        const Source& src = all[r.source];
        const qsizetype rowStart = m_foldedStarts[i];
        const QStringView rowFolded = buffer.sliced(rowStart, rowEnd(i) - rowStart);
        Hit h;
        h.source = r.source;
        h.id = r.id;
        h.name = texts.sliced(r.name, r.nameLength).toString();
        const QStringView before = rowFolded.first(first);
        const int c = int(before.count(Separator));
        qsizetype start = r.text;
        for (int k = 0; k < c; ++k)
            start = texts.indexOf(Separator, start) + 1;
        const QStringView text = texts.sliced(start, texts.indexOf(Separator, start) - start);
        // The field's folded text is already in the buffer; where folding kept every character in its place
        // (nearly always) the marks are found there, else the field is folded again with its map.
        const qsizetype foldedStart = before.lastIndexOf(Separator) + 1;
        QStringView folded = rowFolded.sliced(foldedStart, rowFolded.indexOf(Separator, foldedStart) - foldedStart);
        QString refolded;
        const bool inPlace = folded.size() == text.size();
        if (!inPlace) {
            map.clear();
            foldInto(refolded, text, &map);
            folded = refolded;
        }
        QList<QPair<int, int>> marks;
        for (const QString& w : ws)
            for (qsizetype at = folded.indexOf(w); at >= 0; at = folded.indexOf(w, at + w.size())) {
                const int from = inPlace ? int(at) : map[size_t(at)];
                const int to = inPlace ? int(at + w.size()) : map[size_t(at + w.size() - 1)] + 1;
                marks << qMakePair(from, to - from);
            }
        std::sort(marks.begin(), marks.end());
        h.fieldCaption = src.captions.value(c);
        h.text = text.toString();
        h.marks = std::move(marks);
        hits->append(std::move(h));
    }
    return true;
}

} // namespace RecordSearch
