// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The File menu's commands that bring contacts in, keep the book safe and take it out: Find, Import, Export,
// Back Up, Restore, and the backup reminders of the status bar.

#include "FindWindow.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QMenu;
class QWidget;

class FileCommands : public QObject {
    Q_OBJECT

public:
    struct Frame {
        QWidget* window = nullptr; // parent of the dialogs
        std::function<bool()> closeRecordScreens; // false when a screen keeps unsaved edits open
        std::function<bool()> saveRecordScreens; // saves what is typed on the open screens; false when refused
        std::function<QWidget*(const QString& word)> openRecordScreen; // the screen shown, or nullptr
        std::function<void(const QString& text)> showReminder; // empty text: the usual messages again
    };

    FileCommands(const Frame& frame, QObject* parent = nullptr);

    // Adds Find, Export, Back Up and Restore to `file` (before its last entry, Exit).
    void addTo(QMenu* file);

    void showFind();
    FindWindow* findWindow() const { return m_find; }
    void exportRecords();
    // Export's "Dates and expiries as iCalendar": asks for the file (unless `chosen` names it), writes the
    // calendar feed and tells how it went. The file written, or "" when nothing was.
    QString exportCalendar(const QString& chosen = QString());
    // File > Import: chooses vCard and CSV files, then importFiles().
    void importContacts();
    // Imports the contacts of `files` and their dates, with the questions and summaries of the import.
    void importFiles(const QStringList& files);
    // Back Up and Restore as the menu runs them (asking for a file, then telling how it went).
    bool backUp();
    bool restore();
    // Backs the book up to `path` (already chosen and allowed to be replaced), the edits typed on the open
    // screens saved first, and tells how it went.
    bool backUpTo(const QString& path);
    // The small setting behind the status bar's "File Backup Reminders".
    void editReminders();

    // Shows the reminder in the messages line when a backup is due; true when it did.
    bool checkReminder();
    bool reminderShown() const { return m_reminderShown; }

    // Opens the screen of `word` at record `id` through the screen's own navigation; a screen that can show
    // one field (the Auto screen's tall surface) shows `field` too.
    void openRecord(const QString& word, qint64 id, const QString& field = QString());

private:
    Frame m_frame;
    QPointer<FindWindow> m_find;
    bool m_reminderShown = false;
};
