#include "GridCursor.h"

#include "RecordTableModel.h"

#include <QItemSelectionModel>
#include <QScopedValueRollback>
#include <QTableView>

int gridCursorColumn(const QTableView* grid)
{
    if (grid->currentIndex().isValid())
        return grid->currentIndex().column();
    const QAbstractItemModel* model = grid->model();
    for (int c = 0; model && c < model->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            return c;
    return 0;
}

void moveGridTo(QTableView* grid, const RecordTableModel* model, int row)
{
    if (row < 0 || row >= model->recordCount())
        return;
    const QModelIndex index = model->index(row, gridCursorColumn(grid));
    grid->setCurrentIndex(index);
    grid->scrollTo(index);
}

void setGridCurrentQuietly(QTableView* grid, const RecordTableModel* model, int row, bool& switching)
{
    QScopedValueRollback guard(switching, true);
    if (row < 0) {
        grid->selectionModel()->clear();
        return;
    }
    grid->setCurrentIndex(model->index(row, gridCursorColumn(grid)));
}
