/*
 * Presents one SQLite table as an editable table model whose every value is read as text. open
 * connects to the file, and setTable reads the columns and their declared sizes. requery then
 * reads only the ordered IDs; row values are loaded on demand, one page of keys at a time, into a
 * cache keyed by ID. Writes go through writeValues as an UPDATE by ID and are copied into the
 * cache. An optional extra last row lets an edit create a record through appendEmpty. The calls
 * must come in order: open, then setTable (or setQuery), then requery, before any rows are shown.
 */
#include "RecordSetModel.h"

#include "Database.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

#include <sqlite3.h>

namespace {

// Doubles every ']' so the name cannot end the brackets early: "a]b" becomes "[a]]b]".
QString bracket(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char(']'), QStringLiteral("]]"));
    return QLatin1Char('[') + n + QLatin1Char(']');
}

// Each field sorts case-insensitively, and ID comes last so rows with equal fields keep the same
// order on every requery; {"Name"} gives "[Name] COLLATE NOCASE, [ID]", and an empty list gives
// "[ID]".
QString orderClause(const QStringList& orderBy)
{
    QStringList keys;
    for (const QString& f : orderBy)
        keys << bracket(f) + QStringLiteral(" COLLATE NOCASE");
    keys << QStringLiteral("[ID]");
    return keys.join(QStringLiteral(", "));
}

} // namespace

RecordSetModel::RecordSetModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

RecordSetModel::~RecordSetModel() = default;

// A connection that fails to open is dropped, so isOpen stays false and the other methods refuse
// to work.
bool RecordSetModel::open(const QString& path, QString* error)
{
    m_conn = std::make_unique<DbConnection>(path, DbConnection::ReadWrite);
    if (!m_conn->isOpen()) {
        if (error)
            *error = m_conn->errorText();
        m_conn.reset();
        return false;
    }
    return true;
}

bool RecordSetModel::isOpen() const
{
    return m_conn && m_conn->isOpen();
}

// Uses the same table and order as requery, so the text matches the rows as listed.
QString RecordSetModel::selectText() const
{
    return QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(bracket(m_table), orderClause(m_orderBy));
}

bool RecordSetModel::setQuery(const QString& table, const QStringList& orderBy, QString* error)
{
    // requery runs only when setTable succeeds.
    return setTable(table, orderBy, error) && requery(error);
}

// Reads only the columns; the keys and cache are cleared because they belong to the previous
// table, and requery must follow before any rows appear.
bool RecordSetModel::setTable(const QString& table, const QStringList& orderBy, QString* error)
{
    if (!isOpen()) {
        if (error)
            *error = QStringLiteral("The database is not open.");
        return false;
    }
    beginResetModel();
    m_table = table;
    m_orderBy = orderBy;
    m_keys.clear();
    m_cache.clear();
    m_markedRow = -1;
    m_record = QSqlRecord();
    m_sizes.clear();

    // Fields in table order, with their declared sizes.
    QSqlQuery info(m_conn->db());
    info.setForwardOnly(true);
    if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(bracket(table)))) {
        if (error)
            *error = info.lastError().text();
        endResetModel();
        return false;
    }
    // Takes a single number in parentheses from the declared type: "VARCHAR(50)" gives 50, while
    // "TEXT" and "DECIMAL(10,2)" give 0.
    static const QRegularExpression sizePattern(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
    while (info.next()) {
        // Column 1 of table_info is the field name and column 2 is its declared type; every field
        // is typed as a string, whatever it is declared as.
        m_record.append(QSqlField(info.value(1).toString(), QMetaType(QMetaType::QString)));
        const auto match = sizePattern.match(info.value(2).toString());
        m_sizes.append(match.hasMatch() ? match.captured(1).toInt() : 0);
    }
    info.finish();
    // table_info on an absent table succeeds with no rows, so an empty record is the only sign
    // that the table is missing.
    if (m_record.isEmpty()) {
        if (error)
            *error = QStringLiteral("The table %1 is missing from the records database.").arg(table);
        endResetModel();
        return false;
    }
    endResetModel();
    return true;
}

