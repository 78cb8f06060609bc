// SPDX-License-Identifier: GPL-3.0-or-later
#include "CellDelegates.h"

#include "FieldEditors.h"
#include "FilteredRecordSet.h"
#include "Globals.h"
#include "RecordSetModel.h"
#include "Units.h"

#include <QCoreApplication>

namespace {

// The date a date cell's editor holds, as displayed; false (the user told, by the column's name) when
// it cannot be read.
bool editedDate(DateField* date, const QString& columnName, QString* shown)
{
    // On success, shown receives the displayed text. Otherwise the user is told the text typed,
    // the column's name and the expected pattern.
    if (date->value(shown))
        return true;
    tellNotADate(date->text(), columnName, date->editPattern());
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// CategoryCellDelegate

CategoryCellDelegate::CategoryCellDelegate(const ScreenDefinition& definition, RecordSetModel* model,
                                           std::function<bool()> savePending, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_def(definition)
    , m_model(model)
    , m_savePending(std::move(savePending))
{
}

// Finds the definition by the column's field name; returns null when the screen defines no such
// field.
const FieldDefinition* CategoryCellDelegate::fieldOf(const QModelIndex& index) const
{
    return m_def.fieldDefinition(m_model->fieldName(index.column()));
}

QWidget* CategoryCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex& index) const
{
    // Pending field edits are saved before any cell opens; if that fails, no editor is created and
    // the cell stays unedited.
    if (!m_savePending())
        return nullptr;
    const FieldDefinition* def = fieldOf(index);
    if (def && def->kind == FieldKind::Date) {
        auto* date = new DateField(parent);
        date->setObjectName(QStringLiteral("txtDate"));
        date->setPatterns(Ostrel::DateDisplayFormat, Ostrel::ShortDateFormat);
        return date;
    }
    // The limit is the smaller of the table's size and the definition's maxLength, or whichever
    // one is positive. Size 50 and maxLength 30 give 30; size 0 and maxLength 30 give 30; neither
    // gives 32767.
    int limit = m_model->fieldSize(index.column());
    if (def && def->maxLength > 0)
        limit = limit > 0 ? qMin(limit, def->maxLength) : def->maxLength;
    return new FieldLineEdit(limit > 0 ? limit : 32767, parent);
}

void CategoryCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // The stored text goes into either kind of editor unchanged.
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* date = qobject_cast<DateField*>(editor))
        date->setStoredText(text);
    else if (auto* line = qobject_cast<FieldLineEdit*>(editor))
        line->setStoredText(text);
}

void CategoryCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* date = qobject_cast<DateField*>(editor)) {
        const FieldDefinition* def = fieldOf(index);
        QString stored;
        // The message names the column by its translated label when the field is defined, and
        // otherwise by its field name.
        if (!editedDate(date, def ? screenText(def->label) : m_model->fieldName(index.column()), &stored))
            return;
        const int size = m_model->fieldSize(index.column());
        // The displayed text must fit the table's field: 10 characters for a field of size 8 are
        // refused and nothing is written.
        if (size > 0 && stored.size() > size) {
            tellTextTooLong(int(stored.size()), size);
            return;
        }
        model->setData(index, stored);
    } else if (auto* line = qobject_cast<FieldLineEdit*>(editor)) {
        // The line's text is written even when it is unchanged.
        model->setData(index, line->text());
    }
}

// ---------------------------------------------------------------------------------------------------------
// GridCellDelegate

GridCellDelegate::GridCellDelegate(FilteredRecordSet* model, std::function<bool()> savePending, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
    , m_savePending(std::move(savePending))
{
}

QWidget* GridCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    if (!m_savePending())
        return nullptr;
    // Only the one date column gets a DateField. Every other column gets a line edit limited by
    // the table's field size alone.
    if (index.column() == m_dateColumn) {
        auto* date = new DateField(parent);
        date->setObjectName(m_dateEditorName);
        date->setAccessibleName(QCoreApplication::translate("CellDelegates", "Date"));
        date->setPatterns(Ostrel::DateDisplayFormat, Ostrel::ShortDateFormat);
        date->setAutoFillBackground(true);
        // Yellow while it has the focus, white after.
        setFieldBackground(date, colourFromLong(0x0000FFFF));
        return date;
    }
    const int limit = m_model->fieldSize(index.column());
    auto* line = new FieldLineEdit(limit > 0 ? limit : 32767, parent);
    line->setAccessibleName(m_model->headerData(index.column(), Qt::Horizontal).toString());
    return line;
}

void GridCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    // The stored ISO text is shown in the editor's display pattern.
    if (auto* date = qobject_cast<DateField*>(editor))
        date->setStoredText(isoDateShown(text, date->displayPattern()));
    else if (auto* line = qobject_cast<FieldLineEdit*>(editor))
        line->setStoredText(text);
}

void GridCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* date = qobject_cast<DateField*>(editor)) {
        QString shown;
        if (!editedDate(date, m_model->headerData(index.column(), Qt::Horizontal).toString(), &shown))
            return;
        // The displayed text is read back with the display pattern and stored as ISO; an empty or
        // unreadable date is stored as a null value.
        const QDate d = DateText::parse(shown, date->displayPattern(), date->displayPattern());
        const QString iso = d.isValid() ? d.toString(Qt::ISODate) : QString();
        // Only a value that differs from the stored one reaches setData.
        if (iso != index.data(Qt::EditRole).toString())
            model->setData(index, iso.isEmpty() ? QVariant() : QVariant(iso));
    } else if (auto* line = qobject_cast<FieldLineEdit*>(editor)) {
        if (line->text() != index.data(Qt::EditRole).toString())
            model->setData(index, line->text());
    }
}
