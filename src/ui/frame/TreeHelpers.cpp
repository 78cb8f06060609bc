// SPDX-License-Identifier: GPL-3.0-or-later
#include "TreeHelpers.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QTreeWidget>

namespace {

// Name of the tree property that holds the top-level index of the root added last; AddChildNode
// reads it.
const char* const CurrentParentProperty = "currentParentNode";
// Role holding the expanded state a root was added with.
constexpr int NodeExpandedRole = 0x0102;

// Sets column 0's tag role, colour, boldness and icon, in the same way for roots and children.
void dress(QTreeWidgetItem* node, const QString& tag, const QColor& colour, bool bold, const QString& image)
{
    node->setData(0, NodeTagRole, tag);
    node->setForeground(0, colour);
    QFont font = node->font(0);
    font.setBold(bold);
    node->setFont(0, font);
    setNodeIcon(node, image);
}

} // namespace

QIcon treeIcon(const QString& key)
{
    QStyle* style = QApplication::style();
    if (key == QLatin1String("open"))
        return style->standardIcon(QStyle::SP_DirOpenIcon);
    if (key == QLatin1String("closed"))
        return style->standardIcon(QStyle::SP_DirClosedIcon);
    return {};
}

// The key is stored under NodeIconRole as well as drawn, so it can be read back. A key that
// treeIcon does not know gives a null icon.
void setNodeIcon(QTreeWidgetItem* node, const QString& key)
{
    if (!node)
        return;
    node->setData(0, NodeIconRole, key);
    node->setIcon(0, treeIcon(key));
}

QString nodeTag(const QTreeWidgetItem* node)
{
    return node ? node->data(0, NodeTagRole).toString() : QString();
}

QTreeWidgetItem* AddRootNode(QTreeWidget* tree, const QString& text, const QString& tag, const QColor& colour,
                             bool bold, bool expanded, const QString& image)
{
    if (!tree)
        return nullptr;
    auto* node = new QTreeWidgetItem(tree, QStringList { text });
    dress(node, tag, colour, bold, image);
    // Remembered so that AddChildNode can expand the root once it has its first child.
    node->setData(0, NodeExpandedRole, expanded);
    node->setExpanded(expanded);
    tree->setProperty(CurrentParentProperty, tree->indexOfTopLevelItem(node));
    return node;
}

QTreeWidgetItem* AddChildNode(QTreeWidget* tree, const QString& text, const QString& tag, const QColor& colour,
                              bool bold, const QString& image)
{
    if (!tree)
        return nullptr;
    // If no root has been added yet, or the index no longer names a top-level item, nothing is
    // added and nullptr is returned.
    const QVariant index = tree->property(CurrentParentProperty);
    QTreeWidgetItem* parent = index.isValid() ? tree->topLevelItem(index.toInt()) : nullptr;
    if (!parent)
        return nullptr;
    auto* node = new QTreeWidgetItem(parent, QStringList { text });
    dress(node, tag, colour, bold, image);
    // A view expands only a node that has children: the root's state is applied again now.
    if (parent->data(0, NodeExpandedRole).toBool())
        parent->setExpanded(true);
    return node;
}
