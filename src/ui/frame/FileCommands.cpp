// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileCommands.h"

#include "BookSecurity.h"
#include "SealedFile.h"

#include "Backup.h"
#include "CalendarFeed.h"
#include "ContactImport.h"
#include "FindWindow.h"
#include "Globals.h"
#include "Prompt.h"
#include "RecordExport.h"
#include "Startup.h"
#include "WindowShapes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {


// Shows the wait cursor for as long as the object lives and puts the old one back even on an early
// return; each use sits in its own block so the normal cursor is back before any message box.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

QString documentsFolder()
{
    // Falls back to the home folder when the documents location is empty or is not an existing
    // folder, so the file dialogs start in a real folder.
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(docs).isDir() ? docs : QDir::homePath();
}

// Asks before a file the user chose is replaced; No keeps it.
bool mayReplace(const QString& path, const QString& title)
{
    // A new file needs no question; the save dialogs pass DontConfirmOverwrite, so this is the
    // only question about replacing a file, and its default answer is No.
    if (!QFileInfo::exists(path))
        return true;
    return ask(QCoreApplication::translate("FileCommands", "%1 already exists.\n\nDo you want to replace it?").arg(QDir::toNativeSeparators(path)),
               PromptButtons::YesNo, PromptIcon::Question, title, PromptAnswer::No)
        == PromptAnswer::Yes;
}

} // namespace

// Every callback on the frame is checked before it is called, so a frame that leaves some of them
// empty still works for the rest.
FileCommands::FileCommands(const Frame& frame, QObject* parent)
    : QObject(parent)
    , m_frame(frame)
{
}

void FileCommands::addTo(QMenu* file)
{
    // New items go in before what is now the menu's last item, so they stand above it in the order
    // they are added; on an empty menu before is null and they are appended.
    QAction* before = file->actions().isEmpty() ? nullptr : file->actions().last();
    // The slot is taken as auto so one helper can connect any of the member functions below; an
    // empty key sequence leaves the item without a shortcut.
    const auto add = [&](const QString& caption, const char* name, const QKeySequence& key, auto slot) {
        auto* a = new QAction(caption, file);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        file->insertAction(before, a);
        return a;
    };
    add(tr("&Find"), "mnuFind", QKeySequence::Find, &FileCommands::showFind);
    add(tr("&Import..."), "mnuImport", {}, &FileCommands::importContacts);
    add(tr("&Export..."), "mnuExport", {}, &FileCommands::exportRecords);
    // Separators are inserted before the same item, so the two groups, then the old last item,
    // follow each other with a line between them.
    file->insertSeparator(before);
    add(tr("&Back Up..."), "mnuBackup", {}, &FileCommands::backUp);
    add(tr("&Restore..."), "mnuRestore", {}, &FileCommands::restore);
    add(tr("Backup Re&minders..."), "mnuBackupReminders", {}, &FileCommands::editReminders);
    file->insertSeparator(before);
}

void FileCommands::importContacts()
{
    // Several files may be chosen at once; a cancelled dialog gives an empty list, which
    // importFiles ignores.
    const QStringList files = QFileDialog::getOpenFileNames(
        m_frame.window, tr("Import"), documentsFolder(),
        tr("Contacts and calendars (*.vcf *.vcard *.csv *.ics *.ical);;vCard files (*.vcf *.vcard);;CSV files "
            "(*.csv);;iCalendar files (*.ics *.ical);;All files (*)"));
    importFiles(files);
}

void FileCommands::importFiles(const QStringList& files)
{
    if (files.isEmpty())
        return;
    // What is typed on the open screens is saved first; the screen open is opened again afterwards so that
    // it shows the new records.
    if (m_frame.saveRecordScreens && !m_frame.saveRecordScreens())
        return;
    ContactImport::runFileImport(files);
    // The screen to open again is taken from the current selection after the import; if closing
    // the screens is refused, nothing is reopened.
    const QString shown = Ostrel::CurrentSelection;
    if (!shown.isEmpty() && m_frame.closeRecordScreens && m_frame.closeRecordScreens() && m_frame.openRecordScreen)
        m_frame.openRecordScreen(shown);
}

