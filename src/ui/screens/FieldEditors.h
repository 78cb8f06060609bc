// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Edit controls that keep a text inside its field's size without losing anything quietly: typing stops
// at the size, and a paste or drop that would not fit is refused with a message saying so.

#include "DateText.h"

#include <QColor>
#include <QFont>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>

// Tells the user that `length` characters do not fit a field of `limit`; nothing was inserted.
void tellTextTooLong(int length, int limit);

// One line of text of at most limit() characters.
class FieldLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit FieldLineEdit(int limit, QWidget* parent = nullptr);
    int limit() const { return m_limit; }
    void setLimit(int limit);
    // Shows a stored value; a stored text longer than the limit is shown whole, never cut.
    void setStoredText(const QString& text);
    // Pastes the clipboard unless the result would pass the limit.
    void guardedPaste();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool fits(const QString& inserted);
    int m_limit;
};

// Several lines of text (wrapped, scrolled vertically) of at most limit() characters.
class FieldTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit FieldTextEdit(int limit, QWidget* parent = nullptr);
    int limit() const { return m_limit; }
    void setLimit(int limit) { m_limit = limit; }
    void setStoredText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int lengthAfterInserting(int inserted) const;
    int m_limit;
};


// A date kept as text: shows the stored text in the display pattern and, while it has the focus, in
// the edit pattern. Typing is masked by the edit pattern: its separators are supplied as the digits come
// ("31122029" becomes "31/12/2029" with "dd/mm/yyyy").
class DateField : public QLineEdit {
    Q_OBJECT

public:
    explicit DateField(QWidget* parent = nullptr);
    void setPatterns(const QString& displayPattern, const QString& editPattern);
    QString displayPattern() const { return m_display; }
    QString editPattern() const { return m_edit; }

    void setStoredText(const QString& text);
    QString storedText() const { return m_stored; }
    // The text to store for what is shown: the stored text when the user changed nothing, "" for an
    // empty field, else the typed date in the display pattern. False when the typed text is not a date.
    bool value(QString* stored) const;
    // Back to the stored text.
    void revert();
    // True when the text shown is no longer the stored one (typed, or set from outside).
    bool isEdited() const { return text() != m_shown; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showStored(bool editing);
    void supplySeparators(const QString& typed);
    QString m_display;
    QString m_edit;
    QString m_stored;
    QString m_shown; // the text last shown for the stored value
};

// Gives an edit field its background colour while it is enabled; a disabled field is greyed (a grey
// background and grey text), so that it never looks as if it took typing.
void setFieldBackground(QWidget* field, const QColor& colour);
QColor disabledFieldBackground();

// Tells the user that the text of the date field `fieldName` is not a date and keeps its old value.
// The record screens' Verdana (DejaVu Sans where Verdana is missing).
QFont screenFont(double points, bool bold);

void tellNotADate(const QString& text, const QString& fieldName, const QString& editPattern);
