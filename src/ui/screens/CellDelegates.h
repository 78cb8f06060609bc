// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cells of the record grids edited in place with the limits of the edit fields: a text stops at its
// field's size, a date column takes a typed date and refuses one it cannot read by the column's name.
// The edit fields' pending changes are written before a cell edit begins (`savePending`), so the cell
// starts from the saved record.

#include "ScreenDefinitions.h"

#include <QStyledItemDelegate>
#include <functional>

class FilteredRecordSet;
class RecordSetModel;

// The category screens' grid: a field the screen's table calls a date holds the date as displayed.
class CategoryCellDelegate : public QStyledItemDelegate {
public:
    CategoryCellDelegate(const ScreenDefinition& definition, RecordSetModel* model, std::function<bool()> savePending,
                         QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    const FieldDefinition* fieldOf(const QModelIndex& index) const;
    const ScreenDefinition& m_def;
    RecordSetModel* m_model;
    std::function<bool()> m_savePending;
};

// The grid of Addresses and Dates by Month: one date column holding an ISO date, edited in the display
// pattern.
class GridCellDelegate : public QStyledItemDelegate {
public:
    GridCellDelegate(FilteredRecordSet* model, std::function<bool()> savePending, QObject* parent);

    void setDateColumn(int column) { m_dateColumn = column; }
    void setDateEditorName(const QString& name) { m_dateEditorName = name; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    FilteredRecordSet* m_model;
    std::function<bool()> m_savePending;
    int m_dateColumn = -1;
    QString m_dateEditorName;
};
