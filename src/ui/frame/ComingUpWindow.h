// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Coming Up window: what runs out in the next days (the number is the user's, 30 at first) and what has
// already run out, across every category, sorted by date; the dates that cannot be read last, said as such.
// Enter or a double click opens the record's own screen at the record; "Add to Dates by Month" keeps a
// reminder there.

#include "Expiry.h"

#include <QDate>
#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;
class QTreeView;
class ComingUpModel;

class ComingUpWindow : public QDialog {
    Q_OBJECT

public:
    explicit ComingUpWindow(QWidget* parent = nullptr, const QDate& today = QDate::currentDate());

    QSpinBox* spnDays = nullptr;
    QTreeView* lstItems = nullptr; // its lines are made as they are shown: the list may hold most of a book
    QLabel* lblStatus = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdRemind = nullptr;

    const QList<Expiry::Item>& items() const { return m_items; }
    // Reads the book again.
    void refresh();
    // The chosen line's item, or nullptr.
    const Expiry::Item* currentItem() const;
    // "Add to Dates by Month" for the chosen line.
    void addReminder();

    // "in 5 days", "today", "3 days ago".
    static QString whenText(const QDate& date, const QDate& today);

signals:
    // The user chose a record: the screen of `word` should open at record `id`, showing `field`.
    void openRecord(const QString& word, qint64 id, const QString& field);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openItem(int row);

    QDate m_today;
    QList<Expiry::Item> m_items;
    ComingUpModel* m_model = nullptr;
};
