// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordCursor.h"

#include "Prompt.h"
#include "RecordTableModel.h"

#include <QCoreApplication>
#include <QScopedValueRollback>

void tellRecordError(const QString& what, const QString& error)
{
    tell(what + QStringLiteral("\n\n") + error, PromptIcon::Critical);
}

RecordCursor::RecordCursor(RecordTableModel* model, QObject* parent)
    : QObject(parent)
    , m_model(model)
{
    connect(m_model, &RecordTableModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                onDataChanged(topLeft.row(), bottomRight.row());
            });
    connect(m_model, &RecordTableModel::recordAdded, this, &RecordCursor::onRecordAdded);
    connect(m_model, &RecordTableModel::writeFailed, this,
            [](const QString& error) { tellRecordError(QCoreApplication::translate("RecordCursor", "The change could not be saved."), error); });
}

int RecordCursor::row() const
{
    return m_id < 0 ? -1 : m_model->rowOfId(m_id);
}

int RecordCursor::viewRow() const
{
    const int r = row();
    if (r >= 0 || !m_newLine)
        return r;
    const int blank = m_model->recordCount();
    return m_model->isBlankLine(blank) ? blank : -1;
}

bool RecordCursor::onNewRecordLine() const
{
    return m_id < 0 && (m_newLine || m_noRecordIsNewLine);
}

QVariant RecordCursor::value(int column) const
{
    const int r = row();
    if (r >= 0)
        return m_model->value(r, column);
    return onNewRecordLine() ? m_model->newRecordValue(column) : QVariant();
}

void RecordCursor::setCurrent(int row, bool showValues)
{
    m_startedInEmptySet = false;
    m_newLine = row >= 0 && m_model->isBlankLine(row);
    m_id = row >= 0 && !m_newLine ? m_model->idAt(row) : -1;
    m_model->setMarkedRow(this->row());
    emit currentChanged(viewRow());
    if (showValues)
        emit valuesChanged();
}

bool RecordCursor::moveTo(int row)
{
    // The set moving under the cursor's own change is not a move of the user's.
    if (m_busy)
        return true;
    const bool newLine = row >= 0 && m_model->isBlankLine(row);
    const qint64 id = row >= 0 && !newLine ? m_model->idAt(row) : -1;
    // Within the record, or between no record and the new line: nothing to write, nothing to show anew.
    if (id == m_id)
        return true;
    if (!savePending())
        return false;
    // Writing may have added the new line's record: the target is found again by its ID.
    setCurrent(id >= 0 ? m_model->rowOfId(id) : newLine ? m_model->recordCount() : -1);
    return true;
}

bool RecordCursor::moveToRecord(int row)
{
    if (row < 0 || row >= m_model->recordCount())
        return false;
    return moveTo(row);
}

bool RecordCursor::moveFirst()
{
    return moveToRecord(0);
}

bool RecordCursor::movePrevious()
{
    return moveToRecord(qMax(0, row() - 1));
}

bool RecordCursor::moveNext()
{
    return moveToRecord(qMin(m_model->recordCount() - 1, row() + 1));
}

bool RecordCursor::moveLast()
{
    return moveToRecord(m_model->recordCount() - 1);
}

bool RecordCursor::showRecordId(qint64 id)
{
    const int r = id < 0 ? -1 : m_model->rowOfId(id);
    if (r < 0)
        return false;
    moveTo(r);
    return m_id == id;
}

