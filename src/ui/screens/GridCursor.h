#pragma once
// Moving the current record of a record grid, shared by the screens that show one.

class QTableView;
class RecordTableModel;

// The column the current cell keeps when the row changes: the current one, else the first visible one.
int gridCursorColumn(const QTableView* grid);
// Makes `row` (a record, not the empty last line) current and scrolls to it; nothing outside the records.
void moveGridTo(QTableView* grid, const RecordTableModel* model, int row);
// Makes `row` current with `switching` set meanwhile, so the screen does not treat it as a move of the
// user's; -1 leaves no row current.
void setGridCurrentQuietly(QTableView* grid, const RecordTableModel* model, int row, bool& switching);
