// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record grid of a screen: its look, and kept on the screen's RecordCursor. Shared by the screens
// that show one.

#include <QAbstractItemView>

class QColor;
class QTableView;
class RecordCursor;
class RecordNavigator;
class RecordTableModel;

// The grid of a record screen (its model set): one current cell or row, edited in place, fixed columns,
// the record selectors at the left, `emptyArea` below the records and white cells.
void setUpRecordGrid(QTableView* grid, QAbstractItemView::SelectionBehavior behavior, const QColor& emptyArea);

// The column the current cell keeps when the row changes: the current one, else the first visible one.
int gridCursorColumn(const QTableView* grid);
// Makes `row` current with `switching` set meanwhile, so the screen does not treat it as a move of the
// user's; -1 leaves no row current.
void setGridCurrentQuietly(QTableView* grid, const RecordTableModel* model, int row, bool& switching);
// The grid follows the cursor (its row made current and scrolled to), and the user's moves in the grid go
// through the cursor: when the record left cannot be written, the grid goes back to it.
void linkGridToCursor(QTableView* grid, RecordCursor* cursor);
// The navigator's four arrows move the cursor.
void linkNavigatorToCursor(RecordNavigator* navigator, RecordCursor* cursor);
