// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Info notes window: one rich-text box whose text is kept in "info2.txt" in the program folder.

#include "NoteFile.h"

#include <QWidget>

class QLabel;
class QTextEdit;

class InfoWindow : public QWidget {
    Q_OBJECT

public:
    explicit InfoWindow(QWidget* parent = nullptr);

    QTextEdit* editor() const { return m_rtb1; }
    QLabel* heading() const { return m_heading; }
    QLabel* hint() const { return m_hint; }

    // "info2.txt" in the program folder.
    static QString notesFile();

    // Loads the notes file (creating it empty when missing). A file that cannot be read shows
    // nothing and is then only written over when the user has changed the text.
    void loadNotes();
    // Saves the text as rich text, atomically. Returns false when the file could not be written.
    // Writes the notes file; false (with the reason in `error`) when it cannot be written.
    bool saveNotes(QString* error = nullptr);

    // Sizes and places the window over the part of `mainWindow` right of `leftPanel`.
    void placeOver(QWidget* mainWindow, QWidget* leftPanel);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_heading = nullptr;
    QLabel* m_hint = nullptr;
    QTextEdit* m_rtb1 = nullptr;
    NoteFile m_note;
};

// Sets the Info notes window's caption to "Ostrel " and shows it (modeless), creating it over the
// main window the first time. Record screens and the booklet options call this from their info picture.
void ShowInfoWindow();
