// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The navigator's tree helpers: nodes added with their tag, colour, boldness, expanded state and icon.

#include <QColor>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// Data roles of a node: its tag, and the key of its icon ("open", "closed", or none).
inline constexpr int NodeTagRole = 0x0100; // Qt::UserRole
inline constexpr int NodeIconRole = 0x0101;

// The icon of the navigator's image list by key: "open" or "closed" (a null icon for any other).
class QIcon;
QIcon treeIcon(const QString& key);
// Sets a node's icon by key (an empty key removes it).
void setNodeIcon(QTreeWidgetItem* node, const QString& key);
QString nodeTag(const QTreeWidgetItem* node);

// Adds a top-level node to `tree` and remembers it as the parent of the children added next.
QTreeWidgetItem* AddRootNode(QTreeWidget* tree, const QString& text, const QString& tag, const QColor& colour,
                             bool bold, bool expanded, const QString& image);
// Adds a child to the top-level node added last (nothing when there is none).
QTreeWidgetItem* AddChildNode(QTreeWidget* tree, const QString& text, const QString& tag, const QColor& colour,
                              bool bold, const QString& image);
