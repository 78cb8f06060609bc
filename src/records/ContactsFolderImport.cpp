// SPDX-License-Identifier: GPL-3.0-or-later
// The import of the contacts folder's vCards into the address book.

#include "ContactImport.h"
#include "ImportStores.h"

#include "ContactCsv.h"
#include "Progress.h"
#include "Prompt.h"
#include "RecordIdentity.h"
#include "VCard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace ContactImport {

using namespace detail;

QStringList contactFiles(const QString& root, QStringList* problems, bool testEachFile)
{
    QStringList out;
    const QStringList patterns = { QStringLiteral("*.vcf"), QStringLiteral("*.vcard") };
    // Folders come in contactFolders order, which also puts unreadable folders into problems.
    // Inside each folder, files are taken by name without regard to case, hidden ones included.
    for (const QString& folder : contactFolders(root, problems)) {
        const QFileInfoList all
            = QDir(folder).entryInfoList(patterns, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& fi : all) {
            // With testEachFile false every matching file is listed without a check, and the
            // reader reports a file it cannot open.
            if (!testEachFile || fi.isReadable())
                out << fi.filePath();
            else if (problems)
                *problems << QCoreApplication::translate("Import", "%1 could not be read.").arg(QDir::toNativeSeparators(fi.filePath()));
        }
    }
    return out;
}

namespace detail {

    AddressRow rowOf(const VCard::Contact& c, const AddressInserter& inserter, QStringList* lost)
    {
        AddressRow row;
        row.name = c.FileAs;
        row.email = c.Email1Address;
        row.homePhone = c.HomeTelephoneNumber;
        row.workPhone = c.BusinessTelephoneNumber;
        row.cellPhone = c.MobileTelephoneNumber;
        // The home fax is used unless it is blank after trimming; then the business fax is used.
        row.fax = c.HomeFaxNumber.trimmed().isEmpty() ? c.BusinessFaxNumber : c.HomeFaxNumber;
        // A card from the program's own export keeps its address text, notes and book mark as
        // written, and lost is not filled for it.
        if (c.writtenByOstrel) {
            // A card of Ostrel's own export comes back as it was written: the address text whole,
            // the notes, and the mark for the book.
            row.address = c.HomeAddress;
            row.other = c.Body;
            row.inBook = c.InBook;
        } else {
            row.address = composeAddress(c.MailingAddress, c.MailingAddressCity, c.MailingAddressState,
                                         c.MailingAddressPostalCode, c.MailingAddressCountry);
            // What the book has no column for goes into OTHER, as labelled lines; what does not fit
            // is told, never dropped silently.
            row.other = fitLines(c.OtherLines, inserter.fieldSize(QStringLiteral("OTHER")), lost);
        }
        return row;
    }

    bool readContactFile(const QString& path, ImportReport& report, QList<NamedContact>* contacts)
    {
        const QString shown = QDir::toNativeSeparators(path);
        QFile file(path);
        const bool opened = file.open(QIODevice::ReadOnly);
        // An address card is a few kilobytes; a file of many megabytes is no contacts file. (The open file's
        // size: no second look-up of the path.)
        if ((opened ? file.size() : QFileInfo(path).size()) > MaxCardFileSize) {
            report.problems << QCoreApplication::translate("Import", "%1 is too large to be a contacts file.").arg(shown);
            return false;
        }
        if (!opened) {
            report.problems << QCoreApplication::translate("Import", "%1 could not be read.").arg(shown);
            return false;
        }
        const QByteArray data = file.readAll();
        // The ending alone, in any case, decides between CSV and vCard parsing.
        if (path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) {
            const ContactCsv::Sheet sheet = ContactCsv::parse(data);
            const QList<int> map = ContactCsv::mapping(sheet.header);
            // A sheet whose header maps to no name column is refused whole.
            if (!ContactCsv::readable(map)) {
                report.problems << QCoreApplication::translate("Import", "%1: its first line names no column of a name, so it holds no "
                                                  "contacts that can be read.")
                                       .arg(shown);
                return false;
            }
            for (const QString& p : sheet.problems)
                report.problems << QStringLiteral("%1: %2.").arg(shown, p);
            // sheet.lines holds each row's line number in the file, so a row's place reads "file,
            // line N". Rows without a name are passed on with named false, and the caller skips
            // them.
            for (qsizetype i = 0; i < sheet.rows.size(); ++i) {
                NamedContact nc;
                nc.contact = ContactCsv::contactOf(sheet.header, map, sheet.rows.at(i), &nc.named);
                nc.where = QStringLiteral("%1, line %2").arg(shown).arg(sheet.lines.at(i));
                contacts->append(std::move(nc));
            }
            return true;
        }
        VCard::ParseResult parsed = VCard::parse(data);
        if (!parsed.isVCard) {
            report.problems << QCoreApplication::translate("Import", "%1 is not a vCard file.").arg(shown);
            return false;
        }
        for (const QString& p : parsed.problems)
            report.problems << QStringLiteral("%1: %2.").arg(shown, p);
        // Only some problems come as text and the rest are counted: problemCount 25 with 10 texts
        // adds "15 more lines or cards could not be read".
        if (parsed.problemCount > parsed.problems.size())
            report.problems << QCoreApplication::translate("Import", "%1: %2 more lines or cards could not be read.")
                                   .arg(shown)
                                   .arg(parsed.problemCount - parsed.problems.size());
        report.skipped += parsed.brokenCards;
        // A vCard file with no cards still returns true.
        for (const VCard::Card& card : parsed.cards) {
            NamedContact nc;
            nc.contact = VCard::toContact(card, &nc.named);
            nc.where = shown;
            contacts->append(std::move(nc));
        }
        return true;
    }

} // namespace detail

