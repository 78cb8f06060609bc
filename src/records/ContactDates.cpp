// SPDX-License-Identifier: GPL-3.0-or-later
// The birthdays and anniversaries of the contacts' cards into the dates table.

#include "ContactImport.h"
#include "ImportStores.h"

#include "DateEvents.h"
#include "Progress.h"
#include "VCard.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ContactImport {

using namespace detail;

// Reads every given contact file into one list, then adds the dates of all of them in a single
// pass. Duplicate checks and progress therefore span the whole set.
ImportReport importContactDates(const QString& recordsPath, const QStringList& files)
{
    ImportReport report;
    QList<NamedContact> contacts;
    for (const QString& path : files)
        readContactFile(path, report, &contacts);
    importDatesOf(recordsPath, contacts, report);
    return report;
}

bool isCalendarFile(const QString& path)
{
    // Decided by the extension alone, case ignored.
    return path.endsWith(QLatin1String(".ics"), Qt::CaseInsensitive)
        || path.endsWith(QLatin1String(".ical"), Qt::CaseInsensitive);
}

ImportReport importCalendarFiles(const QString& recordsPath, const QStringList& files)
{
    ImportReport report;
    QList<NamedContact> dated;
    for (const QString& path : files) {
        const QString shown = QDir::toNativeSeparators(path);
        QFile file(path);
        const bool opened = file.open(QIODevice::ReadOnly);
        // The size is checked first, from the open file or else from the file's info. An oversized
        // file is reported as too large even when it could not be opened.
        if ((opened ? file.size() : QFileInfo(path).size()) > MaxCardFileSize) {
            report.problems << QCoreApplication::translate("Import", "%1 is too large to be a calendar file.").arg(shown);
            report.unreadFiles << path;
            continue;
        }
        if (!opened) {
            report.problems << QCoreApplication::translate("Import", "%1 could not be read.").arg(shown);
            report.unreadFiles << path;
            continue;
        }
        int unreadable = 0;
        const QList<DateEvents::Event> events = DateEvents::allFromICalendar(file.readAll(), &unreadable);
        // A file with neither events nor unreadable ones is reported as holding none. One with
        // only unreadable events goes on to the count below.
        if (events.isEmpty() && unreadable == 0) {
            report.problems << QCoreApplication::translate("Import", "%1 holds no calendar events.").arg(shown);
            report.unreadFiles << path;
            continue;
        }
        // Unreadable events are counted as read and skipped here because they never reach
        // importDatesOf.
        if (unreadable > 0) {
            report.read += unreadable;
            report.skipped += unreadable;
            report.problems << QCoreApplication::translate("Import", "%1: %2 events without a date or a title were left out.")
                                   .arg(shown)
                                   .arg(unreadable);
        }
        // Each event becomes a named contact with one date, filed under the event's name, so
        // calendar files share the import path of contact cards.
        for (const DateEvents::Event& e : events) {
            NamedContact nc;
            nc.named = true;
            nc.where = shown;
            nc.contact.FileAs = e.name;
            VCard::CardDate date;
            date.occasion = e.occasion;
            date.year = e.date.year();
            date.month = e.date.month();
            date.day = e.date.day();
            date.text = e.date.toString(Qt::ISODate);
            nc.contact.Dates << date;
            dated << nc;
        }
    }
    importDatesOf(recordsPath, dated, report);
    return report;
}

