// SPDX-License-Identifier: GPL-3.0-or-later
// The imports from the sibling product's databases: its contacts into the address book and its birthdays
// and anniversaries into Dates by Month.

#include "ContactImport.h"
#include "ImportStores.h"

#include "Progress.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace ContactImport {

using namespace detail;

// Reads the contacts table of the Calvaro database named by the ContactsDBPath setting and adds
// each visible contact not already in the address book. The counts of read, duplicate and added
// contacts and every problem go into the returned report.
ImportReport importCalvaroContacts(const QString& recordsPath, const QString& settingsFile)
{
    ImportReport report;
    // An empty path means no Calvaro contacts database was found. This is reported through
    // sourceFound alone, with no problem text.
    const QString path = calvaroDatabasePath(settingsFile, QStringLiteral("ContactsDBPath"));
    if (path.isEmpty()) {
        report.sourceFound = false; // nothing to import from, nothing to say
        return report;
    }

    // checkTable gets all nineteen columns, so a database lacking any of them is refused before
    // reading. Only the first seventeen are selected; INVISIBLE and SORTNAME serve just the WHERE
    // and ORDER BY clauses. The column positions the loop reads depend on this order.
    const QStringList fields = { QStringLiteral("FullName"),
                                 QStringLiteral("Email1Address"),
                                 QStringLiteral("HomeTelephoneNumber"),
                                 QStringLiteral("BusinessTelephoneNumber"),
                                 QStringLiteral("MobileTelephoneNumber"),
                                 QStringLiteral("HomeFaxNumber"),
                                 QStringLiteral("Private"),
                                 QStringLiteral("HomeAddressStreet"),
                                 QStringLiteral("HomeAddressCity"),
                                 QStringLiteral("HomeAddressState"),
                                 QStringLiteral("HomeAddressPostalCode"),
                                 QStringLiteral("HomeAddressCountry"),
                                 QStringLiteral("BusinessAddressStreet"),
                                 QStringLiteral("BusinessAddressCity"),
                                 QStringLiteral("BusinessAddressState"),
                                 QStringLiteral("BusinessAddressPostalCode"),
                                 QStringLiteral("BusinessAddressCountry"),
                                 QStringLiteral("INVISIBLE"),
                                 QStringLiteral("SORTNAME") };
    SourceDatabase source;
    QString error;
    if (!source.open(path, &error) || !source.checkTable(QStringLiteral("CONTACTS"), fields, &error)) {
        report.sourceRead = false;
        report.problems << QCoreApplication::translate("Import", "The Calvaro contacts database %1 could not be read. %2")
                               .arg(QDir::toNativeSeparators(path), error);
        return report;
    }
    QStringList selected;
    // Indices 0 to 16 here become result columns 0 to 16 of the statement, the numbers the loop
    // passes to columnText.
    for (int i = 0; i < 17; ++i)
        selected << SourceDatabase::bracket(fields.at(i));
    // Hidden contacts (INVISIBLE not 0) are left out, and the rest come in sort-name order with
    // case ignored.
    sqlite3_stmt* contacts = source.prepare(
        QStringLiteral("SELECT %1 FROM [CONTACTS] WHERE [INVISIBLE]=0 ORDER BY [SORTNAME] COLLATE NOCASE")
            .arg(selected.join(QLatin1Char(',')))
            .toUtf8(),
        &error);
    RecordsWriter writer;
    AddressInserter inserter;
    // The statement, the records file, the inserter and the transaction must all be ready before
    // any row is read. The checks stop at the first failure, whose message is left in error.
    if (!contacts || !writer.open(recordsPath, &error) || !inserter.prepare(writer, &error, AddressInserter::Test::ContainedName)
        || !writer.begin(&error)) {
        report.sourceRead = false;
        report.problems << QCoreApplication::translate("Import", "The addresses could not be imported from Calvaro. %1").arg(error);
        return report;
    }
    Progress progress(CalvaroAddressTitle(), true);
    progress.setStep(QCoreApplication::translate("Import", "Importing contacts"));
    int rc;
    while ((rc = sqlite3_step(contacts)) == SQLITE_ROW) {
        // A false return means the user stopped. The loop ends before the next contact, and the
        // contacts inserted so far stay in the transaction committed below.
        if (!progress.setValue(report.read)) { // stopped between two contacts: those before are kept
            report.cancelled = true;
            break;
        }
        ++report.read;
        const QString fullName = columnText(contacts, 0);
        // A name the inserter already knows counts as a duplicate and is not inserted; the row
        // still counts as read.
        if (inserter.known(fullName)) {
            ++report.duplicates;
            continue;
        }
        // Column 6 (Private) chooses the address block. A private contact takes the home columns 7
        // to 11, any other the business columns 12 to 16, each read as street, city, state, postal
        // code and country. With a = 12, BusinessAddressStreet is read at 12 and
        // BusinessAddressCountry at 16.
        const bool isPrivate = columnTrue(contacts, 6);
        const int a = isPrivate ? 7 : 12;
        AddressRow row;
        row.name = fullName;
        row.email = columnText(contacts, 1);
        row.homePhone = columnText(contacts, 2);
        row.workPhone = columnText(contacts, 3);
        row.cellPhone = columnText(contacts, 4);
        row.fax = columnText(contacts, 5);
        row.address = composeAddress(columnText(contacts, a), columnText(contacts, a + 1), columnText(contacts, a + 2),
                                     columnText(contacts, a + 3), columnText(contacts, a + 4));
        // A failed insert is reported and skipped without ending the import, so one bad contact
        // does not lose the others.
        if (!inserter.insert(row, &error)) {
            report.problems << QCoreApplication::translate("Import", "The contact %1 could not be added: %2").arg(fullName, error);
            continue;
        }
        // Reached only after a successful insert, so shortening is noted just for contacts
        // actually added.
        noteShortened(report, fullName, inserter.shortened());
        ++report.added;
    }
    // Any result other than SQLITE_DONE means sqlite3_step failed part way. After a cancel the
    // loop ended on purpose and nothing is said.
    if (rc != SQLITE_DONE && !report.cancelled)
        report.problems
            << QCoreApplication::translate("Import", "The Calvaro contacts database could not be read to its end. %1").arg(source.errorText());
    // Every insert since writer.begin is saved only here. If the commit fails, none of them is
    // kept, so added goes back to 0.
    if (!writer.commit(&error)) {
        report.added = 0;
        report.problems << QCoreApplication::translate("Import", "The imported addresses could not be saved. %1").arg(error);
    }
    return report;
}

