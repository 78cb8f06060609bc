// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordNavigator.h"

#include "Look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

RecordNavigator::RecordNavigator(const QString& caption, QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    Look::setBackground(this, QColor(0xE4, 0xE4, 0xE4));
    // The caption doubles as the accessible name of the whole panel.
    setAccessibleName(caption);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    // No spacing, so the four buttons sit against the caption.
    layout->setSpacing(0);
    // Each button is a child of this frame and carries its object name, its tooltip and its
    // accessible name.
    QToolButton* first
        = addButton(QStringLiteral("|\u25C0"), tr("First record"), QStringLiteral("cmdFirst"));
    QToolButton* previous
        = addButton(QStringLiteral("\u25C0"), tr("Previous record"), QStringLiteral("cmdPrevious"));
    m_caption = new QLabel(caption, this);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setObjectName(QStringLiteral("lblNavigator"));
    QToolButton* next = addButton(QStringLiteral("\u25B6"), tr("Next record"), QStringLiteral("cmdNext"));
    QToolButton* last = addButton(QStringLiteral("\u25B6|"), tr("Last record"), QStringLiteral("cmdLast"));
    // The keyboard moves through the records from any field of the screen.
    first->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageUp));
    previous->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    next->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    last->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageDown));
    layout->addWidget(first);
    layout->addWidget(previous);
    // The stretch factor of 1 gives the caption all the width the fixed buttons leave.
    layout->addWidget(m_caption, 1);
    layout->addWidget(next);
    layout->addWidget(last);
    // Clicks are passed on as the navigator's own signals for linkNavigatorToCursor to connect.
    connect(first, &QToolButton::clicked, this, &RecordNavigator::moveFirst);
    connect(previous, &QToolButton::clicked, this, &RecordNavigator::movePrevious);
    connect(next, &QToolButton::clicked, this, &RecordNavigator::moveNext);
    connect(last, &QToolButton::clicked, this, &RecordNavigator::moveLast);
}

QToolButton* RecordNavigator::addButton(const QString& text, const QString& name, const QString& objectName)
{
    auto* button = new QToolButton(this);
    button->setText(text);
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setObjectName(objectName);
    // Every button is 30 pixels wide.
    button->setFixedWidth(30);
    button->setAutoRaise(false);
    return button;
}

QSize RecordNavigator::sizeHint() const
{
    // The preferred width is 300; the height is whatever the frame's layout asks for.
    return QSize(300, QFrame::sizeHint().height());
}
