// The imports as the screens run them: the questions before, the summary after.

#include "ContactImport.h"
#include "ImportStores.h"

#include "Globals.h"
#include "Prompt.h"
#include "Settings.h"
#include "Startup.h"

#include <QDir>

namespace ContactImport {

using namespace detail;

QString contactsFolderQuestion(const QString& folder)
{
    return QStringLiteral("Do you want to import from your contacts folder?\n\n%1")
        .arg(QDir::toNativeSeparators(folder));
}

QString importSummary(const ImportReport& report, const QString& source, const QString& kept)
{
    QString text = QStringLiteral(
                       "The import from %1 has ended.\n\nAdded: %2\nSkipped: %3\nDuplicates (already in the %4, or met "
                       "twice): %5")
                       .arg(source)
                       .arg(report.added)
                       .arg(report.refused + report.skipped)
                       .arg(kept)
                       .arg(report.duplicates);
    if (!report.problems.isEmpty()) {
        QStringList shown = report.problems.mid(0, 12);
        if (report.problems.size() > shown.size())
            shown << QStringLiteral("... and %1 more.").arg(report.problems.size() - shown.size());
        text += QStringLiteral("\n\nNot everything could be read or kept:\n") + shown.join(QLatin1Char('\n'));
    }
    return text;
}

void tellSummary(const ImportReport& report, const QString& title, const QString& source, const QString& kept)
{
    if (!report.sourceFound)
        return;
    const PromptIcon icon = !report.sourceRead ? PromptIcon::Critical
        : report.problems.isEmpty()            ? PromptIcon::Information
                                               : PromptIcon::Exclamation;
    tell(importSummary(report, source, kept), icon, title);
}

namespace {

    // The contacts folder's import, shared by both screens: it adds addresses, never dates.
    void runContactsFolderImport(const QString& title)
    {
        const QString folder = contactsFolder();
        if (ask(contactsFolderQuestion(folder), PromptButtons::YesNo, PromptIcon::Question, title) != PromptAnswer::Yes)
            return;
        ImportReport report;
        {
            BusyPointer busy;
            report = importMailContacts(Ostrel::DataPath, folder);
        }
        tellSummary(report, ContactsFolderAddressTitle,
                    QStringLiteral("the contacts folder %1").arg(QDir::toNativeSeparators(folder)),
                    QStringLiteral("address book"));
    }

} // namespace

void runAddressImport()
{
    if (Ostrel::CalvaroInstalled
        && ask(QStringLiteral("Do you wish to import from Calvaro?"), PromptButtons::YesNo, PromptIcon::Question,
               CalvaroAddressTitle)
            == PromptAnswer::Yes) {
        ImportReport report;
        {
            BusyPointer busy;
            report = importCalvaroContacts(Ostrel::DataPath, calvaroSettingsFile());
        }
        tellSummary(report, CalvaroAddressTitle, QStringLiteral("Calvaro"), QStringLiteral("address book"));
    }
    if (Ostrel::OutlookInstalled)
        runContactsFolderImport(ContactsFolderAddressTitle);
}

void runDateImport()
{
    if (Ostrel::CalvaroInstalled
        && ask(QStringLiteral("Do you wish to import from Calvaro?"), PromptButtons::YesNo, PromptIcon::Question,
               CalvaroDateTitle)
            == PromptAnswer::Yes) {
        ImportReport report;
        {
            BusyPointer busy;
            report = importCalvaroBirthdays(Ostrel::DataPath, calvaroSettingsFile());
        }
        tellSummary(report, CalvaroDateTitle, QStringLiteral("Calvaro"), QStringLiteral("dates"));
    }
    if (Ostrel::OutlookInstalled)
        runContactsFolderImport(ContactsFolderDateTitle);
}

} // namespace ContactImport
