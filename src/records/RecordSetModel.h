// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record set of a screen: the keys of an ordered query, with the rows' values read a page at a time
// when they are first shown. Rows keep their identity: edits are written to the table at once (by the
// row's ID, as bound parameters), new rows are appended at the end, and the order is set again only when
// the query is re-run. No statement stays open between calls, so other connections can write.

#include "RecordTableModel.h"

#include <QStringList>

class RecordSetModel : public RecordTableModel {
    Q_OBJECT

public:
    static constexpr int PageSize = 256;

    explicit RecordSetModel(QObject* parent = nullptr);
    ~RecordSetModel() override;

    // Sets the table and its order without running the query: the old rows are dropped.
    bool setTable(const QString& table, const QStringList& orderBy, QString* error = nullptr);
    // Sets the table and its order and runs the query.
    bool setQuery(const QString& table, const QStringList& orderBy, QString* error = nullptr);
    bool requery(QString* error = nullptr) override;
    QString selectText() const;

    // The records, plus the empty last line when it is shown.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // An empty line after the last record: a value entered on it adds a record (recordAdded).
    void setAddRowShown(bool shown);
    bool isAddRow(int row) const { return isBlankLine(row); }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    QVariant value(int row, int column) const override;

    bool writeValues(int row, const QHash<int, QVariant>& values, QString* error = nullptr) override;
    // Appends a saved record at the end and writes `values` into it; both or nothing.
    int appendRecord(const QHash<int, QVariant>& values, QString* error = nullptr) override;
    bool removeRecord(int row, QString* error = nullptr) override;

    // Rows whose first visible column (column 1) holds `text` (case-sensitive) are drawn in `colour`.
    void setRowColourRule(const QString& text, const QColor& colour);

    // How many rows' values have been read so far (the rest are read when shown).
    int loadedRowCount() const { return int(m_cache.size()); }

private:
    int appendEmpty(QString* error);

    const QVector<QVariant>* rowValues(int row) const;
    void loadPage(int row) const;
    bool loadIds(const QList<qint64>& ids, QString* error) const;

    QStringList m_orderBy;
    mutable QHash<qint64, QVector<QVariant>> m_cache;
    QString m_colourText;
    QColor m_colour;
};
