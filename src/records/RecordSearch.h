// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Find: every record of every category whose text fields hold all the words typed, in any order,
// without regard to case or accents. The tables themselves are read (no index table is kept in the
// book); their texts are kept folded in memory between searches and read again when the book changed.
// Words are matched as plain text: no character of them is ever SQL or a pattern.

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

struct sqlite3;

namespace RecordSearch {

// Where a record can be searched and opened: a category of the book.
struct Source {
    QString word; // selection word that opens the category's screen
    QString caption; // shown in the results
    QString table;
    QString nameField; // the field shown as the record's name
    QStringList fields; // the searched text fields
    QStringList captions; // their captions on screen, in the same order
};

// The eight category screens, Addresses, Auto and Dates by Month.
const QList<Source>& sources();

struct Hit {
    int source = 0; // index into sources()
    qint64 id = 0;
    QString name; // the record's name field
    QString fieldCaption; // the first field that holds a word
    QString text; // that field's text
    QList<QPair<int, int>> marks; // (start, length) of each word found in `text`
};

// Case and accents folded away: "Éclair" and "eclair" fold to the same text. Folding keeps one
// character per character of the input wherever it can, so marks found in the folded text fall on
// the same places of the original; `map` (if given) maps each folded index to the original one.
QString fold(const QString& text, std::vector<int>* map = nullptr);

// The Find window lists at most this many records (and asks for one more, to know there are more).
inline constexpr int ShownLimit = 1000;

// The words of a typed text (split at blanks), folded; empty words dropped.
QStringList words(const QString& typed);

class Searcher {
public:
    explicit Searcher(const QString& dataPath);
    ~Searcher();
    Searcher(const Searcher&) = delete;
    Searcher& operator=(const Searcher&) = delete;

    // All records that hold every word. Stops early (returning what it has, `*abandoned` set) as soon as
    // `generation` no longer equals `mine`: a newer search has been asked for. `limit` caps the hits
    // (0: no cap). False with `error` when the book cannot be read.
    bool search(const QString& typed, QList<Hit>* hits, QString* error = nullptr,
                const std::atomic<int>* generation = nullptr, int mine = 0, int limit = 0,
                bool* abandoned = nullptr);

    // Reads the book's texts now (when they changed since the last read), so the first search is quick.
    bool prepare(QString* error = nullptr) { return refresh(error); }

private:
    struct Row;
    bool refresh(QString* error);
    QString m_path;
    sqlite3* m_db = nullptr;
    qint64 m_dataVersion = -1;
    std::vector<Row> m_rows;
    // Every record's searched fields folded, one record after another, each field followed by a separator;
    // and the same fields as they stand. A search runs over the one buffer without allocating.
    QString m_folded;
    QString m_text;
    std::vector<qsizetype> m_foldedStarts; // where each record's folded text starts, in order
};

} // namespace RecordSearch
