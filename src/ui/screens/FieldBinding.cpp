// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldBinding.h"

#include "DateText.h"
#include "FieldEditors.h"
#include "FilteredRecordSet.h"
#include "Prompt.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

namespace {


// Kinds whose stored text is checked against the field's limit in changes. Check and IsoDate
// values are never measured.
bool holdsText(BoundKind kind)
{
    return kind == BoundKind::Line || kind == BoundKind::Multi || kind == BoundKind::Combo
        || kind == BoundKind::Date;
}

} // namespace

FieldBinding::FieldBinding(QObject* parent)
    : QObject(parent)
{
}

// Records the binding and connects the editor's change signals to `edited`. The lambda stays
// silent while m_showing is set, which matters for QPlainTextEdit::textChanged because it also
// fires when text is set from code. Editors of any other widget type are bound without a signal.
// The returned index is the binding's position in m_fields.
int FieldBinding::bind(const QString& field, BoundKind kind, QWidget* editor, const QString& name)
{
    Field f;
    f.field = field;
    f.kind = kind;
    f.editor = editor;
    f.name = name;
    auto edited = [this] {
        if (!m_showing)
            emit this->edited();
    };
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->lineEdit())
            connect(combo->lineEdit(), &QLineEdit::textEdited, this, edited);
        // A combo without a line edit reports only choices from its list.
        connect(combo, &QComboBox::activated, this, edited);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        connect(line, &QLineEdit::textEdited, this, edited);
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(editor)) {
        connect(multi, &QPlainTextEdit::textChanged, this, edited);
    } else if (auto* check = qobject_cast<QCheckBox*>(editor)) {
        connect(check, &QCheckBox::clicked, this, edited);
    }
    m_fields << f;
    return int(m_fields.size() - 1);
}

void FieldBinding::attach(const std::function<int(const QString&)>& columnOf, const std::function<int(int)>& sizeOf,
                          const QString& displayPattern, const QString& editPattern)
{
    for (Field& f : m_fields) {
        f.column = columnOf(f.field);
        auto* combo = qobject_cast<QComboBox*>(f.editor);
        auto* line = qobject_cast<FieldLineEdit*>(combo ? combo->lineEdit() : f.editor);
        auto* multi = qobject_cast<FieldTextEdit*>(f.editor);
        // Example: an editor limit of 50 and a column size of 30 gives 30. A column size of 0
        // keeps 50. An editor with no limit and a size of 40 gives 40.
        int limit = line ? line->limit() : multi ? multi->limit() : 0;
        const int size = f.column >= 0 ? sizeOf(f.column) : 0;
        if (size > 0 && (limit <= 0 || size < limit))
            limit = size;
        f.limit = qMax(0, limit);
        // A line edit left without any limit is set to 32767.
        if (line)
            line->setLimit(limit > 0 ? limit : 32767);
        if (multi && limit > 0)
            multi->setLimit(limit);
        if (auto* date = qobject_cast<DateField*>(f.editor))
            date->setPatterns(displayPattern, editPattern);
        // A field the record lacks keeps column -1. changes skips it, and show clears it.
        if (f.column < 0)
            f.editor->setEnabled(false);
    }
}

void FieldBinding::setEditorValue(Field& f, const QVariant& value)
{
    // A null value shows as empty text in every kind.
    const QString text = value.isNull() ? QString() : value.toString();
    switch (f.kind) {
    case BoundKind::Line:
        if (auto* line = qobject_cast<FieldLineEdit*>(f.editor))
            line->setStoredText(text);
        else
            static_cast<QLineEdit*>(f.editor)->setText(text);
        break;
    case BoundKind::Multi:
        static_cast<FieldTextEdit*>(f.editor)->setStoredText(text);
        break;
    case BoundKind::Combo: {
        auto* combo = static_cast<QComboBox*>(f.editor);
        if (auto* line = qobject_cast<FieldLineEdit*>(combo->lineEdit()))
            line->setStoredText(text);
        else
            combo->setEditText(text);
        break;
    }
    case BoundKind::Check:
        // Checked when the value is a nonzero number or its text reads as true to SettingTrue.
        static_cast<QCheckBox*>(f.editor)->setChecked(value.toLongLong() != 0 || SettingTrue(text, false));
        break;
    case BoundKind::Date:
        static_cast<DateField*>(f.editor)->setStoredText(text);
        break;
    case BoundKind::IsoDate: {
        auto* date = static_cast<DateField*>(f.editor);
        // The stored ISO date is converted to the editor's display pattern before it is shown.
        date->setStoredText(isoDateShown(text, date->displayPattern()));
        break;
    }
    }
}

void FieldBinding::show(const ValueOf& valueOf)
{
    // While values are filled in, no `edited` signal goes out.
    QScopedValueRollback guard(m_showing, true);
    for (Field& f : m_fields)
        setEditorValue(f, f.column >= 0 ? valueOf(f.column) : QVariant());
}

