// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextFormatMenu.h"

#include "Prompt.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>
#include <QTextEdit>

// The menu has no parent and is never deleted. It is built on the first call only.
TextFormatMenu& TextFormatMenu::shared()
{
    // Lives as long as the program; never shown as a menu bar item.
    static TextFormatMenu* menu = new TextFormatMenu;
    return *menu;
}

// The object names given here are the ones item() and setEditing() look actions up by.
TextFormatMenu::TextFormatMenu()
{
    setTitle(tr("Format"));
    setObjectName(QStringLiteral("mnuFormat"));
    addItem(QStringLiteral("mnuClear"), tr("C&lear"), &TextFormatMenu::clearText);
    addItem(QStringLiteral("mnuCopy"), tr("Copy"), &TextFormatMenu::copy);
    addItem(QStringLiteral("mnuCut"), tr("Cut"), &TextFormatMenu::cut);
    addItem(QStringLiteral("mnuPaste"), tr("Paste"), &TextFormatMenu::paste);
    addItem(QStringLiteral("mnuUndo"), tr("&Undo"), &TextFormatMenu::undo);
    addSeparator();
    addItem(QStringLiteral("mnuFontGeneral"), tr("Font General"), &TextFormatMenu::fontGeneral);
    addItem(QStringLiteral("mnuFontColour"), tr("Font Colour"), &TextFormatMenu::fontColour);
    addItem(QStringLiteral("mnuFontBold"), tr("Font Bold"), &TextFormatMenu::fontBold);
    addItem(QStringLiteral("mnuFontNormal"), tr("Font Normal"), &TextFormatMenu::fontNormal);
    addSeparator();
    // Starts hidden. setEditing(false) shows it in place of the edit commands.
    QAction* wallpaper = new QAction(tr("Set as Wallpaper"), this);
    wallpaper->setObjectName(QStringLiteral("mnuWallpaper"));
    // The control is read when the item is chosen. The QPointer makes it null if the control was
    // destroyed after the popup.
    connect(wallpaper, &QAction::triggered, this, [this] { emit wallpaperRequested(m_target); });
    addAction(wallpaper);
    wallpaper->setVisible(false);

    // Default seams. A cancelled dialog is reported as nullopt.
    chooseFont = [](const QFont& initial, QWidget* parent) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, initial, parent, tr("Choose a font"));
        return ok ? std::optional<QFont>(font) : std::nullopt;
    };
    chooseColour = [](const QColor& initial, QWidget* parent) -> std::optional<QColor> {
        const QColor colour = QColorDialog::getColor(initial, parent);
        // QColorDialog returns an invalid colour when cancelled, which is turned into nullopt.
        return colour.isValid() ? std::optional<QColor>(colour) : std::nullopt;
    };
}

QAction* TextFormatMenu::addItem(const QString& name, const QString& caption, void (TextFormatMenu::*slot)())
{
    QAction* action = new QAction(caption, this);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, slot);
    addAction(action);
    return action;
}

// Returns null for a name that was never added. findChild searches all children by object name.
QAction* TextFormatMenu::item(const QString& name) const
{
    return findChild<QAction*>(name);
}

// The target is set before the popup, so a command chosen from it acts on `control`.
void TextFormatMenu::popupFor(QWidget* control, const QPoint& globalPos)
{
    setTarget(control);
    popup(globalPos);
}

void TextFormatMenu::setTarget(QWidget* control)
{
    m_target = control;
}

void TextFormatMenu::setEditing(bool on)
{
    for (const char* name : { "mnuClear", "mnuCopy", "mnuCut", "mnuPaste", "mnuUndo", "mnuFontGeneral", "mnuFontColour",
                              "mnuFontBold", "mnuFontNormal" })
        if (QAction* a = item(QString::fromLatin1(name)))
            a->setEnabled(on);
    if (QAction* a = item(QStringLiteral("mnuWallpaper")))
        a->setVisible(!on);
}

// Null when the target is not a QTextEdit or no longer exists. The font commands then do nothing.
QTextEdit* TextFormatMenu::richText() const
{
    return qobject_cast<QTextEdit*>(m_target.data());
}

namespace {

// Only the three edit kinds are handled. Any other widget yields an empty string.
QString selectedText(QWidget* control)
{
    if (auto* rich = qobject_cast<QTextEdit*>(control))
        return rich->textCursor().selection().toPlainText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        return plain->textCursor().selection().toPlainText();
    if (auto* line = qobject_cast<QLineEdit*>(control))
        return line->selectedText();
    return {};
}

// Inserting replaces the current selection, so an empty `text` just deletes it.
void replaceSelection(QWidget* control, const QString& text)
{
    if (auto* rich = qobject_cast<QTextEdit*>(control))
        rich->textCursor().insertText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->textCursor().insertText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(control))
        line->insert(text);
}

} // namespace