bool RecordSetModel::requery(QString* error)
{
    beginResetModel();
    m_keys.clear();
    m_cache.clear();
    m_markedRow = -1;
    bool ok = true;
    // The keys of the ordered query, read straight from the engine: the values follow page by page.
    sqlite3* h = m_conn ? m_conn->handle() : nullptr;
    const QByteArray sql
        = QStringLiteral("SELECT [ID] FROM %1 ORDER BY %2").arg(bracket(m_table), orderClause(m_orderBy)).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    // A missing connection and a failed prepare take the same path: ok becomes false, and the
    // statement stays null.
    if (!h || sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        ok = false;
        if (error)
            *error = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("The database is not open.");
    } else {
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            m_keys.append(sqlite3_column_int64(stmt, 0));
        // A step that ends in anything but SQLITE_DONE has failed partway, so the keys read so far
        // are dropped rather than shown as a partial list.
        if (rc != SQLITE_DONE) {
            ok = false;
            if (error)
                *error = QString::fromUtf8(sqlite3_errmsg(h));
            m_keys.clear();
        }
    }
    // sqlite3_finalize accepts the null statement left by a failed prepare.
    sqlite3_finalize(stmt);
    endResetModel();
    return ok;
}

int RecordSetModel::rowCount(const QModelIndex& parent) const
{
    // The add row follows the keys: with 10 keys and the add row shown, there are 11 rows and row
    // 10 is the add row.
    return parent.isValid() ? 0 : int(m_keys.size()) + (m_addRow ? 1 : 0);
}

void RecordSetModel::setAddRowShown(bool shown)
{
    if (shown == m_addRow)
        return;
    beginResetModel();
    m_addRow = shown;
    endResetModel();
}

int RecordSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_record.count();
}

// Builds one query of the form IN (?,?,...), with one placeholder per ID, and binds the IDs. An
// empty list or a closed database returns true without a query.
bool RecordSetModel::loadIds(const QList<qint64>& ids, QString* error) const
{
    if (ids.isEmpty() || !isOpen())
        return true;
    QStringList marks;
    marks.reserve(ids.size());
    for (qsizetype i = 0; i < ids.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery q(m_conn->db());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT * FROM %1 WHERE [ID] IN (%2)")
                       .arg(bracket(m_table), marks.join(QLatin1Char(','))))) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    for (qint64 id : ids)
        q.addBindValue(id);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    const QSqlRecord rec = q.record();
    const int idColumn = rec.indexOf(QStringLiteral("ID"));
    // Maps each model column to its position in the result by name; a column the result lacks
    // stays -1, and its value stays null.
    QVector<int> map(m_record.count(), -1);
    for (int c = 0; c < m_record.count(); ++c)
        map[c] = rec.indexOf(m_record.fieldName(c));
    while (q.next()) {
        QVector<QVariant> values(m_record.count());
        for (int c = 0; c < values.size(); ++c)
            if (map[c] >= 0)
                values[c] = q.value(map[c]);
        m_cache.insert(q.value(idColumn).toLongLong(), values);
    }
    // A key whose row has gone (deleted elsewhere) shows empty rather than being read again and again.
    for (qint64 id : ids)
        if (!m_cache.contains(id))
            m_cache.insert(id, QVector<QVariant>(m_record.count()));
    return true;
}

// Loads the whole page that holds the row, asking only for keys that are not yet cached; if
// PageSize were 50, row 120 would load rows 100 to 149. A failed load leaves the row uncached, so
// rowValues returns null.
void RecordSetModel::loadPage(int row) const
{
    const int first = (row / PageSize) * PageSize;
    const int last = qMin(int(m_keys.size()), first + PageSize);
    QList<qint64> ids;
    for (int r = first; r < last; ++r)
        if (!m_cache.contains(m_keys[r]))
            ids << m_keys[r];
    loadIds(ids, nullptr);
}

