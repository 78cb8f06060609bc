// SPDX-License-Identifier: GPL-3.0-or-later
#include "GridCursor.h"

#include "Look.h"
#include "RecordCursor.h"
#include "RecordNavigator.h"
#include "RecordTableModel.h"
#include "Units.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScopedValueRollback>
#include <QTableView>

#include <memory>

void setUpRecordGrid(QTableView* grid, QAbstractItemView::SelectionBehavior behavior, const QColor& emptyArea)
{
    // The model has to be set before this call, because its cell background is set at the end.
    grid->setSelectionBehavior(behavior);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    grid->setWordWrap(false);
    // Tab leaves the grid instead of stepping from cell to cell.
    grid->setTabKeyNavigation(false);
    QHeaderView* header = grid->horizontalHeader();
    header->setSectionsMovable(false);
    // Columns keep their widths, while the record selectors at the left let rows be resized.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
    QHeaderView* selectors = grid->verticalHeader();
    selectors->setSectionResizeMode(QHeaderView::Interactive);
    // Each row is the font's line height plus 6 pixels.
    selectors->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    selectors->setFixedWidth(twipsToPixelsX(688));
    selectors->setHighlightSections(false);
    Look::setFieldBackground(grid, emptyArea);
    // The cell background is set only when the model is a RecordTableModel.
    if (auto* model = qobject_cast<RecordTableModel*>(grid->model()))
        model->setCellBackground(Qt::white);
}

int gridCursorColumn(const QTableView* grid)
{
    // The current column wins. Otherwise the first column that is not hidden is used, and 0 when
    // there is no model or every column is hidden.
    if (grid->currentIndex().isValid())
        return grid->currentIndex().column();
    const QAbstractItemModel* model = grid->model();
    for (int c = 0; model && c < model->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            return c;
    return 0;
}

void setGridCurrentQuietly(QTableView* grid, const RecordTableModel* model, int row, bool& switching)
{
    // The rollback puts back the flag's previous value on both returns, so nested calls leave it
    // as they found it.
    QScopedValueRollback guard(switching, true);
    if (row < 0) {
        grid->selectionModel()->clear();
        return;
    }
    grid->setCurrentIndex(model->index(row, gridCursorColumn(grid)));
}

void linkGridToCursor(QTableView* grid, RecordCursor* cursor)
{
    // Both connections share this flag, and it lives as long as either of them. It stays true
    // while the grid is moved by code, so the grid's own handler ignores those moves.
    auto switching = std::make_shared<bool>(false);
    QObject::connect(cursor, &RecordCursor::currentChanged, grid, [grid, cursor, switching](int row) {
        setGridCurrentQuietly(grid, cursor->model(), row, *switching);
        if (row >= 0)
            grid->scrollTo(grid->currentIndex());
    });
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, grid,
                     [grid, cursor, switching](const QModelIndex& current) {
                         // Moves the grid made for the cursor are not sent back to it.
                         if (*switching)
                             return;
                         // The record that could not be written stays current, what was typed still in its fields.
                         if (!cursor->moveTo(current.isValid() ? current.row() : -1))
                             setGridCurrentQuietly(grid, cursor->model(), cursor->viewRow(), *switching);
                     });
}

void linkNavigatorToCursor(RecordNavigator* navigator, RecordCursor* cursor)
{
    // The navigator knows nothing of the cursor; these four connections are all that ties them
    // together.
    QObject::connect(navigator, &RecordNavigator::moveFirst, cursor, &RecordCursor::moveFirst);
    QObject::connect(navigator, &RecordNavigator::movePrevious, cursor, &RecordCursor::movePrevious);
    QObject::connect(navigator, &RecordNavigator::moveNext, cursor, &RecordCursor::moveNext);
    QObject::connect(navigator, &RecordNavigator::moveLast, cursor, &RecordCursor::moveLast);
}
