// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one design of the category record screens: a grid of the table's records under edit fields bound
// to the current record, a navigator, New, Update and Delete (and Import where the screen seeds the
// services directory). Pending edits are written whenever the current record changes, on Update and when
// the screen closes.

#include "ScreenDefinitions.h"

#include <QList>
#include <QWidget>

class AttachmentStrip;
class DateField;
class FieldBinding;
class FieldLineEdit;
class FieldTextEdit;
class QComboBox;
class QFrame;
class QLabel;
class QModelIndex;
class QTableView;
class QToolButton;
class RecordCursor;
class RecordNavigator;
class RecordSetModel;

class CategoryScreen : public QWidget {
    Q_OBJECT

public:
    // Makes record `id` current through the screen's own navigation (pending edits saved as usual);
    // false when the screen does not hold it.
    Q_INVOKABLE bool showRecordId(qint64 id);
    explicit CategoryScreen(const ScreenDefinition& definition, QWidget* parent = nullptr);
    ~CategoryScreen() override;

    // Form_Load: opens the records database at DataPath and runs the query. False, after telling the
    // user why, when the database cannot be read.
    bool load();

    const ScreenDefinition& definition() const { return m_def; }
    RecordSetModel* model() const { return m_model; }
    QTableView* grid() const { return m_grid; }
    AttachmentStrip* attachments() const { return m_attachments; }
    int currentRow() const;

    void loadRecords(); // re-runs the query; first or last record current
    void showRecordState(); // enables the fields and buttons by the record count
    void addNewRecord(); // New
    bool updateRecord(); // Update
    void deleteRecord(); // Delete
    void importServices(); // Import
    void moveFirst();
    void movePrevious();
    void moveNext();
    void moveLast();
    void sizeColumns();
    void fillList(); // Quick Reference: the service drop-down's list

    // Writes the edit fields into the current record. False when it could not (the user is told, or
    // `failure` receives the reason).
    bool savePending(QString* failure = nullptr);

signals:
    void screenClosed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct BoundField {
        const FieldDefinition* def = nullptr;
        int column = -1;
        QLabel* label = nullptr;
        QWidget* editor = nullptr;
        FieldLineEdit* line = nullptr;
        FieldTextEdit* multi = nullptr;
        DateField* date = nullptr;
        QComboBox* combo = nullptr;
    };

    void buildFields();
    void buildGrid();
    void buildButtons();
    void layoutScreen();
    int layoutFields(int width); // returns the bottom of the grid's anchor row
    void setFieldBackground(BoundField& f, const QColor& colour);
    void showFields();
    void onFieldEdited();

    ScreenDefinition m_def;
    RecordSetModel* m_model = nullptr;
    RecordCursor* m_cursor = nullptr;
    FieldBinding* m_binding = nullptr;
    QWidget* m_fieldsPanel = nullptr;
    QList<BoundField> m_fields;
    QTableView* m_grid = nullptr;
    AttachmentStrip* m_attachments = nullptr;
    RecordNavigator* m_nav = nullptr;
    QToolButton* m_cmdNew = nullptr;
    QToolButton* m_cmdUpdate = nullptr;
    QToolButton* m_cmdDelete = nullptr;
    QToolButton* m_cmdImport = nullptr;
    QFrame* m_panInfo = nullptr;
    QLabel* m_image2 = nullptr;
    QLabel* m_lblInfo = nullptr;
    bool m_loadingFields = false;
    bool m_loaded = false;
    bool m_closed = false;
};