// Adds each valid date of each named contact to DATES and skips those already there. Rows are
// committed in batches through commitIfDue.
void detail::importDatesOf(const QString& recordsPath, const QList<NamedContact>& contacts, ImportReport& report)
{
    RecordsWriter writer;
    QString error;
    QHash<QString, int> sizes;
    if (writer.open(recordsPath, &error))
        sizes = writer.fieldSizes(QStringLiteral("DATES"), &error);
    // Without field sizes nothing is imported, and sourceRead false marks that the dates could not
    // be opened.
    if (sizes.isEmpty() || !writer.begin(&error)) {
        report.sourceRead = false;
        report.problems << QCoreApplication::translate("Import", "The dates could not be opened for the import. %1").arg(error);
        return;
    }
    auto fit = [&](const QString& field, const QString& v) {
        const int n = sizes.value(field);
        return n > 0 && v.size() > n ? v.left(n) : v;
    };
    // The sibling import's duplicate rule: the same occasion, date and name (case ignored). The dates there
    // are read once, so a large import does not search the table for every date.
    auto keyOf = [](const QString& occasion, const QString& iso, const QString& name) {
        // Joins occasion, day and name with the 0x1F separator so the parts cannot run into each
        // other. Only the first ten characters of the date, the yyyy-MM-dd day, count. Birthday,
        // "1970-03-05T00:00:00", "Ann Lee" and birthday, "1970-03-05", "ann lee" give the same
        // key.
        return occasion.toCaseFolded() + QChar(0x1F) + iso.left(10) + QChar(0x1F) + name.toCaseFolded();
    };
    // known is filled once before the loop and grows with each insert, so dates repeated within
    // the import are caught too.
    QSet<QString> known;
    {
        // The query lives in its own block, so it is gone before the inserts start.
        QSqlQuery existing(writer.db());
        existing.setForwardOnly(true);
        if (!existing.exec(QStringLiteral("SELECT [OCCASION], [DATE], [NAME] FROM [DATES]"))) {
            report.sourceRead = false;
            report.problems << QCoreApplication::translate("Import", "The dates could not be read: %1").arg(existing.lastError().text());
            return;
        }
        while (existing.next())
            known.insert(
                keyOf(existing.value(0).toString(), existing.value(1).toString(), existing.value(2).toString()));
    }
    QSqlQuery insert(writer.db());
    insert.prepare(QStringLiteral("INSERT INTO [DATES] ([OCCASION],[DATE],[NAME]) VALUES (?,?,?)"));
    Progress progress(ContactsFolderDateTitle(), true);
    progress.setStep(QCoreApplication::translate("Import", "Importing birthdays and anniversaries"));
    bool yearless = false;
    {
        for (const NamedContact& nc : contacts) {
            if (!progress.setValue(report.read)) { // stopped between two contacts: the dates before are kept
                report.cancelled = true;
                break;
            }
            const VCard::Contact& c = nc.contact;
            // An unnamed contact's dates count as skipped but not as read, with one problem per
            // contact.
            if (!nc.named) {
                if (!c.Dates.isEmpty()) {
                    report.skipped += int(c.Dates.size());
                    report.problems << QCoreApplication::translate("Import", "%1: a contact with a date has no name.").arg(nc.where);
                }
                continue;
            }
            for (const VCard::CardDate& date : c.Dates) {
                ++report.read;
                if (!date.valid()) {
                    ++report.skipped;
                    report.problems << QCoreApplication::translate("Import", "%1: the %2 of %3 is no date (\"%4\").")
                                           .arg(nc.where, date.occasion.toLower(), c.FileAs, date.text);
                    continue;
                }
                // A date without a year is stored in UnknownYear, and one note says so at the end.
                // Month 3, day 5 with year 0 becomes UnknownYear-03-05.
                yearless = yearless || date.year == 0;
                const QString iso
                    = QDate(date.year ? date.year : UnknownYear, date.month, date.day).toString(Qt::ISODate);
                // Only the name is fitted to its field. The key uses the cut name, so a later run
                // matches the stored row.
                const QString name = fit(QStringLiteral("NAME"), c.FileAs);
                const QString key = keyOf(date.occasion, iso, name);
                if (known.contains(key)) {
                    ++report.duplicates;
                    continue;
                }
                insert.addBindValue(date.occasion);
                insert.addBindValue(iso);
                insert.addBindValue(name);
                if (!insert.exec()) {
                    report.problems << QCoreApplication::translate("Import", "The %1 of %2 could not be added: %3")
                                           .arg(date.occasion.toLower(), name, insert.lastError().text());
                    continue;
                }
                // A date enters known only after a successful insert, so a failed one is not taken
                // as present.
                known.insert(key);
                ++report.added;
                // pending counts the rows inserted but not yet committed.
                ++writer.pending;
            }
            // Called after each contact, so a batch commit never falls between two dates of one
            // contact. If it fails, the uncommitted rows are taken off added and the import ends.
            if (!writer.commitIfDue(&error)) {
                report.added -= writer.pending;
                report.problems << QCoreApplication::translate("Import", "The imported dates could not be saved. %1").arg(error);
                return;
            }
        }
    }
    // The final commit saves whatever the last batch left pending; on failure only those rows are
    // taken off added.
    if (!writer.commit(&error)) {
        report.added -= writer.pending;
        report.problems << QCoreApplication::translate("Import", "The last imported dates could not be saved. %1").arg(error);
    }
    // The note appears whenever a yearless date was seen, even if that date turned out to be a
    // duplicate.
    if (yearless)
        report.notes << QCoreApplication::translate("Import", "Dates given without a year are kept in the year %1, which stands for "
                                       "\"year not known\".")
                            .arg(UnknownYear);
}

} // namespace ContactImport
