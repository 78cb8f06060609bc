// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bound grid of the Addresses and Dates by Month screens: a record set over one table with the
// screen's filter (a fixed WHERE with bound values) and order, a grid with record selectors, cells edited
// in place, a new-record line at the foot and the Delete key; edit fields bound to the current record,
// saved whenever the current record changes, on Update and when the screen closes.

#include "FieldBinding.h"
#include "FieldEditors.h"
#include "FilteredRecordSet.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QWidget>
#include <memory>

class DateField;
class DbConnection;
class QFrame;
class FieldLineEdit;
class FieldTextEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QModelIndex;
class QTableView;
class AttachmentStrip;
class RecordCursor;
class RecordNavigator;

// The base of the two screens: the record set, the grid, the navigator and the bound edit fields.
class GridScreen : public QWidget {
    Q_OBJECT

public:
    explicit GridScreen(QWidget* parent = nullptr);
    ~GridScreen() override;

    FilteredRecordSet* model() const { return m_model; }
    QTableView* grid() const { return m_grid; }
    RecordNavigator* navigator() const { return m_nav; }
    RecordCursor* cursor() const { return m_cursor; }
    int currentRow() const;
    qint64 currentId() const;
    void moveTo(int row);
    // Makes record `id` current through the screen's own navigation (pending edits saved as usual);
    // false when the screen does not hold it.
    Q_INVOKABLE virtual bool showRecordId(qint64 id);
    void moveFirst();
    void movePrevious();
    void moveNext();
    void moveLast();

    // Writes the edit fields into the current record; false (the user told) when it could not.
    bool savePending(QString* failure = nullptr);
    // Re-runs the query after the pending edits; the first record becomes current.
    void requery();
    // Deletes the current grid row after the question of the record screens.
    void deleteGridRow();
    // Adds a record with the new line's defaults (and `values`) at the end of the set and makes it current.
    bool addRecord(const QHash<int, QVariant>& values = {});

    virtual void showRecordState() = 0;
    AttachmentStrip* attachments() const { return m_attachments; }

signals:
    void screenClosed();

protected:
    // Binds an editor to a field; `label` (its buddy) names it. Returns the index in the binding.
    int bind(const QString& field, BoundKind kind, QWidget* editor, QLabel* label = nullptr);
    // The fields' limits from the table, after setQuery.
    void attachFields();
    void showFields();
    // The records are read: pending edits are written from now on, and an edit on the new line adds a record.
    void setLoaded();
    void buildGrid(const QString& gridName, const QColor& emptyArea);
    bool openModel(const QString& caption);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The grid column edited with a date control (txtDate1): shown in DateDisplayFormat, stored as ISO.
    void setGridDateColumn(int column);
    // The widgets that turn yellow while they have the focus and white after.
    void addHighlight(QWidget* w);
    // The sunken info panel at the foot: the info picture (a click opens the Info notes) and `text`.
    void buildInfoPanel(const QString& text, int pictureSide);
    // Grid columns of these fields (upper case) are hidden whenever the records are read anew.
    void hideFieldsInGrid(const QStringList& fields);
    // The Attachments strip of the records of `table`, following the current record (placed by the screen).
    void buildAttachments(const QString& table);
    // Sets the grid's column widths; run after the records are read anew.
    virtual void sizeColumns() { }

    FilteredRecordSet* m_model = nullptr;
    RecordCursor* m_cursor = nullptr;
    QTableView* m_grid = nullptr;
    RecordNavigator* m_nav = nullptr;
    FieldBinding* m_binding = nullptr;
    AttachmentStrip* m_attachments = nullptr;
    QString m_attachmentTable;
    QList<QWidget*> m_highlighted;
    bool m_loadingFields = false;
    bool m_loaded = false;
    bool m_closed = false;
    QFrame* panInfo = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* lblInfo = nullptr;

};