ImportReport importMailContacts(const QString& recordsPath, const QString& contactsRoot)
{
    ImportReport report;
    // A card file that cannot be read is told as it is opened, in the same words.
    const QStringList files = contactFiles(contactsRoot, &report.problems, false);
    const QFileInfo root(contactsRoot);
    // A root that cannot be listed marks the source unread. contactFolders then gave no files, so
    // the import below reads nothing, but it still opens the address book.
    if (!root.isDir() || !root.isReadable() || !root.isExecutable())
        report.sourceRead = false;
    importContactFiles(recordsPath, files, report);
    return report;
}

void importContactFiles(const QString& recordsPath, const QStringList& files, ImportReport& report, bool askEach)
{
    importContactsOf(recordsPath, files, report, askEach, nullptr);
}

void detail::importContactsOf(const QString& recordsPath, const QStringList& files, ImportReport& report, bool askEach,
                              QList<NamedContact>* kept)
{
    // The book is opened, the inserter is prepared for the same-contact test, and a transaction is
    // begun. Any failure marks the source unread with one problem, and nothing is written.
    RecordsWriter writer;
    AddressInserter inserter;
    QString error;
    if (!writer.open(recordsPath, &error) || !inserter.prepare(writer, &error, AddressInserter::Test::SameContact)
        || !writer.begin(&error)) {
        report.sourceRead = false;
        report.problems << QCoreApplication::translate("Import", "The address book could not be opened for the import. %1").arg(error);
        return;
    }
    // After Yes to all every further new contact is added, after No to all none; the names refused in this
    // import are not asked about again when the same contact turns up in another folder.
    enum class Answering {
        EachContact,
        AddAll,
        SkipAll
    } answering
        = askEach ? Answering::EachContact : Answering::AddAll;
    // Keys of contacts refused in this import. The same contact in a later file then counts as a
    // duplicate instead of being asked about again.
    QSet<QString> refusedNames;
    const QString title = ContactsFolderAddressTitle();
    const QString question = QCoreApplication::translate(
        "Import", "The following contact does NOT appear in your Address List\n\n%1\n\nDo you want to import?");
    Progress progress(title, true);
    progress.setStep(QCoreApplication::translate("Import", "Importing contacts"));
    for (const QString& path : files) {
        // The progress value is the count of named contacts read so far, and setValue returning
        // false means the user stopped. A stop inside the inner loop ends this loop at the next
        // file, and the transaction is still committed below.
        if (report.cancelled || !progress.setValue(report.read)) {
            report.cancelled = true;
            break;
        }
        QList<NamedContact> contacts;
        // A file that gives nothing readable goes into unreadFiles; readContactFile has already
        // added its problem.
        if (!readContactFile(path, report, &contacts)) {
            report.unreadFiles << QDir::toNativeSeparators(path);
            continue;
        }
        // The caller's list gets every contact of a readable file, unnamed ones included, before
        // any is tested or the import is stopped.
        if (kept)
            *kept += contacts;
        for (const NamedContact& nc : contacts) {
            if (!progress.setValue(report.read)) { // stopped between two contacts: those before are kept
                report.cancelled = true;
                break;
            }
            const VCard::Contact& c = nc.contact;
            // An unnamed contact is skipped and reported but not counted as read.
            if (!nc.named) {
                ++report.skipped;
                report.problems << QCoreApplication::translate("Import", "%1: a contact has no name (FN, N or ORG).").arg(nc.where);
                continue;
            }
            ++report.read;
            // A card that carries the UID of a record of the book (an exported card read back) updates
            // that record: no question, no second record.
            const qint64 known = RecordIdentity::recordOf(writer.db(), QStringLiteral("ADDRESS"), c.Uid);
            if (known >= 0) {
                QStringList lost;
                const AddressRow row = rowOf(c, inserter, &lost);
                bool changed = false;
                // An update that fails is reported and counted in no tally.
                if (!inserter.update(writer.db(), known, row, c.writtenByOstrel, &changed, &error)) {
                    report.problems << QCoreApplication::translate("Import", "The contact %1 could not be updated: %2").arg(c.FileAs, error);
                    continue;
                }
                // A card read back with nothing new counts as a duplicate, not as updated.
                if (!changed) {
                    ++report.duplicates;
                    continue;
                }
                if (!lost.isEmpty())
                    report.cut << QStringLiteral("%1 (%2)").arg(c.FileAs, lost.join(QStringLiteral(", ")));
                noteShortened(report, c.FileAs, inserter.shortened());
                ++report.updated;
                // Updates and additions share the pending count. If commitIfDue fails, the import
                // ends at once without the closing commit.
                ++writer.pending;
                if (!writer.commitIfDue(&error)) {
                    report.problems << QCoreApplication::translate("Import", "The updated addresses could not be saved. %1").arg(error);
                    return;
                }
                continue;
            }
            // The key is made once and used for the duplicate test, for the refused set and for
            // the insert.
            const QString key = inserter.contactKey(c.FileAs);
            // A contact whose name key or one of whose e-mails is already known, or that was
            // refused earlier in this import, counts as a duplicate and is not asked about.
            if (inserter.knownContactKey(key, c.EmailAddresses) || refusedNames.contains(key)) {
                ++report.duplicates;
                continue;
            }
            bool add = answering == Answering::AddAll;
            if (answering == Answering::EachContact) {
                ++report.asked;
                const PromptAnswer answer = askWithNormalPointer(question.arg(c.FileAs), PromptButtons::YesNoAll, title);
                // Yes and Yes to all add this contact. Yes to all and No to all also fix the
                // answer for every later contact, while No refuses only this one.
                add = answer == PromptAnswer::Yes || answer == PromptAnswer::YesToAll;
                if (answer == PromptAnswer::YesToAll)
                    answering = Answering::AddAll;
                else if (answer == PromptAnswer::NoToAll)
                    answering = Answering::SkipAll;
            }
            // In SkipAll every new contact reaches here and counts as refused, and its key is
            // remembered just like one refused by No.
            if (!add) {
                ++report.refused;
                refusedNames.insert(key);
                continue;
            }
            QStringList lost;
            const AddressRow row = rowOf(c, inserter, &lost);
            if (!lost.isEmpty())
                report.cut << QStringLiteral("%1 (%2)").arg(c.FileAs, lost.join(QStringLiteral(", ")));
            // A failed insert is reported, is counted nowhere, and the loop goes on with the next
            // contact.
            if (!inserter.insert(row, &error, &key)) {
                report.problems << QCoreApplication::translate("Import", "The contact %1 could not be added: %2").arg(c.FileAs, error);
                continue;
            }
            // The card's UID stays with the record, so the same card read again updates it.
            if (!c.Uid.isEmpty()
                && !RecordIdentity::setUid(writer.db(), QStringLiteral("ADDRESS"), inserter.lastId(), c.Uid, &error))
                report.problems << QCoreApplication::translate("Import", "The UID of %1 could not be kept: %2").arg(c.FileAs, error);
            noteShortened(report, c.FileAs, inserter.shortened());
            ++report.added;
            ++writer.pending;
            if (!writer.commitIfDue(&error)) {
                // The pending count is taken off the added count: with 7 added and 3 pending the
                // report says 4. No later contact is read.
                report.added -= writer.pending;
                report.problems << QCoreApplication::translate("Import", "The imported addresses could not be saved. %1").arg(error);
                return;
            }
        }
    }
    // The closing commit saves the last batch, also after the user stopped. If it fails, the
    // pending count is taken off report.added in the same way.
    if (!writer.commit(&error)) {
        report.added -= writer.pending;
        report.problems << QCoreApplication::translate("Import", "The last imported addresses could not be saved. %1").arg(error);
    }
}

} // namespace ContactImport