bool RecordCursor::savePending(QString* failure)
{
    if (!m_active || !m_edits)
        return true;
    const int r = row();
    const bool newLine = r < 0 && onNewRecordLine();
    if (r < 0 && !newLine)
        return true;
    const QHash<int, QVariant> changes = m_edits([this, r, newLine](int column) {
        return newLine ? m_model->newRecordValue(column) : m_model->value(r, column);
    });
    if (changes.isEmpty())
        return true;
    QString error;
    bool ok;
    if (newLine) {
        // Typing on the new-record line that did not add its record yet (a text set from outside) adds it now.
        ok = addFromNewLine(changes, &error);
    } else {
        QScopedValueRollback busy(m_busy, true);
        ok = m_model->writeValues(r, changes, &error);
    }
    if (!ok) {
        if (failure)
            *failure = error;
        else
            tellRecordError(
                QCoreApplication::translate("RecordCursor", "The changes to this record could not be saved; they are still in the fields."), error);
        return false;
    }
    // The fields now show what was stored.
    emit valuesChanged();
    return true;
}

bool RecordCursor::addFromNewLine(const QHash<int, QVariant>& values, QString* error)
{
    int r;
    {
        QScopedValueRollback busy(m_busy, true);
        r = m_model->appendRecord(values, error);
    }
    if (r < 0)
        return false;
    // The fields keep what they hold: it is what the record was given, or what is being typed.
    setCurrent(r, false);
    return true;
}

bool RecordCursor::addRecord(const QHash<int, QVariant>& values)
{
    // Typing into a field of an empty set already added the record New would add: New keeps it.
    const bool typedFirst = m_startedInEmptySet && values.isEmpty();
    if (!savePending())
        return false;
    if (typedFirst && m_id >= 0) {
        m_startedInEmptySet = false;
        return true;
    }
    QString error;
    if (!addFromNewLine(values, &error)) {
        tellRecordError(QCoreApplication::translate("RecordCursor", "A new record could not be added."), error);
        return false;
    }
    emit valuesChanged();
    return true;
}

void RecordCursor::editStarted()
{
    if (!m_active || m_busy || !onNewRecordLine())
        return;
    const bool emptySet = m_model->recordCount() == 0;
    QString error;
    if (!addFromNewLine({}, &error))
        tellRecordError(QCoreApplication::translate("RecordCursor", "A new record could not be added."), error);
    else
        m_startedInEmptySet = emptySet;
}

bool RecordCursor::deleteCurrent()
{
    const int count = m_model->recordCount();
    const PromptAnswer answer = ask(QCoreApplication::translate("RecordCursor", "Do you want to Delete this Record ?"), PromptButtons::YesNo,
                                    PromptIcon::Critical, QStringLiteral("Question?"), PromptAnswer::No);
    const int r = row();
    if (count == 0 || answer != PromptAnswer::Yes || r < 0)
        return false;
    const qint64 deletedId = m_id;
    QString error;
    bool ok;
    {
        QScopedValueRollback busy(m_busy, true);
        m_id = -1; // what was typed into the deleted record goes with it
        ok = m_model->removeRecord(r, &error);
    }
    if (!ok) {
        m_id = deletedId;
        tellRecordError(QCoreApplication::translate("RecordCursor", "The record could not be deleted."), error);
        return false;
    }
    const int n = m_model->recordCount();
    setCurrent(n == 0 ? -1 : qMin(r, n - 1));
    return true;
}

bool RecordCursor::requery(Start from)
{
    if (!savePending())
        return false;
    QString error;
    bool ok;
    {
        QScopedValueRollback busy(m_busy, true);
        ok = m_model->requery(&error);
    }
    if (!ok)
        tellRecordError(QCoreApplication::translate("RecordCursor", "The records could not be read."), error);
    start(from);
    return ok;
}

void RecordCursor::start(Start from)
{
    const int n = m_model->recordCount();
    setCurrent(n == 0 ? -1 : from == Start::First ? 0 : n - 1);
}

void RecordCursor::onDataChanged(int top, int bottom)
{
    const int r = row();
    if (m_busy || r < top || r > bottom)
        return;
    // A cell edited in the grid shows in the edit fields (their own edits were written before it began).
    emit valuesChanged();
}

void RecordCursor::onRecordAdded(int row)
{
    // A record typed into the grid's new line becomes the current one.
    if (!m_busy)
        setCurrent(row);
}