// Imports the Calvaro events whose subject is BIRTHDAY (case ignored) from the database named by
// the DataPath setting into the DATES table. Events whose occasion, day and name are already there
// are skipped.
ImportReport importCalvaroBirthdays(const QString& recordsPath, const QString& settingsFile)
{
    ImportReport report;
    const QString path = calvaroDatabasePath(settingsFile, QStringLiteral("DataPath"));
    if (path.isEmpty()) {
        report.sourceFound = false;
        return report;
    }
    SourceDatabase source;
    QString error;
    if (!source.open(path, &error)
        || !source.checkTable(QStringLiteral("EVENTS"),
                              { QStringLiteral("SUBJECT"), QStringLiteral("Date"), QStringLiteral("event") }, &error)) {
        report.sourceRead = false;
        report.problems << QCoreApplication::translate("Import", "The Calvaro events database %1 could not be read. %2")
                               .arg(QDir::toNativeSeparators(path), error);
        return report;
    }
    // rowid order keeps the events in the order the source stored them.
    sqlite3_stmt* events = source.prepare(
        "SELECT [SUBJECT],[Date],[event] FROM [EVENTS] WHERE [SUBJECT]='BIRTHDAY' COLLATE NOCASE ORDER BY rowid",
        &error);
    RecordsWriter writer;
    QHash<QString, int> sizes;
    // fieldSizes runs only when the statement and the records file are ready. An empty result, for
    // whatever reason, stops the import before begin.
    if (events && writer.open(recordsPath, &error))
        sizes = writer.fieldSizes(QStringLiteral("DATES"), &error);
    if (!events || sizes.isEmpty() || !writer.begin(&error)) {
        report.sourceRead = false;
        report.problems << QCoreApplication::translate("Import", "The birthdays could not be imported from Calvaro. %1").arg(error);
        return report;
    }
    // Cuts a value to the field's stored size; a size of 0 or a field missing from sizes leaves it
    // whole. With NAME holding 30, a 35-character name keeps its first 30.
    auto fit = [&](const QString& field, const QString& v) {
        const int n = sizes.value(field);
        return n > 0 && v.size() > n ? v.left(n) : v;
    };
    QSqlQuery find(writer.db());
    // date([DATE]) compares the stored value by its day only, so a value stored with a time still
    // matches the ISO day bound below. Occasion and name compare with case ignored. The search
    // runs on the writer's connection, so it also sees birthdays inserted earlier in this import.
    find.prepare(QStringLiteral("SELECT 1 FROM [DATES] WHERE [OCCASION] = ? COLLATE NOCASE AND date([DATE]) = ? "
                                "AND [NAME] = ? COLLATE NOCASE LIMIT 1"));
    QSqlQuery insert(writer.db());
    insert.prepare(QStringLiteral("INSERT INTO [DATES] ([OCCASION],[DATE],[NAME]) VALUES (?,?,?)"));
    Progress progress(CalvaroDateTitle(), true);
    progress.setStep(QCoreApplication::translate("Import", "Importing birthdays"));
    int rc;
    while ((rc = sqlite3_step(events)) == SQLITE_ROW) {
        if (!progress.setValue(report.read)) { // stopped between two birthdays: those before are kept
            report.cancelled = true;
            break;
        }
        ++report.read;
        int y, m, d;
        // A date parseEventDate cannot read counts as read and skipped, with no problem text.
        if (!parseEventDate(columnText(events, 1), &y, &m, &d)) {
            ++report.skipped;
            continue;
        }
        // For example, y 1970, m 3, d 5 gives "1970-03-05".
        const QString iso = QDate(y, m, d).toString(Qt::ISODate);
        const QString fullName = columnText(events, 2);
        // The name is cut before the search, so a birthday stored earlier with a cut name is found
        // again as a duplicate.
        const QString name = fit(QStringLiteral("NAME"), fullName);
        find.addBindValue(QStringLiteral("BIRTHDAY"));
        find.addBindValue(iso);
        find.addBindValue(name);
        // A failed search ends the loop; the birthdays added before it are still committed below.
        if (!find.exec()) {
            report.problems << QCoreApplication::translate("Import", "The dates could not be searched: %1").arg(find.lastError().text());
            break;
        }
        const bool found = find.next();
        // finish releases the result so the same prepared query can run again for the next event.
        find.finish();
        if (found) {
            ++report.duplicates;
            continue;
        }
        // The stored occasion is the source's own SUBJECT text cut to the field, so its letter
        // case comes from the source.
        insert.addBindValue(fit(QStringLiteral("OCCASION"), columnText(events, 0)));
        insert.addBindValue(iso);
        insert.addBindValue(name);
        if (!insert.exec()) {
            report.problems
                << QCoreApplication::translate("Import", "The birthday of %1 could not be added: %2").arg(name, insert.lastError().text());
            continue;
        }
        // A cut name is reported only once the birthday is stored, giving the full name and the
        // number of characters kept.
        if (name.size() < fullName.size())
            report.problems << QCoreApplication::translate("Import", "The birthday of %1 was added with the name cut to the %2 characters "
                                              "the dates hold.")
                                   .arg(fullName)
                                   .arg(name.size());
        ++report.added;
    }
    // A cancel or a failed search leaves rc at SQLITE_ROW. Only a step that gave neither a row nor
    // done is reported.
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        report.problems
            << QCoreApplication::translate("Import", "The Calvaro events database could not be read to its end. %1").arg(source.errorText());
    // As with the contacts, a failed commit loses every birthday of this import, so added is
    // reset.
    if (!writer.commit(&error)) {
        report.added = 0;
        report.problems << QCoreApplication::translate("Import", "The imported birthdays could not be saved. %1").arg(error);
    }
    return report;
}

// ---------------------------------------------------------------------------------------------------------

} // namespace ContactImport
