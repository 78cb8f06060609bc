// SPDX-License-Identifier: GPL-3.0-or-later
#include "StandardKeys.h"

#include <QAction>
#include <QWidget>

// Each call adds one new action owned by `window`. The shortcut context limits the key to that
// window and its children, so other windows can use the same key.
QAction* addStandardKey(QWidget* window, QKeySequence::StandardKey key, std::function<void()> command)
{
    auto* action = new QAction(window);
    action->setShortcuts(key);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The window is the connection's context, so the command is never run after the window is
    // gone.
    QObject::connect(action, &QAction::triggered, window, [command = std::move(command)] { command(); });
    window->addAction(action);
    return action;
}
