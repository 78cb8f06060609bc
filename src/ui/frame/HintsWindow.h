// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hints window: a numbered list of the hints read from "hints.txt" in the program folder.

#include <QDialog>

class QPlainTextEdit;

class HintsWindow : public QDialog {
    Q_OBJECT

public:
    explicit HintsWindow(QWidget* parent = nullptr);

    QPlainTextEdit* textBox() const { return m_txtInfo; }
    // "Ostrel 2006 Build #<revision>", printed above the list.
    static QString titleLine();
    // "hints.txt" in the program folder.
    static QString hintsFile();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPlainTextEdit* m_txtInfo = nullptr;
};
