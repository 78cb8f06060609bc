// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The current record of a record screen over its record set: which record the edit fields show (kept by
// ID, so it survives rows moving), or the empty new-record line. Every change of it goes through here: the
// edits pending in the fields are written first, and a record whose edits cannot be written stays current
// with them. Moving, New, the first keystroke on the new line, Delete and reading the set anew all live
// here once; the screen's grid and fields follow the two signals.

#include <QHash>
#include <QObject>
#include <QVariant>
#include <functional>

class RecordTableModel;

class RecordCursor : public QObject {
    Q_OBJECT

public:
    using ValueOf = std::function<QVariant(int column)>;
    // What the edit fields hold that differs from the stored values `stored` gives (column -> value).
    using PendingEdits = std::function<QHash<int, QVariant>(const ValueOf& stored)>;
    enum class Start { First, Last };

    explicit RecordCursor(RecordTableModel* model, QObject* parent = nullptr);

    void setPendingEdits(PendingEdits edits) { m_edits = std::move(edits); }
    // Until the screen has loaded there is nothing to write and no edit adds a record.
    void setActive(bool active) { m_active = active; }
    bool isActive() const { return m_active; }
    // An edit made while no record is current counts as typed on the new-record line (the category
    // screens), not only one made while the grid stands on that line.
    void setNoRecordIsNewLine(bool on) { m_noRecordIsNewLine = on; }

    RecordTableModel* model() const { return m_model; }
    qint64 id() const { return m_id; }
    // The current record's row; -1 when none is current.
    int row() const;
    // The row the grid stands on: the record's, the new-record line's, or -1.
    int viewRow() const;
    bool onNewRecordLine() const;
    // A value of the current record; on the new-record line what a new record starts with; else null.
    QVariant value(int column) const;

    // Makes `row` current (a record, the new-record line, or -1 for none) after writing the pending
    // edits. False when they could not be written: the old record stays current.
    bool moveTo(int row);
    bool moveFirst();
    bool movePrevious();
    bool moveNext();
    bool moveLast();
    // Makes record `id` current the same way; false when the set does not hold it or the move was refused.
    bool showRecordId(qint64 id);

    // Writes the pending edits into the current record (on the new-record line they add it). False when
    // they could not be written: the reason goes to `failure`, or the user is told.
    bool savePending(QString* failure = nullptr);
    // New: after the pending edits, a record with the new line's values and `values` becomes current. When
    // typing into an empty set has just added the first record, New saves it and adds no second one.
    bool addRecord(const QHash<int, QVariant>& values = {});
    // The user began typing into the fields on the new-record line: the record is added at once (the fields
    // keep what is being typed; it is written with the record's next save).
    void editStarted();
    // Delete, after the question (No by default): the next record becomes current, the last past the end.
    bool deleteCurrent();
    // Reads the set anew after writing the pending edits; the first or the last record becomes current.
    bool requery(Start start = Start::First);
    // The set has just been read: its first or last record becomes current, nothing written.
    void start(Start start = Start::First);

signals:
    // The current record changed: the grid stands on `row` (viewRow()), the buttons follow the count.
    void currentChanged(int row);
    // The values to show changed (another record, its edits written, a cell edited in the grid).
    void valuesChanged();

private:
    // Makes `row` current without writing anything.
    void setCurrent(int row, bool showValues = true);
    bool moveToRecord(int row);
    bool addFromNewLine(const QHash<int, QVariant>& values, QString* error);
    void onDataChanged(int top, int bottom);
    void onRecordAdded(int row);

    RecordTableModel* m_model;
    PendingEdits m_edits;
    qint64 m_id = -1;
    bool m_newLine = false; // the grid stands on the new-record line
    bool m_noRecordIsNewLine = false;
    bool m_active = false;
    bool m_startedInEmptySet = false; // the current record was added by typing into an empty set
    bool m_busy = false; // the cursor itself is changing the set: the set's and the grid's signals wait
};

// Tells the user that `what` failed, with the engine's reason.
void tellRecordError(const QString& what, const QString& error);
