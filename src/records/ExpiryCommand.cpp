// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExpiryCommand.h"

#include "BookPassphrase.h"
#include "CalendarFeed.h"
#include "Expiry.h"
#include "Globals.h"
#include "ProgramFolder.h"
#include "Startup.h"

#include <QDate>
#include <QFileInfo>

#include <cstdio>

namespace ExpiryCommand {

namespace {

    // Printed after every command-line mistake, so the user sees both accepted forms.
    const char* const Usage = "usage: ostrel [--home DIR] --coming-up [DAYS]\n       ostrel [--home DIR] --ics OUT.ics\n";

    // Writes the reason and the usage to standard error and gives exit status 2, which run returns
    // unchanged for every command-line mistake.
    int mistake(const QString& why)
    {
        std::fprintf(stderr, "ostrel: %s\n%s", qPrintable(why), Usage);
        return 2;
    }

    // Accepts whole numbers from 0 to 36500: "7" sets 7, while "-1", "abc" or "40000" return false
    // and leave `days` as it was.
    bool isDays(const QString& text, int* days)
    {
        bool ok = false;
        const int n = text.toInt(&ok);
        if (!ok || n < 0 || n > 36500)
            return false;
        *days = n;
        return true;
    }

} // namespace

// Looks only past argument 0, the program itself, so either option anywhere in the rest of the
// line selects this command.
bool isExpiryCommand(const QStringList& arguments)
{
    return arguments.mid(1).contains(QStringLiteral("--coming-up")) || arguments.mid(1).contains(QStringLiteral("--ics"));
}

// Parses every argument before anything else, so a mistaken line exits with 2 without touching the
// book. The calendar file is then written before the coming-up list is printed.
int run(const QStringList& arguments)
{
    bool comingUp = false;
    int days = -1;
    QString ics;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        QString home, why;
        // When takeHomeOption claims the argument but fills `why`, that text is reported as the
        // mistake.
        if (takeHomeOption(arguments, i, &home, &why)) {
            if (!why.isEmpty())
                return mistake(why);
        } else if (a == QLatin1String("--coming-up")) {
            comingUp = true;
            // DAYS is optional. The next argument is taken as DAYS only when it does not start
            // with "--", so "--coming-up --ics out.ics" keeps days at -1.
            if (i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1String("--"))) {
                if (!isDays(arguments[i + 1], &days))
                    return mistake(QStringLiteral("DAYS must be a number of days from 0 up, not \"%1\"")
                                       .arg(arguments[i + 1]));
                ++i;
            }
        } else if (a == QLatin1String("--ics")) {
            if (i + 1 >= arguments.size() || arguments[i + 1].startsWith(QLatin1String("--")))
                return mistake(QStringLiteral("--ics needs the file to write"));
            // The path is made absolute here, against the working folder at the time of parsing.
            ics = QFileInfo(arguments[++i]).absoluteFilePath();
        } else {
            return mistake(QStringLiteral("unknown argument \"%1\"").arg(a));
        }
    }
    // A line holding only --home, or nothing, reaches here and exits with 2.
    if (!comingUp && ics.isEmpty())
        return mistake(QStringLiteral("nothing to do"));

    // These set-up calls run before Ostrel::DataPath is read below.
    resolveProgramFolder(arguments);
    InitialiseGlobals();
    ResetDatabasePaths();
    DetectDateFormats();
    // Only read: a missing book is not made here, nor an older one upgraded.
    if (!QFileInfo::exists(Ostrel::DataPath)) {
        std::fprintf(stderr, "ostrel: there is no book at %s\n", qPrintable(Ostrel::DataPath));
        return 1;
    }
    // Only a refusal stops the run; any other outcome goes on to read the book.
    if (OpenEncryptedBook(Ostrel::DataPath) == BookOpening::Refused)
        return 1;
    // Read once, so the calendar file and the list measure from the same day even across midnight.
    const QDate today = QDate::currentDate();
    if (!ics.isEmpty()) {
        CalendarFeed::Counts counts;
        QString error;
        if (!CalendarFeed::exportTo(Ostrel::DataPath, ics, today, &counts, &error)) {
            std::fprintf(stderr, "ostrel: the calendar could not be written: %s\n", qPrintable(error));
            return 1;
        }
        // Unreadable dates are only warned about; the run still ends with 0.
        if (counts.unreadable > 0)
            std::fprintf(stderr, "ostrel: %d date(s) that run out cannot be read and were left out\n",
                         counts.unreadable);
        if (!comingUp)
            return 0;
    }
    // -1 means no DAYS was given, so the settings' number of days is used.
    if (days < 0)
        days = Expiry::comingUpDays();
    QList<Expiry::Item> items;
    QString error;
    if (!Expiry::comingUp(Ostrel::DataPath, today, days, &items, &error)) {
        std::fprintf(stderr, "ostrel: the book could not be read: %s\n", qPrintable(error));
        return 1;
    }
    // Each item becomes one tab-separated line in UTF-8. Standard output is flushed before
    // returning.
    for (const Expiry::Item& item : std::as_const(items))
        std::fprintf(stdout, "%s\n", Expiry::listLine(item).toUtf8().constData());
    std::fflush(stdout);
    return 0;
}

} // namespace ExpiryCommand
