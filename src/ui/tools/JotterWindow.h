// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frmJotter: the quick note pad. A rich-text box kept in "Jotter.txt", the shared format menu on the
// right mouse button, a print button, and a placement that is remembered and kept on the screen.

#include "Jotter.h"
#include "NoteFile.h"

#include <QWidget>

#include <functional>

class QTextEdit;
class QTimer;
class QToolButton;

class JotterWindow : public QWidget {
    Q_OBJECT

public:
    explicit JotterWindow(QWidget* parent = nullptr);

    // The open jotter, or nullptr.
    static JotterWindow* current();
    static void showJotter(QWidget* parent);
    static void closeJotter();
    static bool jotterVisible();

    // Restores position and size, creates the note file when missing, loads it.
    void GetJotterFile();
    // Asks, then prints the selection (or the whole text) on the printer of the print pipeline.
    void cmdPrint_Click();
    // Keeps the window on the screen (every tick of Timer1).
    void Timer1_Timer();

    // Where the print goes: the print pipeline's printer by default; tests replace it.
    std::function<bool(const QTextDocument& document, QString* error)> printDocument;

    QTextEdit* RichTextBox1 = nullptr;
    QToolButton* cmdPrint = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    NoteFile m_note;
};
