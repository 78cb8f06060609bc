// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldEditors.h"

#include "DatePatterns.h"
#include "Look.h"
#include "Prompt.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeData>

// Only reports the problem; each caller refuses the insert itself. The message states the length
// the text would have after the insert, and the field's limit.
void tellTextTooLong(int length, int limit)
{
    tell(QCoreApplication::translate("FieldEditors", "The text is %1 characters long, but this field holds at most %2 characters.\n\n"
                        "Nothing was inserted. Shorten the text and insert it again.")
             .arg(length)
             .arg(limit),
         PromptIcon::Exclamation);
}

// ---------------------------------------------------------------------------------------------------------

FieldLineEdit::FieldLineEdit(int limit, QWidget* parent)
    : QLineEdit(parent)
    , m_limit(limit)
{
    // QLineEdit stops typing at maxLength and cuts any longer text it is given. setLimit and
    // setStoredText raise this value when a longer text has to stay whole.
    setMaxLength(limit);
}

void FieldLineEdit::setLimit(int limit)
{
    m_limit = limit;
    // The maximum never drops below the current text length, so lowering the limit under a longer
    // text keeps the text as it is. For example, limit 10 with 14 characters shown gives a maximum
    // of 14.
    setMaxLength(qMax(limit, int(text().size())));
}

void FieldLineEdit::setStoredText(const QString& text)
{
    // The maximum is widened before setText. With a maximum of 10, setText of a 14-character value
    // would be cut to 10 characters.
    setMaxLength(qMax(m_limit, int(text.size())));
    setText(text);
}

bool FieldLineEdit::fits(const QString& inserted)
{
    QString one = inserted;
    // This is the length after the insert replaces the selection. For example, 8 characters with 3
    // selected and 5 pasted gives 8 - 3 + 5 = 10.
    const int length = int(text().size() - selectedText().size() + one.size());
    // The ceiling is the limit or the current length, whichever is larger. A field already over
    // its limit still takes an insert that does not make it longer: limit 10, text 14, 4 selected
    // and 4 pasted gives 14, which is accepted.
    if (length <= qMax(m_limit, int(text().size())))
        return true;
    tellTextTooLong(length, m_limit);
    return false;
}

void FieldLineEdit::guardedPaste()
{
    // A read-only field ignores the paste without any message.
    if (isReadOnly())
        return;
    // paste() on its own would cut the text to maxLength without a word. Checking first turns that
    // into a refusal with a message.
    if (fits(QApplication::clipboard()->text()))
        paste();
}

void FieldLineEdit::keyPressEvent(QKeyEvent* event)
{
    // Both the platform's paste sequence and Shift+Insert are routed through the check. Accepting
    // the event keeps QLineEdit from pasting a second time.
    if (event == QKeySequence::Paste || (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ShiftModifier)) {
        guardedPaste();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void FieldLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    // popup() does not block, so the menu deletes itself once it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's paste action is found by its object name. When no action has that name, the menu
    // is shown unchanged.
    if (QAction* pasteAction = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        // Every receiver of triggered is dropped, so the guarded paste is the only thing the
        // action does.
        disconnect(pasteAction, &QAction::triggered, nullptr, nullptr);
        connect(pasteAction, &QAction::triggered, this, &FieldLineEdit::guardedPaste);
    }
    menu->popup(event->globalPos());
}

void FieldLineEdit::dropEvent(QDropEvent* event)
{
    // Only drops that carry text are measured. Ignoring the event refuses the drop, so nothing is
    // inserted.
    if (event->mimeData()->hasText() && !fits(event->mimeData()->text())) {
        event->ignore();
        return;
    }
    QLineEdit::dropEvent(event);
}

void FieldLineEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the selection on X11; it must not cut the text quietly either.
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        const QString selection = QApplication::clipboard()->text(QClipboard::Selection);
        // An empty selection is left to the base class, which has nothing to paste.
        if (!selection.isEmpty() && !fits(selection)) {
            event->accept();
            return;
        }
    }
    QLineEdit::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------------------------------------------------

