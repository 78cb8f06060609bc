// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the screens' record sets share: one table of the records database read into a grid, rows known by
// their IDs, an optional empty line below the records for a new one, the marked row in the record
// selectors, and edits and deletions written at once by ID with bound values. RecordCursor moves over
// any of them through the functions below.

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QSqlRecord>
#include <QVector>
#include <memory>

class DbConnection;

class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit RecordTableModel(QObject* parent = nullptr);
    ~RecordTableModel() override;

    // Opens the database file (which must exist). False with `error` set when it cannot be read.
    bool open(const QString& path, QString* error = nullptr);
    bool isOpen() const;
    QString path() const;

    int recordCount() const { return int(m_ids.size()); }
    // The empty line after the last record, when it is shown.
    bool isBlankLine(int row) const { return m_blankLine && row == m_ids.size(); }

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int fieldIndex(const QString& field) const; // without regard to case; -1 when absent
    QString fieldName(int column) const;
    int fieldSize(int column) const; // the declared TEXT(n) size, 0 when none
    qint64 idAt(int row) const;
    int rowOfId(qint64 id) const;

    void setHeaderCaption(int column, const QString& caption);
    void setCellBackground(const QColor& colour) { m_cellBackground = colour; }
    // The text colour of a cell drawn on the cell background: `wanted` (or near-black) made readable on it;
    // `wanted` alone, or nothing (the view's own), when no cell background is set.
    QVariant cellForeground(const QColor& wanted = QColor()) const;
    // The row marked in the record selectors.
    void setMarkedRow(int row);
    int markedRow() const { return m_markedRow; }

    // Runs the query again; the rows are the ones it returns now.
    virtual bool requery(QString* error = nullptr) = 0;
    // A stored value; null outside the records.
    virtual QVariant value(int row, int column) const = 0;
    // What a record added on the empty line holds in `column` before anything is typed.
    virtual QVariant newRecordValue(int column) const
    {
        Q_UNUSED(column);
        return QVariant();
    }
    // Writes values (column -> value) into the record of `row` in one statement.
    virtual bool writeValues(int row, const QHash<int, QVariant>& values, QString* error = nullptr) = 0;
    // Adds a record holding these values (and the new line's) at the end of the set; its row or -1.
    virtual int appendRecord(const QHash<int, QVariant>& values, QString* error = nullptr) = 0;
    virtual bool removeRecord(int row, QString* error = nullptr) = 0;

signals:
    // A write from the grid failed; the text says why.
    void writeFailed(const QString& error);
    // A record was added at `row` (a value entered on the empty line, or appendRecord).
    void recordAdded(int row);

protected:
    // Reads the fields of `table` in table order, with their declared sizes; false (and `error`) when it has none.
    bool readFields(const QString& table, QString* error);
    // Writes `values` (column -> value) into the record of `row` in one UPDATE by its ID; `columns` gets the
    // columns written, in order (none when there was nothing to write).
    bool updateRecord(int row, const QHash<int, QVariant>& values, QList<int>& columns, QString* error);
    // Deletes the record of `row` by its ID and takes its row away; `forget` drops what the subclass keeps
    // of the row, while the row is being removed.
    template <typename Forget> bool deleteRecord(int row, QString* error, Forget forget)
    {
        if (!deleteById(row, error))
            return false;
        beginRemoveRows(QModelIndex(), row, row);
        forget(row);
        m_ids.remove(row);
        if (m_markedRow == row)
            m_markedRow = -1;
        else if (m_markedRow > row)
            --m_markedRow;
        endRemoveRows();
        return true;
    }

    std::unique_ptr<DbConnection> m_conn;
    QString m_table;
    QSqlRecord m_record;
    QVector<int> m_sizes;
    QHash<int, QString> m_captions;
    QVector<qint64> m_ids;
    QColor m_cellBackground;
    int m_markedRow = -1;
    bool m_blankLine = false;

private:
    bool deleteById(int row, QString* error);
};

// A table or field name in brackets, any "]" in it doubled.
QString bracketName(const QString& name);
