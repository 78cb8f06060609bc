// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The factory of the record screens: one table maps each toolbar selection word to the function
// that builds its screen.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// A new record screen for a toolbar selection word ("Bankcards", "QuickReference", "Restaurants",
// "Emergency", "Family", "Insurance", "Warranty", "Other"), or nullptr when the word names no screen that
// is built. The widget is meant to be shown as a maximised MDI child (QMdiSubWindow).
// When the records database cannot be opened the user is told so and nullptr is returned.
QWidget* createRecordScreen(const QString& selectionWord, QWidget* parent = nullptr);

// Saves what is typed into a record screen's fields, as its Update would, without closing it. True when
// nothing was waiting or it was saved; false with `failure` when the book refused it (the edits stay in
// the fields).
bool saveRecordScreen(QWidget* screen, QString* failure);

// The selection words that have a screen, in the order of the factory's table.
QStringList recordScreenWords();

// What the info picture of a screen does when clicked (the main window installs its ShowInfoWindow).
void setShowInfoWindowHandler(std::function<void()> handler);
void showInfoWindow();