// The pointer is into the cache, so it holds only until the cache changes.
const QVector<QVariant>* RecordSetModel::rowValues(int row) const
{
    if (row < 0 || row >= m_keys.size())
        return nullptr;
    auto it = m_cache.constFind(m_keys[row]);
    if (it == m_cache.constEnd()) {
        loadPage(row);
        it = m_cache.constFind(m_keys[row]);
        if (it == m_cache.constEnd())
            return nullptr;
    }
    return &it.value();
}

QVariant RecordSetModel::value(int row, int column) const
{
    const QVector<QVariant>* values = rowValues(row);
    if (!values || column < 0 || column >= values->size())
        return QVariant();
    return values->at(column);
}

QVariant RecordSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const QVariant v = value(index.row(), index.column());
        // A null value shows as an empty string; any other value is given as text.
        return v.isNull() ? QVariant(QString()) : QVariant(v.toString());
    }
    case Qt::ForegroundRole:
        // A whole row takes the colour when its column 1 contains the rule text, compared
        // case-sensitively.
        if (!m_colourText.isEmpty() && m_record.count() > 1
            && value(index.row(), 1).toString().contains(m_colourText, Qt::CaseSensitive))
            return m_colour;
        return QVariant();
    case Qt::BackgroundRole:
        return m_cellBackground.isValid() ? QVariant(m_cellBackground) : QVariant();
    default:
        return QVariant();
    }
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole) {
            if (isAddRow(section))
                return QStringLiteral("*");
            // Only the marked row shows a mark in the vertical header.
            return section == m_markedRow ? QStringLiteral("\u25B6") : QString();
        }
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return QVariant();
    }
    if (role != Qt::DisplayRole || section < 0 || section >= m_record.count())
        return QVariant();
    // A caption set for the column takes the place of its field name.
    return m_captions.value(section, m_record.fieldName(section));
}

Qt::ItemFlags RecordSetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const QString name = m_record.fieldName(index.column());
    // ID and IDNUM, in any case, are never editable.
    if (name.compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0
        && name.compare(QLatin1String("IDNUM"), Qt::CaseInsensitive) != 0)
        f |= Qt::ItemIsEditable;
    return f;
}

bool RecordSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // Unchanged text counts as success with no write. On the add row the current value is empty,
    // so entering empty text there creates no record.
    if (value.toString() == this->value(index.row(), index.column()).toString())
        return true;
    QString error;
    if (isAddRow(index.row())) {
        // The record is added and given its value together, or not at all.
        const int row = appendEmpty(&error);
        if (row < 0) {
            emit writeFailed(error);
            return false;
        }
        // If the value cannot be written, the record just inserted is deleted again, so no empty
        // record is left behind.
        if (!writeValues(row, { { index.column(), value } }, &error)) {
            removeRecord(row);
            emit writeFailed(error);
            return false;
        }
        emit recordAdded(row);
        return true;
    }
    if (!writeValues(index.row(), { { index.column(), value } }, &error)) {
        emit writeFailed(error);
        return false;
    }
    return true;
}

