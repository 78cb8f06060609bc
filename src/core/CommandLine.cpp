// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "ProgramFolder.h"

#include <QFileInfo>
#include <QUrl>

#include <cstdio>

#ifndef OSTREL_VERSION
// These fallbacks apply only when the build does not define the version and revision.
#define OSTREL_VERSION "0"
#endif
#ifndef OSTREL_REVISION
#define OSTREL_REVISION 0
#endif

namespace CommandLine {

namespace {

    // The toolkit's options, which its application object takes from the command line itself.
    const QStringList ToolkitOptionsWithValue = {
        QStringLiteral("platform"),
        QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),
        QStringLiteral("qwindowgeometry"),
        QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"),
        QStringLiteral("session"),
        QStringLiteral("style"),
        QStringLiteral("stylesheet"),
        QStringLiteral("display"),
        QStringLiteral("geometry"),
        QStringLiteral("name"),
        QStringLiteral("title"),
        QStringLiteral("qmljsdebugger"),
    };
    // Flags take no value; written with "=" (as in "-reverse=1"), they are not accepted and end as
    // an unknown option.
    const QStringList ToolkitFlags = {
        QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
        QStringLiteral("dograb"),  QStringLiteral("sync"),
    };

    // Builds an Error result carrying the message; every other field keeps its default.
    Parsed error(const QString& message)
    {
        Parsed p;
        p.action = Action::Error;
        p.message = message;
        return p;
    }

} // namespace

Parsed parse(const QStringList& arguments)
{
    Parsed result;
    // Arguments are read in order from index 1, and the first match decides. In "ostrel --bogus
    // --help", --bogus is reported as unknown before --help is ever seen.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == QLatin1String("--help") || a == QLatin1String("-h") || a == QLatin1String("-?")) {
            result.action = Action::Help;
            return result;
        }
        if (a == QLatin1String("--version") || a == QLatin1String("-v")) {
            result.action = Action::Version;
            return result;
        }
        // A non-empty `why` means --home was recognised but malformed.
        if (QString why; takeHomeOption(arguments, i, &result.home, &why)) {
            if (!why.isEmpty())
                return error(why);
            continue;
        }
        // The database build's switch is found anywhere in an argument, in any capitals.
        if (a.toUpper().contains(QLatin1String("/TESTDB"))) {
            result.testDb = true;
            continue;
        }
        // The toolkit's options: -name or --name, a value as the next argument or after "=".
        if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            // One or two dashes are stripped. "--style=fusion" gives the name "style" with an
            // inline value and is skipped; "-style fusion" also skips "fusion".
            QString name = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1);
            const qsizetype equals = name.indexOf(QLatin1Char('='));
            const bool inlineValue = equals >= 0;
            if (inlineValue)
                name.truncate(equals);
            // A flag name followed by "=" falls through this check; since it starts with '-', it
            // reaches the unknown-option error below.
            if (ToolkitFlags.contains(name) && !inlineValue)
                continue;
            if (ToolkitOptionsWithValue.contains(name)) {
                if (inlineValue)
                    continue;
                // A value option given as the last argument, such as "-style" alone, has no value
                // to take and is an error.
                if (i + 1 >= arguments.size())
                    return error(QStringLiteral("%1 needs a value").arg(a));
                ++i;
                continue;
            }
        }
        // Any other argument that is not empty and has no leading dash is a file. A "file:" URL is
        // turned into a local path, and the file must exist or parsing stops.
        if (!a.startsWith(QLatin1Char('-')) && !a.isEmpty()) {
            const QString file = a.startsWith(QLatin1String("file:")) ? QUrl(a).toLocalFile() : a;
            if (!QFileInfo(file).isFile())
                return error(QStringLiteral("no such file \"%1\"").arg(a));
            result.files << file;
            continue;
        }
        // An empty argument and any unrecognised dash option both end here.
        return error(QStringLiteral("unknown option \"%1\"").arg(a));
    }
    return result;
}

QString usage()
{
    return QStringLiteral(
        "usage: ostrel [--home DIR] [/TESTDB] [FILE...]           start the program (and import the files)\n"
        "       ostrel [--home DIR] --play SCRIPT --pdf OUT.pdf [--from N] [--to M]\n"
        "                                                         print a print script to a PDF file\n"
        "       ostrel [--home DIR] --book OUT.pdf [--profile NAME]\n"
        "                                                         print the booklet with the saved options to PDF\n"
        "       ostrel [--home DIR] --emergency OUT.pdf [--profile NAME]\n"
        "                                                         print the emergency page to PDF\n"
        "       ostrel [--home DIR] --ice-cards OUT.pdf [--profile NAME]\n"
        "                                                         print the wallet ICE cards to PDF\n"
        "       ostrel [--home DIR] --backup FILE                 back up the book to an archive\n"
        "       ostrel [--home DIR] --restore FILE                restore the book from an archive\n"
        "       ostrel [--home DIR] --import FILE...              contacts (vCard, CSV) and their dates into the book\n"
        "       ostrel [--home DIR] --encrypt | --decrypt         turn the encryption of the book on or off\n"
        "       ostrel [--home DIR] --coming-up [DAYS]            what runs out in the next DAYS days (30) and what has\n"
        "                                                         run out: ISO date, category, name, field (tabs between)\n"
        "       ostrel [--home DIR] --ics OUT.ics                 birthdays, anniversaries and what runs out as iCalendar\n"
        "       ostrel [--home DIR] --sync [--server URL --user NAME] [--password-fd N]\n"
        "                                                         one two-way sync with the CardDAV/CalDAV server\n"
        "       ostrel --help | --version\n"
        "\n"
        "  --home DIR   the program folder, which holds the settings (OL.ini), the databases, notes and\n"
        "               pictures (also --home=DIR); without it: $OSTREL_HOME, else the executable's folder\n"
        "               when a file named \"portable\" lies beside it, else the per-user data folder\n"
        "               (~/.local/share/ostrel) with the settings in ~/.config/ostrel/OL.ini\n"
        "  --passphrase-fd N  the encrypted book's passphrase is read from descriptor N (0: standard input),\n"
        "               for every form above but --help and --version\n"
        "  --profile NAME  the print profile of the copy: Everything (all fields), Family, Babysitter,\n"
        "               Executor, or one of your own; masked and left-out fields never reach the PDF\n"
        "  /TESTDB      a table that fails to build is skipped when the records database is rebuilt\n"
        "  -h, --help   print this text and exit\n"
        "  -v, --version  print the version and exit\n"
        "\n"
        "The toolkit's options (-platform NAME, -style NAME, ...) are accepted. See ostrel(1).\n");
}

QString programVersion()
{
    return QStringLiteral(OSTREL_VERSION);
}

QString versionText()
{
    return QStringLiteral("ostrel %1 (build %2)\n").arg(programVersion()).arg(OSTREL_REVISION);
}

int answerImmediately(const Parsed& parsed)
{
    // Run returns -1 so the caller goes on; Help and Version print to standard output and return
    // 0; Error prints to standard error and returns 2.
    switch (parsed.action) {
    case Action::Run:
        return -1;
    case Action::Help:
        std::fputs(usage().toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
        return 0;
    case Action::Version:
        std::fputs(versionText().toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
        return 0;
    case Action::Error:
        std::fprintf(stderr, "ostrel: %s\n%s", parsed.message.toLocal8Bit().constData(),
                     usage().toLocal8Bit().constData());
        return 2;
    }
    // Reached only when the action holds a value outside the enum.
    return -1;
}

} // namespace CommandLine