void FileCommands::showFind()
{
    if (!m_find) {
        // The Find window is made on first use and deletes itself when closed.
        m_find = new FindWindow(m_frame.window);
        m_find->setAttribute(Qt::WA_DeleteOnClose);
        // Find passes no field, so the record opens without moving to a field.
        connect(m_find, &FindWindow::openRecord, this, [this](const QString& word, qint64 id) { openRecord(word, id); });
    }
    m_find->show();
    m_find->raise();
    m_find->activateWindow();
    // Focus and selection go to the search text, so typing replaces the last search at once.
    m_find->txtFind->setFocus();
    m_find->txtFind->selectAll();
}

void FileCommands::openRecord(const QString& word, qint64 id, const QString& field)
{
    if (!m_frame.openRecordScreen)
        return;
    QWidget* screen = m_frame.openRecordScreen(word);
    if (!screen)
        return;
    bool shown = false;
    // showRecordId is called by name, so any screen that declares it as an invokable method
    // returning bool can take part; if the call cannot be made, shown stays false and the user is
    // told.
    QMetaObject::invokeMethod(screen, "showRecordId", Qt::DirectConnection, Q_RETURN_ARG(bool, shown),
                              Q_ARG(qint64, id));
    if (!shown) {
        tell(tr("The record could not be shown: it may have been deleted since the search."),
             PromptIcon::Information, tr("Find"));
        return;
    }
    // showField is optional: only screens that declare it with a QString argument are asked to
    // move to the field, and the others just show the record.
    if (!field.isEmpty() && screen->metaObject()->indexOfMethod("showField(QString)") >= 0)
        QMetaObject::invokeMethod(screen, "showField", Qt::DirectConnection, Q_ARG(QString, field));
}