int RecordSetModel::fieldIndex(const QString& field) const
{
    for (int c = 0; c < m_record.count(); ++c)
        if (m_record.fieldName(c).compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QString RecordSetModel::fieldName(int column) const
{
    return m_record.fieldName(column);
}

int RecordSetModel::fieldSize(int column) const
{
    return column >= 0 && column < m_sizes.size() ? m_sizes[column] : 0;
}

qint64 RecordSetModel::idAt(int row) const
{
    return row >= 0 && row < m_keys.size() ? m_keys[row] : -1;
}

int RecordSetModel::rowOfId(qint64 id) const
{
    // Gives -1 for an ID that is not in the list.
    return int(m_keys.indexOf(id));
}

bool RecordSetModel::writeValues(int row, const QHash<int, QVariant>& values, QString* error)
{
    if (row < 0 || row >= m_keys.size() || !isOpen()) {
        if (error)
            *error = QStringLiteral("There is no current record.");
        return false;
    }
    if (values.isEmpty())
        return true;
    // The columns are sorted so the SET list and the bound values come in the same order, and the
    // first and last columns bound the changed range; values for columns 3 and 1 give "[f1] = ?,
    // [f3] = ?", bound in that order, followed by the row's ID.
    QList<int> columns = values.keys();
    std::sort(columns.begin(), columns.end());
    QStringList sets;
    for (int c : columns)
        sets << bracket(m_record.fieldName(c)) + QStringLiteral(" = ?");
    QSqlQuery q(m_conn->db());
    if (!q.prepare(
            QStringLiteral("UPDATE %1 SET %2 WHERE [ID] = ?").arg(bracket(m_table), sets.join(QStringLiteral(", "))))) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    for (int c : columns)
        q.addBindValue(values.value(c));
    q.addBindValue(m_keys[row]);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    // No affected row means no record with that ID remains in the table.
    if (q.numRowsAffected() == 0) {
        if (error)
            *error = QStringLiteral("The record no longer exists in the table %1.").arg(m_table);
        return false;
    }
    // rowValues loads the page if needed, so the cached row is complete before the written columns
    // replace their values.
    if (const QVector<QVariant>* cached = rowValues(row)) {
        QVector<QVariant> updated = *cached;
        for (int c : columns)
            updated[c] = values.value(c);
        m_cache.insert(m_keys[row], updated);
    }
    emit dataChanged(index(row, columns.first()), index(row, columns.last()));
    // The colour rule reads column 1, so when the lowest written column is 0 or 1 the whole row is
    // repainted in case its colour has changed.
    if (columns.first() <= 1)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1), { Qt::ForegroundRole });
    return true;
}

// The new record is added at the end of the rows, whatever the sort order, and stays there until
// the next requery; loadIds caches the values the table gave it.
int RecordSetModel::appendEmpty(QString* error)
{
    if (!isOpen()) {
        if (error)
            *error = QStringLiteral("The database is not open.");
        return -1;
    }
    QSqlQuery q(m_conn->db());
    if (!q.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(bracket(m_table)))) {
        if (error)
            *error = q.lastError().text();
        return -1;
    }
    const qint64 id = q.lastInsertId().toLongLong();
    q.finish();
    const int row = int(m_keys.size());
    beginInsertRows(QModelIndex(), row, row);
    m_keys.append(id);
    endInsertRows();
    loadIds({ id }, nullptr);
    return row;
}

bool RecordSetModel::removeRecord(int row, QString* error)
{
    if (row < 0 || row >= m_keys.size() || !isOpen()) {
        if (error)
            *error = QStringLiteral("There is no current record.");
        return false;
    }
    QSqlQuery q(m_conn->db());
    // The record is deleted from the table before the model changes, so a failed delete leaves the
    // rows as they were.
    q.prepare(QStringLiteral("DELETE FROM %1 WHERE [ID] = ?").arg(bracket(m_table)));
    q.addBindValue(m_keys[row]);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    q.finish();
    beginRemoveRows(QModelIndex(), row, row);
    m_cache.remove(m_keys[row]);
    m_keys.remove(row);
    // The mark follows its record: with the mark on row 5, removing row 2 moves it to row 4, and
    // removing row 5 clears it.
    if (m_markedRow == row)
        m_markedRow = -1;
    else if (m_markedRow > row)
        --m_markedRow;
    endRemoveRows();
    return true;
}

void RecordSetModel::setRowColourRule(const QString& text, const QColor& colour)
{
    m_colourText = text;
    m_colour = colour;
}

void RecordSetModel::setHeaderCaption(int column, const QString& caption)
{
    m_captions.insert(column, caption);
}

void RecordSetModel::setMarkedRow(int row)
{
    // Any value is stored, but only in-range rows get a header refresh, so clearing the mark with
    // -1 refreshes the old row alone.
    if (row == m_markedRow)
        return;
    const int old = m_markedRow;
    m_markedRow = row;
    if (old >= 0 && old < m_keys.size())
        emit headerDataChanged(Qt::Vertical, old, old);
    if (row >= 0 && row < m_keys.size())
        emit headerDataChanged(Qt::Vertical, row, row);
}