bool FieldBinding::editorValue(const Field& f, QVariant* value) const
{
    switch (f.kind) {
    case BoundKind::Line:
        *value = static_cast<QLineEdit*>(f.editor)->text();
        return true;
    case BoundKind::Multi:
        *value = static_cast<QPlainTextEdit*>(f.editor)->toPlainText();
        return true;
    case BoundKind::Combo:
        *value = static_cast<QComboBox*>(f.editor)->currentText();
        return true;
    case BoundKind::Check:
        *value = static_cast<QCheckBox*>(f.editor)->isChecked() ? 1 : 0;
        return true;
    case BoundKind::Date:
    case BoundKind::IsoDate: {
        auto* date = static_cast<DateField*>(f.editor);
        QString shown;
        // A date the field cannot read is the only case returning false. Too-long texts are caught
        // in changes, not here.
        if (!date->value(&shown))
            return false;
        if (f.kind == BoundKind::Date) {
            *value = shown;
        } else {
            // The shown text is parsed with the display pattern. Text that cannot be parsed
            // becomes a null value.
            const QDate d = DateText::parse(shown, date->displayPattern(), date->displayPattern());
            *value = d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant();
        }
        return true;
    }
    }
    return false;
}

void FieldBinding::refuse(Field& f, const QVariant& old)
{
    // Held under m_showing so putting the old value back does not count as an edit. A DateField
    // restores its own text through revert.
    QScopedValueRollback guard(m_showing, true);
    if (auto* date = qobject_cast<DateField*>(f.editor))
        date->revert();
    else
        setEditorValue(f, old);
}

QHash<int, QVariant> FieldBinding::changes(const ValueOf& valueOf)
{
    QHash<int, QVariant> out;
    for (Field& f : m_fields) {
        if (f.column < 0)
            continue;
        const QVariant old = valueOf(f.column);
        QVariant now;
        // An unreadable date is reported by the field's name and edit pattern, put back, and left
        // out of the result. The other fields still go on.
        if (!editorValue(f, &now)) {
            tellNotADate(static_cast<DateField*>(f.editor)->text(), f.name,
                         static_cast<DateField*>(f.editor)->editPattern());
            refuse(f, old);
            continue;
        }
        if (f.kind == BoundKind::Check) {
            // Checks compare truth only: a stored 5 and a checked box count as unchanged.
            if ((old.toLongLong() != 0) != (now.toInt() == 1))
                out.insert(f.column, now);
            continue;
        }
        const QString text = now.isNull() ? QString() : now.toString();
        // Null and empty text count as equal, so clearing an empty field stores nothing.
        if (text == (old.isNull() ? QString() : old.toString()))
            continue;
        // A text longer than the field is refused (an unchanged stored one is never cut).
        if (holdsText(f.kind) && f.limit > 0 && text.size() > f.limit) {
            tell(tr("%1 holds at most %2 characters, and \"%3\" has %4.\n\n%1 keeps its old value.")
                     .arg(f.name)
                     .arg(f.limit)
                     .arg(text)
                     .arg(text.size()),
                 PromptIcon::Exclamation);
            refuse(f, old);
            continue;
        }
        // An emptied IsoDate field is stored as null rather than as an empty string.
        out.insert(f.column, f.kind == BoundKind::IsoDate && text.isEmpty() ? QVariant() : QVariant(text));
    }
    return out;
}

const FieldBinding::Field* FieldBinding::fieldOf(const QWidget* editor) const
{
    // The first binding of that editor is returned, or null when it is not bound.
    for (const Field& f : m_fields)
        if (f.editor == editor)
            return &f;
    return nullptr;
}

bool saveBeforeClosing(const std::function<bool(QString* failure)>& save, const QString& couldNotSave)
{
    QString failure;
    if (save(&failure))
        return true;
    // No is the default answer, so closing anyway and losing the edits needs an explicit Yes.
    return ask(QCoreApplication::translate("FieldBinding", "%1\n\n%2\n\nClose the screen anyway and lose these changes?").arg(couldNotSave, failure),
               PromptButtons::YesNo, PromptIcon::Exclamation, QString(), PromptAnswer::No)
        == PromptAnswer::Yes;
}

bool acceptScreenClose(QCloseEvent* event, bool loaded, bool& closed,
                       const std::function<bool(QString* failure)>& save, const QString& couldNotSave)
{
    // A screen never loaded, or already closed once, closes without saving or asking.
    if (loaded && !closed && !saveBeforeClosing(save, couldNotSave)) {
        event->ignore();
        return false;
    }
    // Marked closed, so a later close event does not save or ask again.
    closed = true;
    event->accept();
    return true;
}
