// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordSetModel.h"

#include "Database.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace {

// Joins the sort keys, each compared without regard to case, and always adds [ID] last so that
// records equal in every order field still come in a fixed order; for example, {"Name"} gives
// "[Name] COLLATE NOCASE, [ID]", and an empty list gives "[ID]" alone.
QString orderClause(const QStringList& orderBy)
{
    QStringList keys;
    for (const QString& f : orderBy)
        keys << bracketName(f) + QStringLiteral(" COLLATE NOCASE");
    keys << QStringLiteral("[ID]");
    return keys.join(QStringLiteral(", "));
}

} // namespace

RecordSetModel::RecordSetModel(QObject* parent)
    : RecordTableModel(parent)
{
}

RecordSetModel::~RecordSetModel() = default;

QString RecordSetModel::selectText() const
{
    // The same order as the key query in requery, so this text lists the rows in the order the
    // model shows them.
    return QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(bracketName(m_table), orderClause(m_orderBy));
}

bool RecordSetModel::setQuery(const QString& table, const QStringList& orderBy, QString* error)
{
    // The query runs only when setTable succeeded; otherwise the model is left with its fields
    // read (or none) and no records.
    return setTable(table, orderBy, error) && requery(error);
}

bool RecordSetModel::setTable(const QString& table, const QStringList& orderBy, QString* error)
{
    if (!isOpen()) {
        if (error)
            *error = QCoreApplication::translate("RecordSetModel", "The database is not open.");
        return false;
    }
    // The reset wraps the field read as well, so views take up the new column count together with
    // the emptied rows.
    beginResetModel();
    m_table = table;
    m_orderBy = orderBy;
    m_ids.clear();
    m_cache.clear();
    m_markedRow = -1;
    const bool ok = readFields(table, error);
    endResetModel();
    return ok;
}

bool RecordSetModel::requery(QString* error)
{
    // Everything is dropped before the query runs, so a failing query leaves a set with no records
    // rather than stale ones.
    beginResetModel();
    m_ids.clear();
    m_cache.clear();
    m_markedRow = -1;
    bool ok = true;
    // The keys of the ordered query, read straight from the engine: the values follow page by page.
    sqlite3* h = m_conn ? m_conn->handle() : nullptr;
    const QByteArray sql
        = QStringLiteral("SELECT [ID] FROM %1 ORDER BY %2").arg(bracketName(m_table), orderClause(m_orderBy)).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    // Only the keys are read here; the values of each row are fetched later by loadPage, when the
    // row is first asked for.
    if (!h || sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        ok = false;
        if (error)
            *error = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QCoreApplication::translate("RecordSetModel", "The database is not open.");
    } else {
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            m_ids.append(sqlite3_column_int64(stmt, 0));
        // A step that ends other than in SQLITE_DONE drops the keys read so far, so the set is
        // either complete or empty.
        if (rc != SQLITE_DONE) {
            ok = false;
            if (error)
                *error = QString::fromUtf8(sqlite3_errmsg(h));
            m_ids.clear();
        }
    }
    // sqlite3_finalize is a harmless no-op on a null statement, so it runs on both paths and no
    // statement stays open.
    sqlite3_finalize(stmt);
    endResetModel();
    return ok;
}

int RecordSetModel::rowCount(const QModelIndex& parent) const
{
    // For example, 10 records with the empty line shown give 11 rows, and row 10 is the empty
    // line.
    return parent.isValid() ? 0 : int(m_ids.size()) + (m_blankLine ? 1 : 0);
}

void RecordSetModel::setAddRowShown(bool shown)
{
    // An unchanged setting costs no reset, so views keep their current cell and scroll position.
    if (shown == m_blankLine)
        return;
    beginResetModel();
    m_blankLine = shown;
    endResetModel();
}

// Reads the given keys in one SELECT with one bound "?" per key. Each result is matched to the
// model's columns by field name, and stored in the cache under its ID.
bool RecordSetModel::loadIds(const QList<qint64>& ids, QString* error) const
{
    // No keys, or no open database: there is nothing to read, and this counts as success.
    if (ids.isEmpty() || !isOpen())
        return true;
    QStringList marks;
    marks.reserve(ids.size());
    for (qsizetype i = 0; i < ids.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery q(m_conn->db());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT * FROM %1 WHERE [ID] IN (%2)")
                       .arg(bracketName(m_table), marks.join(QLatin1Char(','))))) {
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
    // map[c] is the query column holding model column c, or -1; a value with no column stays null.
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

void RecordSetModel::loadPage(int row) const
{
    // For row 600 with PageSize 256, first is 512 and last is the smaller of the record count and
    // 768. Only keys not yet cached are asked for, and a read error is dropped, so such rows
    // simply show empty.
    const int first = (row / PageSize) * PageSize;
    const int last = qMin(int(m_ids.size()), first + PageSize);
    QList<qint64> ids;
    for (int r = first; r < last; ++r)
        if (!m_cache.contains(m_ids[r]))
            ids << m_ids[r];
    loadIds(ids, nullptr);
}

const QVector<QVariant>* RecordSetModel::rowValues(int row) const
{
    // The empty line (row == m_ids.size()) and rows outside the set have no values.
    if (row < 0 || row >= m_ids.size())
        return nullptr;
    auto it = m_cache.constFind(m_ids[row]);
    // A miss reads the whole page around the row, so scrolling costs one query per 256 rows rather
    // than one per row.
    if (it == m_cache.constEnd()) {
        loadPage(row);
        it = m_cache.constFind(m_ids[row]);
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
        // A null value is shown as an empty string, and every other value as its text, for both
        // display and the cell editor.
        return v.isNull() ? QVariant(QString()) : QVariant(v.toString());
    }
    case Qt::ForegroundRole:
        // The rule tests column 1 of the row, so every cell of a matching row gets the colour, not
        // only that cell.
        if (!m_colourText.isEmpty() && m_record.count() > 1
            && value(index.row(), 1).toString().contains(m_colourText, Qt::CaseSensitive))
            return cellForeground(m_colour);
        return cellForeground();
    case Qt::BackgroundRole:
        return m_cellBackground.isValid() ? QVariant(m_cellBackground) : QVariant();
    default:
        return QVariant();
    }
}

