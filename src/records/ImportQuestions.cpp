// SPDX-License-Identifier: GPL-3.0-or-later
// The imports as the screens run them: the questions before, the summary after.

#include "ContactImport.h"
#include "ImportStores.h"

#include "ContactCsv.h"
#include "Globals.h"
#include "Prompt.h"
#include "Settings.h"
#include "Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace ContactImport {

using namespace detail;

QString contactsFolderQuestion(const QString& folder)
{
    return QCoreApplication::translate("Import", "Do you want to import from your contacts folder?\n\n%1")
        .arg(QDir::toNativeSeparators(folder));
}

// "Skipped" adds the refused and the skipped: 2 refused and 3 skipped show as "Skipped: 5". `kept`
// names the store the duplicates were already in.
QString importSummary(const ImportReport& report, const QString& source, const QString& kept)
{
    QString text = QCoreApplication::translate("Import", "The import from %1 has ended.\n\nAdded: %2\nSkipped: %3\nDuplicates (already in the %4, or met "
                       "twice): %5")
                       .arg(source)
                       .arg(report.added)
                       .arg(report.refused + report.skipped)
                       .arg(kept)
                       .arg(report.duplicates);
    // The updated count appears only when some card updated a record.
    if (report.updated > 0)
        text += QCoreApplication::translate("Import", "\nUpdated (the card carried the record's UID): %1").arg(report.updated);
    if (report.cancelled)
        text += QCoreApplication::translate("Import", "\n\nThe import was stopped: what was imported before it is kept.");
    for (const QString& note : report.notes)
        text += QStringLiteral("\n\n") + note;
    if (!report.cut.isEmpty())
        text += QCoreApplication::translate("Import", "\n\nThese contacts hold more than the Other field can keep; what is named was "
                               "cut or left out:\n")
            + report.cut.join(QLatin1Char('\n'));
    // At most 12 problems are listed: with 20, the first 12 are shown, then "... and 8 more."
    if (!report.problems.isEmpty()) {
        QStringList shown = report.problems.mid(0, 12);
        if (report.problems.size() > shown.size())
            shown << QStringLiteral("... and %1 more.").arg(report.problems.size() - shown.size());
        text += QCoreApplication::translate("Import", "\n\nNot everything could be read or kept:\n") + shown.join(QLatin1Char('\n'));
    }
    return text;
}

void tellSummary(const ImportReport& report, const QString& title, const QString& source, const QString& kept)
{
    // A source that was not found gets no summary at all.
    if (!report.sourceFound)
        return;
    // Critical when the source was found but could not be read, Information when nothing was cut
    // and nothing went wrong, Exclamation otherwise.
    const PromptIcon icon = !report.sourceRead              ? PromptIcon::Critical
        : report.problems.isEmpty() && report.cut.isEmpty() ? PromptIcon::Information
                                                            : PromptIcon::Exclamation;
    tell(importSummary(report, source, kept), icon, title);
}

namespace {

    // The contacts folder's import, shared by both screens: it adds addresses, and from Dates by Month also
    // the contacts' birthdays and anniversaries.
    void runContactsFolderImport(const QString& title, bool withDates)
    {
        const QString folder = contactsFolder();
        // Any answer but Yes stops before the folder is read.
        if (ask(contactsFolderQuestion(folder), PromptButtons::YesNo, PromptIcon::Question, title) != PromptAnswer::Yes)
            return;
        ImportReport report;
        {
            // The busy pointer lasts only for the import, so the normal pointer is back before the
            // summary is shown.
            BusyPointer busy;
            report = importMailContacts(Ostrel::DataPath, folder);
        }
        tellSummary(report, ContactsFolderAddressTitle(),
                    QCoreApplication::translate("Import", "the contacts folder %1").arg(QDir::toNativeSeparators(folder)),
                    QCoreApplication::translate("Import", "address book"));
        // Dates are read only from the Dates by Month screen, and not after the address import was
        // stopped; the folder's files are then listed and read again.
        if (!withDates || report.cancelled)
            return;
        ImportReport dates;
        {
            BusyPointer busy;
            dates = importContactDates(Ostrel::DataPath, contactFiles(folder, nullptr));
        }
        tellSummary(dates, ContactsFolderDateTitle(),
                    QCoreApplication::translate("Import", "the birthdays and anniversaries of the contacts folder %1")
                        .arg(QDir::toNativeSeparators(folder)),
                    QCoreApplication::translate("Import", "dates"));
    }

    // A screen's import: from Calvaro when it is installed and the user says so, then from the contacts folder.
    void runImport(const QString& calvaroTitle, ImportReport (*fromCalvaro)(const QString&, const QString&),
                   const QString& kept, const QString& folderTitle, bool withDates)
    {
        // The sibling's import is offered only when its program is installed. Whatever the answer,
        // the contacts folder's import follows, but only when its own installed flag is set.
        if (Ostrel::CalvaroInstalled
            && ask(QCoreApplication::translate("Import", "Do you wish to import from Calvaro?"), PromptButtons::YesNo, PromptIcon::Question,
                   calvaroTitle)
                == PromptAnswer::Yes) {
            ImportReport report;
            {
                BusyPointer busy;
                report = fromCalvaro(Ostrel::DataPath, calvaroSettingsFile());
            }
            tellSummary(report, calvaroTitle, QStringLiteral("Calvaro"), kept);
        }
        if (Ostrel::OutlookInstalled)
            runContactsFolderImport(folderTitle, withDates);
    }

} // namespace

