// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayCommand.h"

#include "Player.h"
#include "PrintDevice.h"
#include "ProgramFolder.h"

#include <QFileInfo>
#include <cstdio>

namespace Print {

namespace {

// Usage goes to stdout for --help, and to stderr after every usage error.
const char* const Usage =
    "usage: ostrel [--home DIR] --play SCRIPT --pdf OUT.pdf [--from N] [--to M]\n"
    "  Prints the pages N to M (default: all) of the print script SCRIPT into the PDF file OUT.pdf.\n";

// Every message is prefixed "ostrel: " and written in the local 8-bit encoding.
void err(const QString& text)
{
    std::fprintf(stderr, "ostrel: %s\n", text.toLocal8Bit().constData());
}

// Exit code 2 marks a usage error.
int usageError(const QString& text)
{
    err(text);
    std::fputs(Usage, stderr);
    return 2;
}

// Returns false for text that is not a whole number, or one below `minimum`; `value` is written
// either way. For example, "0" with minimum 1 gives false.
bool pageNumber(const QString& text, int minimum, int& value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok && value >= minimum;
}

} // namespace

bool isPlayCommand(const QStringList& arguments)
{
    return arguments.mid(1).contains(QStringLiteral("--play"));
}

int runPlayCommand(const QStringList& arguments)
{
    QString script, pdf, home;
    int from = 1;
    int to = 0;
    bool haveFrom = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Takes the next argument as this option's value and advances i past it. It fails when
        // there is no next argument or it starts with "--", so "--pdf --from 2" is an error and
        // "--from" is never taken as a file name.
        auto value = [&](QString& out) {
            if (i + 1 >= arguments.size() || arguments[i + 1].startsWith(QLatin1String("--")))
                return false;
            out = arguments[++i];
            return true;
        };
        QString text;
        if (a == QLatin1String("--play")) {
            if (!value(script))
                return usageError(QStringLiteral("--play needs the name of a print script"));
        } else if (a == QLatin1String("--pdf")) {
            if (!value(pdf))
                return usageError(QStringLiteral("--pdf needs the name of the PDF file to write"));
        } else if (QString why; takeHomeOption(arguments, i, &home, &why)) {
            if (!why.isEmpty())
                return usageError(why);
        } else if (a == QLatin1String("--from")) {
            // "--from 0", "--from x" and a bare "--from" all fail here.
            if (!value(text) || !pageNumber(text, 1, from))
                return usageError(QStringLiteral("--from needs a page number of 1 or more"));
            haveFrom = true;
        } else if (a == QLatin1String("--to")) {
            if (!value(text) || !pageNumber(text, 1, to))
                return usageError(QStringLiteral("--to needs a page number of 1 or more"));
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(Usage, stdout);
            return 0;
        } else {
            return usageError(QStringLiteral("unknown argument \"%1\"").arg(a));
        }
    }
    if (script.isEmpty())
        return usageError(QStringLiteral("--play needs the name of a print script"));
    if (pdf.isEmpty())
        return usageError(QStringLiteral("--pdf is required: the PDF file to write"));
    // A `to` of 0 means up to the last page; otherwise it must not come before `from`, so "--from
    // 5 --to 3" is refused.
    if (to != 0 && to < from)
        return usageError(QStringLiteral("--to %1 comes before --from %2").arg(to).arg(from));
    Q_UNUSED(haveFrom);

    // The program folder is resolved only once the arguments are known to be good.
    resolveProgramFolder(arguments);
    PrintDevice& printer = Printer();
    printer.setPdfOutput(pdf);
    PreviewPlayer& pl = previewPlayer();
    // The script is played with a list holding one empty variable.
    pl.PlayVariables = QStringList{QString()};
    PreviewReset();
    QString error;
    if (!PreviewOpenScript(script, &error)) {
        err(error);
        return 1;
    }
    // Only `from` is checked against the page total here; a `to` of 0, or one past the end, is
    // turned into the page total by playScript.
    if (from > pl.PageTotal) {
        err(QStringLiteral("the print script \"%1\" has %2 page(s); there is no page %3")
                .arg(script).arg(pl.PageTotal).arg(from));
        closePlayerScript();
        return 1;
    }
    pl.FromPage = from;
    pl.ToPage = to;
    // Plays straight into the printer, which has been pointed at the PDF file.
    const PlayResult result = playScript(TargetPrinter);
    closePlayerScript();
    if (!result.ok) {
        err(result.message);
        return 1;
    }
    // pagesPrinted stays 0 when the range holds no drawing, because the job only begins at the
    // first thing drawn.
    if (result.pagesPrinted == 0) {
        err(QStringLiteral("nothing was printed: pages %1 to %2 of \"%3\" draw nothing").arg(from).arg(pl.ToPage).arg(script));
        return 1;
    }
    // pl.ToPage is read after playing, so it shows the last page actually asked for rather than 0.
    std::printf("Printed %d page(s) (%d to %d of %d) to %s\n", result.pagesPrinted, from, pl.ToPage, pl.PageTotal,
                QFileInfo(pdf).absoluteFilePath().toLocal8Bit().constData());
    return 0;
}

} // namespace Print
