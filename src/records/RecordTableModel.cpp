// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordTableModel.h"

#include "Colours.h"
#include "Database.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

#include <algorithm>

// For example, "a]b" becomes "[a]]b]", so the name can never end the bracket early inside SQL
// text.
QString bracketName(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char(']'), QStringLiteral("]]"));
    return QLatin1Char('[') + n + QLatin1Char(']');
}

RecordTableModel::RecordTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

RecordTableModel::~RecordTableModel() = default;

bool RecordTableModel::open(const QString& path, QString* error)
{
    // Replaces any earlier connection. On failure the connection is dropped, so isOpen is false
    // afterwards.
    m_conn = std::make_unique<DbConnection>(path, DbConnection::ReadWrite);
    if (!m_conn->isOpen()) {
        if (error)
            *error = m_conn->errorText();
        m_conn.reset();
        return false;
    }
    return true;
}

bool RecordTableModel::isOpen() const
{
    return m_conn && m_conn->isOpen();
}

QString RecordTableModel::path() const
{
    return m_conn ? m_conn->path() : QString();
}

int RecordTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_record.count();
}

QVariant RecordTableModel::cellForeground(const QColor& wanted) const
{
    // With no cell background set, the wanted colour is used as it is (or none, the view's own);
    // otherwise Colours::readableText picks the colour against the background.
    if (!m_cellBackground.isValid())
        return wanted.isValid() ? QVariant(wanted) : QVariant();
    return Colours::readableText(m_cellBackground, wanted);
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole) {
            // The empty line shows "*" in its selector and the marked row shows a triangle; every
            // other row shows nothing.
            if (isBlankLine(section))
                return QStringLiteral("*");
            return section == m_markedRow ? QStringLiteral("\u25B6") : QString();
        }
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return QVariant();
    }
    if (role != Qt::DisplayRole || section < 0 || section >= m_record.count())
        return QVariant();
    // A caption set by setHeaderCaption wins; otherwise the field's own name is shown.
    return m_captions.value(section, m_record.fieldName(section));
}

Qt::ItemFlags RecordTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const QString name = m_record.fieldName(index.column());
    // ID and IDNUM, in any case, stay read-only; every other field can be edited.
    if (name.compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0
        && name.compare(QLatin1String("IDNUM"), Qt::CaseInsensitive) != 0)
        f |= Qt::ItemIsEditable;
    return f;
}

int RecordTableModel::fieldIndex(const QString& field) const
{
    // Returns the first field whose name matches without regard to case.
    for (int c = 0; c < m_record.count(); ++c)
        if (m_record.fieldName(c).compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QString RecordTableModel::fieldName(int column) const
{
    return m_record.fieldName(column);
}

int RecordTableModel::fieldSize(int column) const
{
    return column >= 0 && column < m_sizes.size() ? m_sizes[column] : 0;
}

qint64 RecordTableModel::idAt(int row) const
{
    return row >= 0 && row < m_ids.size() ? m_ids[row] : -1;
}

int RecordTableModel::rowOfId(qint64 id) const
{
    // A negative ID never names a row; an ID not in the set gives -1 from indexOf.
    return id < 0 ? -1 : int(m_ids.indexOf(id));
}

void RecordTableModel::setHeaderCaption(int column, const QString& caption)
{
    m_captions.insert(column, caption);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void RecordTableModel::setMarkedRow(int row)
{
    if (row == m_markedRow)
        return;
    const int old = m_markedRow;
    m_markedRow = row;
    // Both the old and the new selector are repainted, and a row outside the current row count is
    // skipped.
    if (old >= 0 && old < rowCount())
        emit headerDataChanged(Qt::Vertical, old, old);
    if (row >= 0 && row < rowCount())
        emit headerDataChanged(Qt::Vertical, row, row);
}

bool RecordTableModel::readFields(const QString& table, QString* error)
{
    // The fields are cleared first, so a failed read leaves the model with no columns.
    m_record = QSqlRecord();
    m_sizes.clear();
    QSqlQuery info(m_conn->db());
    info.setForwardOnly(true);
    if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(bracketName(table)))) {
        if (error)
            *error = info.lastError().text();
        return false;
    }
    // "TEXT(50)" gives 50 and "TEXT ( 8 )" gives 8, while a type with no size, such as "INTEGER",
    // gives 0. Every field is given a string type.
    static const QRegularExpression sizePattern(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
    while (info.next()) {
        m_record.append(QSqlField(info.value(1).toString(), QMetaType(QMetaType::QString)));
        const auto match = sizePattern.match(info.value(2).toString());
        m_sizes.append(match.hasMatch() ? match.captured(1).toInt() : 0);
    }
    if (m_record.isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("RecordTableModel", "The table %1 is missing from the records database.").arg(table);
        return false;
    }
    return true;
}

bool RecordTableModel::updateRecord(int row, const QHash<int, QVariant>& values, QList<int>& columns, QString* error)
{
    columns.clear();
    if (row < 0 || row >= m_ids.size() || !isOpen()) {
        if (error)
            *error = QCoreApplication::translate("RecordTableModel", "There is no current record.");
        return false;
    }
    // Nothing to write is a success with no columns, and no statement is run.
    if (values.isEmpty())
        return true;
    // The columns are sorted so the SET list and the bound values come in the same order, and the
    // caller gets the columns in ascending order.
    QList<int> sorted = values.keys();
    std::sort(sorted.begin(), sorted.end());
    QStringList sets;
    for (int c : sorted)
        sets << bracketName(m_record.fieldName(c)) + QStringLiteral(" = ?");
    QSqlQuery q(m_conn->db());
    if (!q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE [ID] = ?")
                       .arg(bracketName(m_table), sets.join(QStringLiteral(", "))))) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    for (int c : sorted)
        q.addBindValue(values.value(c));
    // The ID is bound last, for the WHERE clause that follows the SET values.
    q.addBindValue(m_ids[row]);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    // No row changed means no record with that ID exists any more, so the write is reported as
    // failed.
    if (q.numRowsAffected() == 0) {
        if (error)
            *error = QCoreApplication::translate("RecordTableModel", "The record no longer exists in the table %1.").arg(m_table);
        return false;
    }
    columns = sorted;
    return true;
}

bool RecordTableModel::deleteById(int row, QString* error)
{
    if (row < 0 || row >= m_ids.size() || !isOpen()) {
        if (error)
            *error = QCoreApplication::translate("RecordTableModel", "There is no current record.");
        return false;
    }
    QSqlQuery q(m_conn->db());
    // The row is deleted by its ID alone; a statement that matches no row still counts as success
    // here.
    q.prepare(QStringLiteral("DELETE FROM %1 WHERE [ID] = ?").arg(bracketName(m_table)));
    q.addBindValue(m_ids[row]);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    return true;
}