// The address screen: the sibling's contacts, then the contacts folder without its dates.
void runAddressImport()
{
    runImport(CalvaroAddressTitle(), importCalvaroContacts, QCoreApplication::translate("Import", "address book"), ContactsFolderAddressTitle(),
              false);
}

QStringList runFileImport(const QStringList& files, bool quiet, QStringList* summaries)
{
    QStringList chosen;
    QStringList calendars;
    for (const QString& path : files) {
        // Calendar files go to a separate import, whatever else the list holds.
        if (isCalendarFile(path)) {
            calendars << path;
            continue;
        }
        // A CSV file's columns are shown with its first rows before anything is read into the book.
        if (!quiet && path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) {
            QFile file(path);
            // Only a CSV file that can be opened, is within the size limit and has columns that
            // map to a readable contact gets the preview question. Any other CSV file is still
            // chosen, and the contact import then reports why it gives nothing.
            if (file.size() <= MaxCardFileSize && file.open(QIODevice::ReadOnly)) {
                const ContactCsv::Sheet sheet = ContactCsv::parse(file.readAll());
                if (ContactCsv::readable(ContactCsv::mapping(sheet.header))
                    && ask(QCoreApplication::translate("Import", "The columns of %1 are read as:\n\n%2\n\nDo you want to import its contacts?")
                               .arg(QDir::toNativeSeparators(path), ContactCsv::preview(sheet)),
                           PromptButtons::YesNo, PromptIcon::Question, FileImportTitle())
                        != PromptAnswer::Yes)
                    continue;
            }
        }
        chosen << path;
    }
    QStringList unread;
    // Calendar events are imported first; their summary is collected even when quiet, and their
    // unread files are kept for the caller.
    if (!calendars.isEmpty()) {
        ImportReport events;
        {
            BusyPointer busy;
            events = importCalendarFiles(Ostrel::DataPath, calendars);
        }
        const QString eventsSource = QCoreApplication::translate("Import", "the events of %1")
                                         .arg(calendars.size() == 1 ? QDir::toNativeSeparators(calendars.first())
                                                                    : QCoreApplication::translate("Import", "%1 files").arg(calendars.size()));
        if (summaries)
            *summaries << importSummary(events, eventsSource, QCoreApplication::translate("Import", "dates"));
        if (!quiet)
            tellSummary(events, FileImportTitle(), eventsSource, QCoreApplication::translate("Import", "dates"));
        unread << events.unreadFiles;
    }
    // A list made only of calendar files ends here.
    if (chosen.isEmpty())
        return unread;
    // The source is named by its path when there is one file, or as "3 files" when there are
    // three.
    const QString source
        = chosen.size() == 1 ? QDir::toNativeSeparators(chosen.first()) : QCoreApplication::translate("Import", "%1 files").arg(chosen.size());
    ImportReport contacts;
    QList<NamedContact> read; // each file is read once, for the contacts and then their dates
    {
        BusyPointer busy;
        // Each contact is asked about only when not quiet. `read` keeps every contact read, so
        // their dates need no second reading of the files.
        importContactsOf(Ostrel::DataPath, chosen, contacts, !quiet, &read);
    }
    const QString contactsText = importSummary(contacts, source, QCoreApplication::translate("Import", "address book"));
    if (summaries)
        *summaries << contactsText;
    if (!quiet)
        tellSummary(contacts, FileImportTitle(), source, QCoreApplication::translate("Import", "address book"));
    unread << contacts.unreadFiles;
    // Dates are not imported when the contact import was stopped or its source could not be read.
    if (contacts.cancelled || !contacts.sourceRead)
        return unread;
    // The problems of reading the files were told with the contacts.
    ImportReport dates;
    {
        BusyPointer busy;
        // Problems in reading the files were already reported with the contact summary.
        importDatesOf(Ostrel::DataPath, read, dates);
    }
    // A dates summary is made only when the contacts held any date.
    if (dates.read > 0) {
        const QString datesSource = QCoreApplication::translate("Import", "the birthdays and anniversaries of %1").arg(source);
        if (summaries)
            *summaries << importSummary(dates, datesSource, QCoreApplication::translate("Import", "dates"));
        if (!quiet)
            tellSummary(dates, FileImportTitle(), datesSource, QCoreApplication::translate("Import", "dates"));
    }
    return unread;
}

void runDateImport()
{
    // The Dates by Month screen: the sibling's birthdays, then the contacts folder's addresses
    // followed by their dates.
    runImport(CalvaroDateTitle(), importCalvaroBirthdays, QCoreApplication::translate("Import", "dates"), ContactsFolderDateTitle(), true);
}

} // namespace ContactImport