bool RecordSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only edits are taken, and never into read-only columns (ID and IDNUM, by flags).
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // The values are compared as text, so typing the same text again (5 over "5") writes nothing.
    if (value.toString() == this->value(index.row(), index.column()).toString())
        return true;
    QString error;
    // A first value typed on the empty line creates the record through appendRecord, which keeps
    // the add and the write together.
    if (isAddRow(index.row())) {
        if (appendRecord({ { index.column(), value } }, &error) < 0) {
            emit writeFailed(error);
            return false;
        }
        return true;
    }
    if (!writeValues(index.row(), { { index.column(), value } }, &error)) {
        emit writeFailed(error);
        return false;
    }
    return true;
}

// After the UPDATE, the cached row is patched with the written values instead of being read again.
bool RecordSetModel::writeValues(int row, const QHash<int, QVariant>& values, QString* error)
{
    QList<int> columns;
    if (!updateRecord(row, values, columns, error))
        return false;
    if (columns.isEmpty())
        return true;
    // rowValues may read the row's page first; the patched copy replaces the cached entry.
    if (const QVector<QVariant>* cached = rowValues(row)) {
        QVector<QVariant> updated = *cached;
        for (int c : columns)
            updated[c] = values.value(c);
        m_cache.insert(m_ids[row], updated);
    }
    // The columns come back sorted, so this range runs from the lowest written column to the
    // highest and covers all of them.
    emit dataChanged(index(row, columns.first()), index(row, columns.last()));
    // When column 0 or 1 is among those written, the colour rule on column 1 may now give another
    // result, so the foreground of the whole row is signalled.
    if (columns.first() <= 1)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1), { Qt::ForegroundRole });
    return true;
}

int RecordSetModel::appendEmpty(QString* error)
{
    if (!isOpen()) {
        if (error)
            *error = QCoreApplication::translate("RecordSetModel", "The database is not open.");
        return -1;
    }
    QSqlQuery q(m_conn->db());
    // The record is created with the table's default values; its new ID is read from lastInsertId.
    if (!q.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(bracketName(m_table)))) {
        if (error)
            *error = q.lastError().text();
        return -1;
    }
    const qint64 id = q.lastInsertId().toLongLong();
    q.finish();
    const int row = int(m_ids.size());
    // The new-record line becomes the record and a fresh new line opens below it, so a cell editor
    // or the current cell on that line stays where the user is typing.
    const int inserted = m_blankLine ? row + 1 : row;
    beginInsertRows(QModelIndex(), inserted, inserted);
    m_ids.append(id);
    endInsertRows();
    // The new record's values go into the cache at once, so the row shows its defaults without a
    // page read.
    loadIds({ id }, nullptr);
    if (m_blankLine) {
        // Row `row` turned from the empty line into a record, and the "*" header moves to the row
        // below.
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        emit headerDataChanged(Qt::Vertical, row, row + 1);
    }
    return row;
}

int RecordSetModel::appendRecord(const QHash<int, QVariant>& values, QString* error)
{
    const int row = appendEmpty(error);
    if (row < 0)
        return -1;
    // The record is added and given its values together, or not at all.
    if (!writeValues(row, values, error)) {
        // The new record is deleted again when its values cannot be written. The error text stays
        // the write's own, since the removal's error is not asked for.
        removeRecord(row);
        return -1;
    }
    emit recordAdded(row);
    return row;
}

bool RecordSetModel::removeRecord(int row, QString* error)
{
    // The cached values are dropped while the key is still in m_ids, inside the row removal.
    return deleteRecord(row, error, [this](int r) { m_cache.remove(m_ids[r]); });
}

void RecordSetModel::setRowColourRule(const QString& text, const QColor& colour)
{
    // No signal is sent, so the rule shows on cells only as they are next drawn.
    m_colourText = text;
    m_colour = colour;
}

