// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's standard keys (QKeySequence::StandardKey: Ctrl+W to close, Ctrl+P to print, Ctrl+F to find...)
// for a window's commands, as actions of the window, so that a button keeps its own access key beside them.

#include <QKeySequence>

#include <functional>

class QAction;
class QWidget;

// Runs `command` when `key` is pressed anywhere in `window` (it and its children).
QAction* addStandardKey(QWidget* window, QKeySequence::StandardKey key, std::function<void()> command);