FieldTextEdit::FieldTextEdit(int limit, QWidget* parent)
    : QPlainTextEdit(parent)
    , m_limit(limit)
{
    // Tab moves the focus instead of inserting a tab character, so Tab never counts against the
    // limit.
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void FieldTextEdit::setStoredText(const QString& text)
{
    // setPlainText does not pass through keyPressEvent or insertFromMimeData. A stored text longer
    // than the limit is therefore shown whole.
    setPlainText(text);
}

int FieldTextEdit::lengthAfterInserting(int inserted) const
{
    // This is the current length minus the selected characters plus the inserted count. Used by
    // typing, input-method and paste checks alike.
    return int(toPlainText().size() - textCursor().selectedText().size() + inserted);
}

void FieldTextEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        QPlainTextEdit::keyPressEvent(event); // goes through insertFromMimeData
        return;
    }
    const QString typed = event->text();
    // A key inserts when its text starts with a printable character, or when it is Return or
    // Enter, which add a line break. Deleting and moving keys always pass.
    const bool inserts = (!typed.isEmpty() && typed.at(0).isPrint()) || event->key() == Qt::Key_Return
        || event->key() == Qt::Key_Enter;
    const int current = int(toPlainText().size());
    // An insert with no text counts as one character. For example, limit 100, 100 characters,
    // nothing selected and "a" typed gives 101 > 100, so the key is swallowed with a beep.
    if (inserts && lengthAfterInserting(typed.isEmpty() ? 1 : int(typed.size())) > qMax(m_limit, current)) {
        QApplication::beep();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void FieldTextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const int current = int(toPlainText().size());
    // A commit string from an input method is checked the same way. An event with no commit string
    // always passes.
    if (!event->commitString().isEmpty()
        && lengthAfterInserting(int(event->commitString().size())) > qMax(m_limit, current)) {
        QApplication::beep();
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void FieldTextEdit::insertFromMimeData(const QMimeData* source)
{
    // Data without text goes to the base class unchecked.
    if (source && source->hasText()) {
        const int current = int(toPlainText().size());
        const int length = lengthAfterInserting(int(source->text().size()));
        if (length > qMax(m_limit, current)) {
            tellTextTooLong(length, m_limit);
            return;
        }
    }
    QPlainTextEdit::insertFromMimeData(source);
}

QColor disabledFieldBackground()
{
    // Read by setFieldBackground as the Base colour of a disabled field.
    return QColor(0xE0, 0xE0, 0xE0);
}

void setFieldBackground(QWidget* field, const QColor& colour)
{
    Look::setFieldBackground(field, colour);
    // The palette is read after Look::setFieldBackground has run, so its colours stay. Only the
    // Disabled background and text are changed.
    QPalette pal = field->palette();
    pal.setColor(QPalette::Disabled, QPalette::Base, disabledFieldBackground());
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    field->setPalette(pal);
}

void tellNotADate(const QString& text, const QString& fieldName, const QString& editPattern)
{
    // %2 appears twice in the message, so the field name is shown in both places.
    tell(QCoreApplication::translate("FieldEditors", "\"%1\" in %2 is not a date. Type the date as %3.\n\n%2 keeps its old value.")
             .arg(text, fieldName, editPattern),
         PromptIcon::Exclamation);
}

DateField::DateField(QWidget* parent)
    : QLineEdit(parent)
{
    setMaxLength(40);
    // textEdited fires only for the user's edits, not for setText. The masked text set in
    // supplySeparators therefore does not trigger the mask again.
    connect(this, &QLineEdit::textEdited, this, &DateField::supplySeparators);
}

void DateField::supplySeparators(const QString& typed)
{
    const QString masked = DateText::maskDigits(typed, m_edit);
    // When masking changes nothing, the text and the cursor are left alone.
    if (masked == typed)
        return;
    // The cursor keeps its place among the digits.
    const bool atEnd = cursorPosition() >= typed.size();
    // The cursor is placed by counting digits rather than characters. For example, typed
    // "31122029" with the cursor after "311", masked to "31/12/2029": 3 digits lie before the
    // cursor. The loop below then stops at position 4, after "31/1".
    int digitsBefore = 0;
    for (int i = 0; i < cursorPosition() && i < typed.size(); ++i)
        digitsBefore += typed.at(i).isDigit() ? 1 : 0;
    // setText moves the cursor to the end, so the cursor position is set again afterwards.
    setText(masked);
    int pos = 0;
    for (int seen = 0; pos < masked.size() && seen < digitsBefore; ++pos)
        seen += masked.at(pos).isDigit() ? 1 : 0;
    setCursorPosition(atEnd ? int(masked.size()) : pos);
}

void DateField::setPatterns(const QString& displayPattern, const QString& editPattern)
{
    // isEdited compares the text with m_shown, so it is read before anything is shown again.
    const bool edited = isEdited();
    m_display = displayPattern;
    m_edit = editPattern;
    setPlaceholderText(hasFocus() ? m_edit : QString());
    // An unedited field is shown again in the new patterns; typed text is kept.
    if (!edited)
        showStored(hasFocus());
}

void DateField::setStoredText(const QString& text)
{
    m_stored = text;
    showStored(hasFocus());
}

void DateField::revert()
{
    showStored(hasFocus());
}

void DateField::showStored(bool editing)
{
    QString shown = m_stored;
    if (editing) {
        // The stored text is parsed with the display pattern and shown in the edit pattern. A
        // stored text that does not parse is shown as it is.
        const QDate d = DateText::parse(m_stored, m_display, m_display);
        if (d.isValid())
            shown = DateText::format(d, m_edit);
    }
    // The shown text is remembered, so isEdited stays false until the user changes the field.
    m_shown = shown;
    setText(shown);
}

bool DateField::value(QString* stored) const
{
    // An unchanged field gives back the stored text as it is, even one that is not a date.
    if (!isEdited()) {
        *stored = m_stored;
        return true;
    }
    // A field holding only spaces counts as empty and clears the stored value.
    if (text().trimmed().isEmpty()) {
        stored->clear();
        return true;
    }
    const QDate d = DateText::parse(text(), m_edit, m_display);
    // On false, *stored is left untouched.
    if (!d.isValid())
        return false;
    *stored = DateText::format(d, m_display);
    return true;
}

void DateField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    setPlaceholderText(m_edit);
    // Text the user has typed stays in the field; only an unedited field switches to the edit
    // pattern.
    if (!isEdited())
        showStored(true);
}

void DateField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    setPlaceholderText(QString());
    if (!isEdited()) {
        showStored(false);
        return;
    }
    // Show a typed date in the display pattern at once; a text that is no date stays as typed until saved.
    QString shown;
    // m_shown is not updated here, so the field still counts as edited.
    if (value(&shown) && !shown.isEmpty())
        setText(shown);
}

QFont screenFont(double points, bool bold)
{
    QFont f;
    // The families are tried in this order.
    f.setFamilies({ QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans") });
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}