void FileCommands::exportRecords()
{
    QDialog dialog(m_frame.window, DialogFrame);
    dialog.setWindowTitle(tr("Export"));
    dialog.setObjectName(QStringLiteral("frmExport"));
    auto* form = new QFormLayout;
    auto* what = new QComboBox(&dialog);
    what->setObjectName(QStringLiteral("cboExport"));
    // Each choice carries its key as item data, either "vcard", a category word from
    // csvCategories, or "ics", and the code below branches on that key.
    what->addItem(tr("Addresses as vCard (.vcf)"), QStringLiteral("vcard"));
    for (const QString& word : RecordExport::csvCategories())
        what->addItem(tr("%1 as CSV (.csv)").arg(RecordExport::csvCaption(word)), word);
    what->addItem(tr("Dates and expiries as iCalendar (.ics)"), QStringLiteral("ics"));
    auto* marked = new QCheckBox(tr("&Only the addresses marked for the book"), &dialog);
    marked->setObjectName(QStringLiteral("chkMarked"));
    auto* spreadsheet = new QCheckBox(tr("For &spreadsheets (accents shown right, no formulas run)"), &dialog);
    spreadsheet->setObjectName(QStringLiteral("chkSpreadsheet"));
    // The first choice is vCard, and the handler runs only on a change, so the starting states set
    // here match vCard: marked on, spreadsheet off, attachments on.
    spreadsheet->setEnabled(false);
    auto* withFiles = new QCheckBox(tr("With the &attachments, as files in a folder beside it"), &dialog);
    withFiles->setObjectName(QStringLiteral("chkAttachments"));
    auto* whatLabel = new QLabel(tr("&What to export:"), &dialog);
    whatLabel->setBuddy(what);
    form->addRow(whatLabel, what);
    form->addRow(QString(), marked);
    form->addRow(QString(), spreadsheet);
    form->addRow(QString(), withFiles);
    // Marked applies only to vCard, the spreadsheet flavour only to CSV, and attachments to
    // everything but the calendar; the lambda is tied to marked, a child of the dialog.
    connect(what, &QComboBox::currentIndexChanged, marked, [what, marked, spreadsheet, withFiles] {
        const QString choice = what->currentData().toString();
        marked->setEnabled(choice == QLatin1String("vcard"));
        spreadsheet->setEnabled(choice != QLatin1String("vcard") && choice != QLatin1String("ics"));
        withFiles->setEnabled(choice != QLatin1String("ics"));
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("&Export..."));
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;

    const QString choice = what->currentData().toString();
    // The calendar has its own file dialog and message in exportCalendar, so nothing below runs
    // for it.
    if (choice == QLatin1String("ics")) {
        exportCalendar();
        return;
    }
    const bool vcard = choice == QLatin1String("vcard");
    const QString suggested
        = QDir(documentsFolder())
              .filePath(vcard ? QStringLiteral("Ostrel addresses.vcf")
                              : QStringLiteral("Ostrel %1.csv").arg(RecordExport::csvCaption(choice)));
    // An export is a plain file by the user's choice, also of an encrypted book: the dialog says so.
    const bool encrypted = BookSecurity::isEncrypted(Ostrel::DataPath);
    // When the book is encrypted, the dialog's title itself says the file will not be, before any
    // file is written.
    const QString path = QFileDialog::getSaveFileName(m_frame.window,
                                                      encrypted ? tr("Export (the file is not encrypted)")
                                                                : tr("Export"),
                                                      suggested,
                                                      vcard ? tr("vCard files (*.vcf)")
                                                            : tr("CSV files (*.csv)"),
                                                      nullptr, QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty() || !mayReplace(path, tr("Export")))
        return;
    QByteArray data;
    int count = 0;
    QString error;
    bool ok;
    {
        BusyCursor busy;
        // Both converters fill data and count; the file is written only when the conversion
        // succeeded, so a failed conversion writes nothing to the chosen path.
        ok = vcard ? RecordExport::addressesToVCard(Ostrel::DataPath, marked->isChecked(), &data, &count, &error)
                   : RecordExport::categoryToCsv(Ostrel::DataPath, choice, &data, &count, &error,
                                                 spreadsheet->isChecked() ? RecordExport::CsvFlavour::Spreadsheet
                                                                          : RecordExport::CsvFlavour::Exact);
        ok = ok && RecordExport::writeExport(path, data, &error);
    }
    if (!ok) {
        tell(tr("Nothing was exported.\n\n%1").arg(error), PromptIcon::Exclamation, tr("Export"));
        return;
    }
    QString filesLine;
    if (withFiles->isChecked()) {
        // The attachment folder is named from the export path; for vCard the attachments come from
        // the Addresses category, filtered by the marked box, and a CSV export uses its own
        // category unfiltered.
        const QString folder = RecordExport::attachmentsFolderFor(path);
        int files = 0;
        bool copied;
        {
            BusyCursor busy;
            copied = RecordExport::attachmentsToFolder(Ostrel::DataPath, vcard ? QStringLiteral("Addresses") : choice,
                                                       vcard && marked->isChecked(), folder, &files, &error);
        }
        // Three outcomes: a copy that stopped part way, no attachments at all, or a count with its
        // folder; for example a count of 1 reads "1 attached file was written to" the folder.
        filesLine = !copied ? tr("\n\nThe attachments were not all written: %1").arg(error)
            : files == 0    ? tr("\n\nNone of these records has an attachment.")
                            : tr("\n\n%1 attached %2 written to %3.")
                               .arg(files)
                               .arg(files == 1 ? tr("file was") : tr("files were"),
                                    QDir::toNativeSeparators(folder));
    }
    // count picks singular or plural, so 1 vCard record reads "1 address was written" and 4 CSV
    // records read "4 records were written", followed by the attachment line and, for an encrypted
    // book, the warning.
    tell(tr("%1 %2 written to %3.%4%5")
             .arg(count)
             .arg(vcard ? (count == 1 ? tr("address was") : tr("addresses were"))
                        : (count == 1 ? tr("record was") : tr("records were")),
                  QDir::toNativeSeparators(path), filesLine,
                  encrypted ? tr("\n\nThe book is encrypted, but this file is not encrypted: anyone who "
                                             "can read it sees these records.")
                            : QString()),
         PromptIcon::Information, tr("Export"));
}

QString FileCommands::exportCalendar(const QString& chosen)
{
    const QString suggested = QDir(documentsFolder()).filePath(QStringLiteral("Ostrel dates.ics"));
    // A path given by the caller is used as it is, with no dialog; the replace question is asked
    // either way.
    const QString path = !chosen.isEmpty()
        ? chosen
        : QFileDialog::getSaveFileName(m_frame.window, tr("Export"), suggested,
                                       tr("iCalendar files (*.ics)"), nullptr,
                                       QFileDialog::DontConfirmOverwrite);
    // The path written is returned, or an empty string when the user cancelled, declined to
    // replace the file or the export failed.
    if (path.isEmpty() || !mayReplace(path, tr("Export")))
        return {};
    CalendarFeed::Counts counts;
    QString error;
    bool ok;
    {
        BusyCursor busy;
        ok = CalendarFeed::exportTo(Ostrel::DataPath, path, QDate::currentDate(), &counts, &error);
    }
    if (!ok) {
        tell(tr("Nothing was exported.\n\n%1").arg(error), PromptIcon::Exclamation, tr("Export"));
        return {};
    }
    QString text = tr("%1 birthdays and anniversaries and %2 dates that run out were written to %3.")
                       .arg(counts.dates)
                       .arg(counts.expiries)
                       .arg(QDir::toNativeSeparators(path));
    // Dates that cannot be read are left out of the file and counted, and the message points to
    // Coming Up, where they are listed.
    if (counts.unreadable > 0)
        text += tr("\n\n%1 dates that run out cannot be read and were left out: Tools > Coming Up "
                               "shows them.")
                    .arg(counts.unreadable);
    tell(text, PromptIcon::Information, tr("Export"));
    return path;
}

bool FileCommands::backUp()
{
    // The suggested name carries today's date as year-month-day, so backups made on different days
    // sort in order and get different names.
    const QString suggested = QDir(documentsFolder())
                                  .filePath(QStringLiteral("Ostrel backup %1.tar.gz")
                                                .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    const QString path = QFileDialog::getSaveFileName(m_frame.window, tr("Back Up"), suggested,
                                                      tr("Ostrel backups (*.tar.gz)"), nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty() || !mayReplace(path, tr("Back Up")))
        return false;
    return backUpTo(path);
}

bool FileCommands::backUpTo(const QString& path)
{
    // What is typed on an open screen goes into the book first, so the backup holds it too.
    if (m_frame.saveRecordScreens && !m_frame.saveRecordScreens())
        return false;
    QString error;
    bool ok;
    {
        BusyCursor busy;
        ok = Backup::createBackup(path, &error);
    }
    if (!ok) {
        tell(tr("The backup could not be made; nothing was changed.\n\n%1").arg(error),
             PromptIcon::Exclamation, tr("Back Up"));
        return false;
    }
    // A successful backup clears the reminder banner, but only if checkReminder put one up; an
    // empty text tells the frame to hide it.
    if (m_reminderShown) {
        m_reminderShown = false;
        if (m_frame.showReminder)
            m_frame.showReminder(QString());
    }
    tell(tr("The book was backed up to %1.%2")
             .arg(QDir::toNativeSeparators(path),
                  BookSecurity::isEncrypted(Ostrel::DataPath)
                      ? tr("\n\nThe archive is encrypted: restoring it asks the book's present passphrase.")
                      : QString()),
         PromptIcon::Information, tr("Back Up"));
    return true;
}

bool FileCommands::restore()
{
    const QString path = QFileDialog::getOpenFileName(m_frame.window, tr("Restore"), documentsFolder(),
                                                      tr("Ostrel backups (*.tar.gz *.tgz *.tar *.zip)"));
    if (path.isEmpty())
        return false;
    Backup::Staged staged;
    QString error;
    bool ok;
    // A sealed archive asks for its passphrase while it is staged, so only an unsealed one gets
    // the wait cursor; in both cases a failure here leaves the book unchanged.
    if (isSealedFile(path)) {
        // The archive's passphrase is asked while it is read: no busy cursor over that question.
        ok = Backup::stageArchive(path, &staged, &error);
    } else {
        BusyCursor busy;
        ok = Backup::stageArchive(path, &staged, &error);
    }
    if (!ok) {
        tell(tr("%1\n\nNothing was changed.").arg(error), PromptIcon::Exclamation, tr("Restore"));
        return false;
    }
    // describe sums up the staged archive for the question; the default answer is No, and No
    // throws the staging away.
    const QString question = tr("%1\n\nDo you want to restore it? The files it replaces are kept beside "
                                            "it under dated names.")
                                 .arg(Backup::describe(staged));
    if (ask(question, PromptButtons::YesNo, PromptIcon::Question, tr("Restore"), PromptAnswer::No)
        != PromptAnswer::Yes) {
        Backup::discardStaging(staged);
        return false;
    }
    // The record screens let go of the book first; one that keeps unsaved edits stops the restore.
    if (m_frame.closeRecordScreens && !m_frame.closeRecordScreens()) {
        Backup::discardStaging(staged);
        tell(tr("Close the open record screen first; nothing was changed."), PromptIcon::Information,
             tr("Restore"));
        return false;
    }
    // aside collects the names that the replaced files were kept under, for the closing message.
    QStringList aside;
    {
        BusyCursor busy;
        ok = Backup::restoreStaged(staged, &aside, &error);
    }
    if (!ok) {
        // With its journal left, the restore is finished or undone at the next start and needs its files.
        if (!QFileInfo::exists(Backup::restoreJournalPath()))
            Backup::discardStaging(staged);
        tell(tr("The restore stopped: %1").arg(error), PromptIcon::Critical, tr("Restore"));
        return false;
    }
    // An older book is brought up to date as at start-up.
    CheckDatabases();
    tell(tr("The backup was restored.%1")
             .arg(aside.isEmpty()
                      ? QString()
                      : tr("\n\nThe files it replaced were kept as:\n") + aside.join(QLatin1Char('\n'))),
         PromptIcon::Information, tr("Restore"));
    return true;
}

void FileCommands::editReminders()
{
    QDialog dialog(m_frame.window, DialogFrame);
    dialog.setObjectName(QStringLiteral("frmBackupReminders"));
    dialog.setWindowTitle(tr("File Backup Reminders"));
    auto* days = new QSpinBox(&dialog);
    days->setObjectName(QStringLiteral("spnDays"));
    days->setRange(1, 365);
    days->setSuffix(tr(" days"));
    auto* never = new QCheckBox(tr("&Never remind me"), &dialog);
    never->setObjectName(QStringLiteral("chkNever"));
    // Zero days means never, a value the spin box cannot show, so a stored zero shows as 7 days,
    // greyed out, with Never checked.
    const int current = Backup::reminderDays();
    days->setValue(current == 0 ? 7 : current);
    never->setChecked(current == 0);
    days->setEnabled(current != 0);
    // Never and the day count exclude each other: checking Never greys the days out, and
    // unchecking it enables them again.
    connect(never, &QCheckBox::toggled, days, [days](bool on) { days->setEnabled(!on); });
    auto* label = new QLabel(tr("&Remind me to back up the book every"), &dialog);
    label->setBuddy(days);
    // The last backup time is shown in local time in the short locale format, or a line says there
    // has been none.
    const QDateTime last = Backup::lastBackupTime();
    auto* lastLabel = new QLabel(
        last.isValid()
            ? tr("Last backup: %1").arg(QLocale().toString(last.toLocalTime(), QLocale::ShortFormat))
            : tr("No backup has been made yet."),
        &dialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(days);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(row);
    layout->addWidget(never);
    layout->addWidget(lastLabel);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A failed save is reported, but the banner is still checked against whatever setting is now
    // in force.
    if (!Backup::setReminderDays(never->isChecked() ? 0 : days->value()))
        tell(tr("The setting could not be saved: the settings file cannot be written."),
             PromptIcon::Exclamation, tr("File Backup Reminders"));
    // checkReminder puts the banner up if a backup is now due; if none is due and a banner was
    // shown, for example after choosing Never, it is taken down.
    if (!checkReminder() && m_reminderShown) {
        m_reminderShown = false;
        if (m_frame.showReminder)
            m_frame.showReminder(QString());
    }
}

bool FileCommands::checkReminder()
{
    // Returns whether a backup is due, and only then shows or updates the banner; the callers take
    // it down otherwise.
    if (!Backup::backupDue())
        return false;
    const QDateTime last = Backup::lastBackupTime();
    // The banner counts the days from the last backup to the present time, given in UTC; with no
    // backup yet it says the book was never backed up. Both texts start with two spaces.
    const QString text = last.isValid()
        ? tr("  The last backup is %1 days old: click here to back up the book now")
              .arg(last.daysTo(QDateTime::currentDateTimeUtc()))
        : tr("  The book has never been backed up: click here to back it up now");
    m_reminderShown = true;
    if (m_frame.showReminder)
        m_frame.showReminder(text);
    return true;
}
