// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shared right-click "Format" menu of the rich-text boxes (jotter, Info notes, picture chooser).
// It acts on the control it was last popped up for.

#include <QMenu>
#include <QPointer>

#include <functional>
#include <optional>

class QTextEdit;

class TextFormatMenu : public QMenu {
    Q_OBJECT

public:
    // The one menu of the program, created hidden on first use.
    static TextFormatMenu& shared();

    // Pops the menu up at `globalPos` for `control` (normally on a right button release).
    void popupFor(QWidget* control, const QPoint& globalPos);

    // The control the commands act on; null when there is none.
    void setTarget(QWidget* control);
    QWidget* target() const { return m_target; }

    // Editing on: the edit and font commands are enabled and "Set as Wallpaper" is hidden;
    // editing off: the other way round.
    void setEditing(bool on);

    // The commands, callable directly.
    void clearText();
    void copy();
    void cut();
    void paste();
    void undo();
    void fontGeneral();
    void fontColour();
    void fontBold();
    void fontNormal();

    // The items by name (mnuClear, mnuCopy, mnuCut, mnuPaste, mnuUndo, mnuFontGeneral, mnuFontColour,
    // mnuFontBold, mnuFontNormal, mnuWallpaper).
    QAction* item(const QString& name) const;

    // Dialog seams: tests replace them; by default they show the font and colour dialogs.
    // Returning nothing means the dialog was cancelled.
    std::function<std::optional<QFont>(const QFont& initial, QWidget* parent)> chooseFont;
    std::function<std::optional<QColor>(const QColor& initial, QWidget* parent)> chooseColour;

signals:
    // "Set as Wallpaper" was chosen for the control's picture.
    void wallpaperRequested(QWidget* control);

private:
    TextFormatMenu();
    QTextEdit* richText() const;
    QAction* addItem(const QString& name, const QString& caption, void (TextFormatMenu::*slot)());

    QPointer<QWidget> m_target;
};
