// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintTestSupport.h"

#include "Player.h"
#include "PrintDevice.h"
#include "PrintScriptFolder.h"
#include "Recorder.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

// The member list puts m_dir before m_previous, so the temporary folder already exists when the
// old working directory is saved here for the destructor to go back to.
ScriptFolder::ScriptFolder() : m_previous(QDir::currentPath())
{
    // Relative paths now land in the temporary folder, so the "PRINT.TMP" that scriptCommands
    // reads by default is this folder's file.
    QDir::setCurrent(m_dir.path());
    Print::setPrintScriptFolder(m_dir.path());
}

ScriptFolder::~ScriptFolder()
{
    // This body runs before the members are destroyed, so the temporary folder still exists while
    // the script is closed, the script folder is cleared and the previous directory is restored.
    Print::closePlayerScript();
    Print::setPrintScriptFolder(QString());
    QDir::setCurrent(m_previous);
}

// Splits on CR LF. `crlf` is set only when the file opened; it is true if the text ends with CR LF
// and no piece still holds a lone CR or LF. For example, "A\r\nB\n" gives the pieces "A" and
// "B\n", so `crlf` is false.
QStringList readScriptLines(const QString& path, bool* crlf)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(f.readAll());
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (crlf) {
        *crlf = text.endsWith(QStringLiteral("\r\n"));
        for (const QString& l : lines)
            if (l.contains(QLatin1Char('\n')) || l.contains(QLatin1Char('\r')))
                *crlf = false;
    }
    // A closing CR LF leaves one empty last piece: "A\r\nB\r\n" splits into "A", "B", "" and is
    // returned as "A", "B".
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList scriptCommands(const QString& path)
{
    // Skips the four header lines; a file with four lines or fewer gives an empty list.
    return readScriptLines(path).mid(4);
}

void writeScript(const QString& path, const QStringList& lines)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // Every line, the last included, gets CR LF, so readScriptLines reads the same list back with
    // `crlf` true.
    for (const QString& l : lines)
        f.write(l.toUtf8() + "\r\n");
}

int pdfPageCount(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished();
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    // Returns -1 when pdfinfo prints no "Pages:" line, for instance when the file cannot be read.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

namespace {

QString pdfBoxes(const QString& pdf)
{
    QProcess p;
    // With -bbox and "-", pdftotext writes HTML to standard output, with a page element per page
    // and a word element holding each word's box. The wait is two minutes rather than QProcess's
    // default 30 seconds.
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), pdf, QStringLiteral("-") });
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

QList<PdfWord> pdfWords(const QString& pdf)
{
    QList<PdfWord> words;
    const QString html = pdfBoxes(pdf);
    // The alternation matches either a page opener or a whole word element. Each page opener
    // advances the counter, so words on the first page get 1.
    static const QRegularExpression tag(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    int page = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        PdfWord w;
        w.page = page;
        w.box = QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                       QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        w.text = m.captured(5);
        words.append(w);
    }
    return words;
}

QSizeF pdfPageSize(const QString& pdf)
{
    // Only the first match is used, so this is the first page's size.
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\"")).match(pdfBoxes(pdf));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

QString pdfText(const QString& pdf, int page)
{
    QProcess p;
    // With -f and -l on the same number, only that page is printed; -layout keeps words in their
    // columns.
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
             QString::number(page), pdf, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QImage pdfPage(const QString& pdf, int page, int dpi)
{
    QProcess p;
    // With no output root, -singlefile sends one PNG of that page to standard output. A failed run
    // gives a null image.
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                         QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                         QString::number(page), QStringLiteral("-singlefile"), pdf});
    p.waitForFinished();
    return QImage::fromData(p.readAllStandardOutput(), "PNG");
}

void resetPrinter()
{
    Print::PrintDevice& prn = Print::Printer();
    prn.usePdfPrinterOnly();  // the same pages on a machine with a print queue
    prn.setPdfOutput(QString());
    prn.printer().setPageSize(QPageSize(QPageSize::A4));
    prn.setOrientation(1);
    // Clears the drawing state, the cursor, the recorder's target and picture size, and both show
    // hooks, so nothing from one test reaches the next.
    prn.state = Print::DrawState();
    prn.currentX = prn.currentY = 0;
    Print::previewRecorder().destination.clear();
    Print::previewRecorder().LastPictureWidth = Print::previewRecorder().LastPictureHeight = 0;
    Print::previewRecorder().resetShowHandler();
    Print::previewPlayer().showWindow = nullptr;
}
