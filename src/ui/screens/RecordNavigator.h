// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The navigator under a record grid: first, previous, next and last, around its caption.

#include <QFrame>

class QLabel;
class QToolButton;

class RecordNavigator : public QFrame {
    Q_OBJECT

public:
    explicit RecordNavigator(const QString& caption, QWidget* parent = nullptr);
    QSize sizeHint() const override;

signals:
    void moveFirst();
    void movePrevious();
    void moveNext();
    void moveLast();

private:
    QToolButton* addButton(const QString& text, const QString& name, const QString& objectName);
    QLabel* m_caption;
};
