// SPDX-License-Identifier: GPL-3.0-or-later
#include "FilteredRecordSet.h"

#include "Database.h"
#include "DateText.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

// Only the first ten characters are parsed, so any time part after an ISO date is ignored. Text
// that is not an ISO date is shown as stored, and empty text stays empty.
QString isoDateShown(const QString& iso, const QString& pattern)
{
    if (iso.isEmpty())
        return QString();
    const QDate d = QDate::fromString(iso.left(10), Qt::ISODate);
    return d.isValid() ? DateText::format(d, pattern) : iso;
}

FilteredRecordSet::FilteredRecordSet(QObject* parent)
    : RecordTableModel(parent)
{
}

FilteredRecordSet::~FilteredRecordSet() = default;

// The WHERE and ORDER BY texts are inserted as given. Values reach the query only through
// m_params, bound by position in requery.
QString FilteredRecordSet::selectText() const
{
    QString sql = QStringLiteral("SELECT * FROM %1").arg(bracketName(m_table));
    if (!m_where.isEmpty())
        sql += QStringLiteral(" WHERE ") + m_where;
    if (!m_order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + m_order;
    return sql;
}

// The field list is read only while m_record is empty, so only the first call reads columns. With
// `run` false the query is stored and no rows are read until requery is called.
bool FilteredRecordSet::setQuery(const QString& table, const QString& where, const QVariantList& params,
                                 const QString& order, QString* error, bool run)
{
    if (!m_conn) {
        if (error)
            *error = QCoreApplication::translate("FilteredRecordSet", "The database is not open.");
        return false;
    }
    m_table = table;
    m_where = where;
    m_params = params;
    m_order = order;
    if (m_record.isEmpty()) {
        // The reset wraps readFields because the number of columns changes.
        beginResetModel();
        const bool ok = readFields(table, error);
        endResetModel();
        if (!ok)
            return false;
    }
    return run ? requery(error) : true;
}

// Drops every cached row and the marked row, then reloads inside one model reset. On failure the
// model is left empty and `error` is set.
bool FilteredRecordSet::requery(QString* error)
{
    beginResetModel();
    m_ids.clear();
    m_rows.clear();
    m_markedRow = -1;
    bool ok = m_conn != nullptr;
    if (ok) {
        QSqlQuery q(m_conn->db());
        // Forward-only is enough because each row is copied once into m_rows.
        q.setForwardOnly(true);
        ok = q.prepare(selectText());
        if (ok) {
            for (const QVariant& v : m_params)
                q.addBindValue(v);
            ok = q.exec();
        }
        if (!ok) {
            if (error)
                *error = q.lastError().text();
        } else {
            const QSqlRecord rec = q.record();
            // Maps each model column to its position in the result by name. A field missing from
            // the result (-1) stays null in every row.
            QVector<int> map(m_record.count());
            for (int c = 0; c < m_record.count(); ++c)
                map[c] = rec.indexOf(m_record.fieldName(c));
            const int idColumn = rec.indexOf(QStringLiteral("ID"));
            while (q.next()) {
                QVector<QVariant> values(m_record.count());
                for (int c = 0; c < values.size(); ++c)
                    if (map[c] >= 0)
                        values[c] = q.value(map[c]);
                m_ids.append(q.value(idColumn).toLongLong());
                m_rows.append(values);
            }
        }
    }
    endResetModel();
    return ok;
}

// Adds or removes a blank last row for typing a new record. The defaults are stored by field name
// and applied by appendRecord.
void FilteredRecordSet::setNewRecordLine(bool on, const QHash<QString, QVariant>& defaults)
{
    beginResetModel();
    m_blankLine = on;
    m_defaults = defaults;
    endResetModel();
}

// A field that is not in the table is ignored. The pattern is kept by column index and used only
// for display.
void FilteredRecordSet::setDateColumn(const QString& field, const QString& displayPattern)
{
    const int c = fieldIndex(field);
    if (c >= 0)
        m_datePatterns.insert(c, displayPattern);
}

int FilteredRecordSet::rowCount(const QModelIndex& parent) const
{
    // The new-record line, when on, is one extra row after the records.
    return parent.isValid() ? 0 : recordCount() + (m_blankLine ? 1 : 0);
}

QVariant FilteredRecordSet::value(int row, int column) const
{
    // The new-record line's row lies past m_rows, so it reads as an empty QVariant.
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_record.count())
        return QVariant();
    return m_rows[row][column];
}

QVariant FilteredRecordSet::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: {
        const QVariant v = value(index.row(), index.column());
        if (v.isNull())
            return QString();
        // Only the display is formatted. EditRole below gives the stored text, so an editor sees
        // the ISO form.
        if (m_datePatterns.contains(index.column()))
            return isoDateShown(v.toString(), m_datePatterns.value(index.column()));
        return v.toString();
    }
    case Qt::EditRole: {
        const QVariant v = value(index.row(), index.column());
        return v.isNull() ? QString() : v.toString();
    }
    // The new-record line gets no background, and its foreground on the next role is left empty as
    // well.
    case Qt::BackgroundRole:
        if (isNewRecordLine(index.row()))
            return QVariant();
        return m_cellBackground.isValid() ? QVariant(m_cellBackground) : QVariant();
    case Qt::ForegroundRole:
        return isNewRecordLine(index.row()) ? QVariant() : cellForeground();
    case Qt::AccessibleTextRole:
        // Accessibility tools get the same text that is shown, date formatting included.
        return data(index, Qt::DisplayRole);
    default:
        return QVariant();
    }
}