void TextFormatMenu::clearText()
{
    // Through the cursor rather than clear(), so that Undo can bring the text back.
    if (auto* rich = qobject_cast<QTextEdit*>(m_target.data())) {
        QTextCursor cursor(rich->document());
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_target.data())) {
        QTextCursor cursor(plain->document());
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
    } else if (auto* line = qobject_cast<QLineEdit*>(m_target.data())) {
        // Selecting all and deleting keeps the removal on the line edit's undo history.
        line->selectAll();
        line->del();
    }
}

void TextFormatMenu::copy()
{
    if (!m_target)
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard is cleared first, so Copy with nothing selected leaves it empty.
    clipboard->clear();
    const QString text = selectedText(m_target);
    if (!text.isEmpty())
        clipboard->setText(text);
}

void TextFormatMenu::cut()
{
    if (!m_target)
        return;
    copy();
    // Only a non-empty selection is removed, so Cut with no selection just empties the clipboard.
    if (!selectedText(m_target).isEmpty())
        replaceSelection(m_target, QString());
}

void TextFormatMenu::paste()
{
    if (!m_target)
        return;
    // Plain text is preferred. HTML-only content is reduced to plain text, so formatting is
    // dropped. Anything else, or no clipboard data, shows an error and pastes nothing.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QString text;
    bool known = false;
    if (data && data->hasText()) {
        text = data->text();
        known = true;
    } else if (data && data->hasHtml()) {
        text = QTextDocumentFragment::fromHtml(data->html()).toPlainText();
        known = true;
    }
    if (!known) {
        tell(tr("Clipboard contains unknown data type!"), PromptIcon::Critical, tr("Error"));
        return;
    }
    replaceSelection(m_target, text);
}

// Each kind uses its own undo history, which includes the changes Clear, Cut and Paste made.
void TextFormatMenu::undo()
{
    if (auto* rich = qobject_cast<QTextEdit*>(m_target.data()))
        rich->undo();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_target.data()))
        plain->undo();
    else if (auto* line = qobject_cast<QLineEdit*>(m_target.data()))
        line->undo();
}

void TextFormatMenu::fontGeneral()
{
    QTextEdit* rich = richText();
    if (!rich)
        return;
    QTextCursor cursor = rich->textCursor();
    const QTextCharFormat current = cursor.charFormat();
    // The dialog starts from the control's font unless the text at the cursor names font families.
    // In that case it starts from the cursor's font.
    QFont initial = rich->font();
    if (!current.fontFamilies().toStringList().isEmpty())
        initial = current.font();
    const std::optional<QFont> chosen = chooseFont(initial, rich);
    if (!chosen)
        return; // a cancelled dialog changes nothing
    QTextCharFormat format;
    format.setFontFamilies({ chosen->family() });
    // A font with no point size, such as one sized in pixels, keeps the initial point size.
    format.setFontPointSize(chosen->pointSizeF() > 0 ? chosen->pointSizeF() : initial.pointSizeF());
    format.setFontWeight(chosen->bold() ? QFont::Bold : QFont::Normal);
    format.setFontItalic(chosen->italic());
    format.setFontUnderline(chosen->underline());
    format.setFontStrikeOut(chosen->strikeOut());
    // Only the listed properties change. They apply to the selection, or to the text typed next
    // when nothing is selected.
    rich->mergeCurrentCharFormat(format);
}

void TextFormatMenu::fontColour()
{
    QTextEdit* rich = richText();
    if (!rich)
        return;
    // The dialog starts from the text colour at the cursor.
    const std::optional<QColor> chosen = chooseColour(rich->textColor(), rich);
    if (!chosen)
        return;
    QTextCharFormat format;
    format.setForeground(*chosen);
    rich->mergeCurrentCharFormat(format);
}

void TextFormatMenu::fontBold()
{
    if (QTextEdit* rich = richText()) {
        QTextCharFormat format;
        // Only the weight changes. Family, size and colour are left as they were.
        format.setFontWeight(QFont::Bold);
        rich->mergeCurrentCharFormat(format);
    }
}

void TextFormatMenu::fontNormal()
{
    if (QTextEdit* rich = richText()) {
        QTextCharFormat format;
        format.setFontWeight(QFont::Normal);
        rich->mergeCurrentCharFormat(format);
    }
}