bool FilteredRecordSet::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    QString error;
    if (isNewRecordLine(index.row())) {
        // Empty text on the new-record line is accepted but inserts nothing. Any other value
        // creates a record from that one cell.
        if (value.toString().isEmpty())
            return true;
        if (appendRecord({ { index.column(), value } }, &error) < 0) {
            emit writeFailed(error);
            return false;
        }
        return true;
    }
    // A write is skipped only when both the text and the nullness match, so replacing null with ""
    // still writes.
    if (value.toString() == this->value(index.row(), index.column()).toString()
        && value.isNull() == this->value(index.row(), index.column()).isNull())
        return true;
    if (!writeValues(index.row(), { { index.column(), value } }, &error)) {
        emit writeFailed(error);
        return false;
    }
    return true;
}

// updateRecord fills `columns` with the columns it wrote. Only those are copied into the cache,
// and dataChanged spans from the first to the last entry of that list.
bool FilteredRecordSet::writeValues(int row, const QHash<int, QVariant>& values, QString* error)
{
    QList<int> columns;
    if (!updateRecord(row, values, columns, error))
        return false;
    if (columns.isEmpty())
        return true;
    for (int c : columns)
        m_rows[row][c] = values.value(c);
    emit dataChanged(index(row, columns.first()), index(row, columns.last()));
    return true;
}

int FilteredRecordSet::appendRecord(const QHash<int, QVariant>& values, QString* error)
{
    if (!m_conn) {
        if (error)
            *error = QCoreApplication::translate("FilteredRecordSet", "The database is not open.");
        return -1;
    }
    // Defaults go in first and the caller's values overwrite them, so for the same column the
    // caller wins.
    QHash<int, QVariant> all;
    for (auto it = m_defaults.constBegin(); it != m_defaults.constEnd(); ++it)
        if (const int c = fieldIndex(it.key()); c >= 0)
            all.insert(c, it.value());
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        all.insert(it.key(), it.value());
    QSqlQuery q(m_conn->db());
    if (all.isEmpty()) {
        // With no defaults and no values, the table's own column defaults make the record.
        if (!q.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(bracketName(m_table)))) {
            if (error)
                *error = q.lastError().text();
            return -1;
        }
    } else {
        QList<int> columns = all.keys();
        // The columns are sorted once, so the names, the "?" marks and the bound values line up in
        // the same order.
        std::sort(columns.begin(), columns.end());
        QStringList names, marks;
        for (int c : columns) {
            names << bracketName(m_record.fieldName(c));
            marks << QStringLiteral("?");
        }
        q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(bracketName(m_table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        for (int c : columns)
            q.addBindValue(all.value(c));
        if (!q.exec()) {
            if (error)
                *error = q.lastError().text();
            return -1;
        }
    }
    const qint64 id = q.lastInsertId().toLongLong();
    // Ends the insert before the second query runs on the same connection.
    q.finish();
    // Read the record back as the table holds it (defaults included).
    QSqlQuery back(m_conn->db());
    back.prepare(QStringLiteral("SELECT * FROM %1 WHERE [ID] = ?").arg(bracketName(m_table)));
    back.addBindValue(id);
    QVector<QVariant> row(m_record.count());
    // If the read-back fails, the row is still appended, with every value null.
    if (back.exec() && back.next()) {
        const QSqlRecord rec = back.record();
        for (int c = 0; c < row.size(); ++c)
            if (const int i = rec.indexOf(m_record.fieldName(c)); i >= 0)
                row[c] = back.value(i);
    }
    const int r = recordCount();
    // The new-record line becomes the record and a fresh new line opens below it, so a cell editor
    // or the current cell on that line stays where the user is typing.
    const int inserted = m_blankLine ? r + 1 : r;
    beginInsertRows(QModelIndex(), inserted, inserted);
    m_ids.append(id);
    m_rows.append(row);
    endInsertRows();
    if (m_blankLine) {
        emit dataChanged(index(r, 0), index(r, columnCount() - 1));
        // Both vertical header rows change because the record and the new line each take a new row
        // there.
        emit headerDataChanged(Qt::Vertical, r, r + 1);
    }
    emit recordAdded(r);
    // Returns the new record's row, which recordAdded also carries.
    return r;
}

bool FilteredRecordSet::removeRecord(int row, QString* error)
{
    // deleteRecord removes the record. The callback drops the cached values at the same row so
    // m_rows stays aligned with the records.
    return deleteRecord(row, error, [this](int r) { m_rows.remove(r); });
}

