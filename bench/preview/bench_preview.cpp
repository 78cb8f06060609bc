// SPDX-License-Identifier: GPL-3.0-or-later
// bench_preview: a generated booklet-like script of 2,000 pages (text, lines, boxes, a picture on
// page 1). Measures recording it, showing page 1, 1,000 and 2,000 in the preview, printing every page to
// PDF against the floor of painting the same commands straight into a QPdfWriter, and the peak memory
// of previewing against a one-page script (each previewed in a child process of its own).
// The last line is ratio=<time to show page 2,000 / time to show page 1>.

#include "Player.h"
#include "PreviewWindow.h"
#include "PrintDevice.h"
#include "PrintScriptFolder.h"
#include "Recorder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QLineEdit>
#include <QProcess>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Print;

namespace {

constexpr int Pages = 2000;
constexpr int RowsPerPage = 40;

// One page's commands, in twips, handed to a sink: recorded or painted.
struct Sink {
    std::function<void(const QString& font, double size, bool bold)> font;
    std::function<void(double x, double y, char align, const QString& text)> text;
    std::function<void(double x, double y, double w, double h, int colour, int box)> line;  // box 0 line, 1 B, 2 BF
    std::function<void(const QString& file, double x, double y, double w, double h)> picture;
    std::function<void()> newPage;
};

// Every page gets a centred title, three rules (the middle one a filled box), then RowsPerPage
// rows, each with a name, a phone number and a right-aligned page label, and finally a footer
// number. Only page 1 carries the picture.
void generate(int pages, const QString& picture, const Sink& s)
{
    for (int p = 1; p <= pages; ++p) {
        // Page 1 starts the document itself, so a new page is requested only before pages 2 and
        // later.
        if (p > 1)
            s.newPage();
        s.font(QStringLiteral("Arial"), 12, true);
        s.text(5580, 600, 'C', QStringLiteral("Ostrel - Addresses"));
        s.line(720, 900, 9720, 0, 0, 0);
        s.line(720, 940, 9720, 50, 14, 2);
        s.line(720, 1010, 9720, 0, 0, 0);
        if (p == 1)
            s.picture(picture, 6000, 1200, 3000, 2000);
        s.font(QStringLiteral("Arial"), 10, false);
        const double top = 1200;
        for (int r = 0; r < RowsPerPage; ++r) {
            // Rows sit 330 twips apart from 1200, so row 39 lands at 1200 + 39 × 330 = 14070.
            const double y = top + r * 330;
            s.text(720, y, 'L', QStringLiteral("Name %1-%2").arg(p).arg(r));
            // The phone number is (p × 37 + r) % 10000 padded to four digits. For example, p = 2
            // and r = 3 give 77, shown as 0077.
            s.text(3600, y, 'L', QStringLiteral("Phone (H): 555-%1").arg((p * 37 + r) % 10000, 4, 10, QLatin1Char('0')));
            s.text(10440, y, 'R', QStringLiteral("Page %1").arg(p));
            // A rule is drawn 290 twips under rows 4, 9, 14 and so on.
            if (r % 5 == 4)
                s.line(720, y + 290, 9720, 0, 0, 0);
            // After rows 9, 19, 29 and 39, a box with colour 255 spans from y − 1300 to y + 300.
            // For r = 9, y is 4170, so the box covers 2870 to 4470.
            if (r % 10 == 9)
                s.line(720, y - 1300, 9720, 1600, 255, 1);
        }
        s.text(5580, 15400, 'C', QStringLiteral(" %1").arg(p));
    }
}

// Forwards each command to the Preview* recording calls.
Sink recordingSink()
{
    Sink s;
    s.font = [](const QString& f, double size, bool bold) {
        PreviewFontName(f);
        PreviewFontSize(size);
        PreviewFontBold(bold);
    };
    s.text = [](double x, double y, char align, const QString& t) {
        // The text position is set through CurrentY before the aligned print, whose x is cut to an
        // int and whose alignment is passed as a one-letter string.
        PreviewCurrentY(y);
        PreviewAlignPrint(int(x), QString(QLatin1Char(align)), t, false);
    };
    s.line = [](double x, double y, double w, double h, int colour, int box) {
        // The box codes 0, 1 and 2 map to an empty string, "B" and "BF".
        PreviewLine(x, y, QStringLiteral("STEP"), w, h, qint64(colour),
                    box == 0 ? QString() : box == 1 ? QStringLiteral("B") : QStringLiteral("BF"));
    };
    s.picture = [](const QString& file, double x, double y, double w, double h) {
        // Only the width and height of PictureArgs are set. The rest keep their defaults.
        PictureArgs a;
        a.width = w;
        a.height = h;
        PreviewPaintPicture(file, x, y, a);
    };
    s.newPage = [] { PreviewNewPage(); };
    return s;
}

double msSince(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

// Reads the VmHWM line of /proc/self/status, the process's peak resident size in kB. A line such
// as "VmHWM:   51234 kB" yields 51234. The function returns 0 when the file or the line is absent.
qint64 peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

QString recordScript(int pages, const QString& picture)
{
    // showHandler is replaced with one that does nothing, so ending the document triggers no
    // display step.
    previewRecorder().showHandler = [](const QString&, const QStringList&, const QString&) {};
    PreviewDestination(QStringLiteral("SCREEN"));
    PreviewOrientation(1);
    PreviewScaleMode(1);
    generate(pages, picture, recordingSink());
    PreviewEndDoc();
    // PRINT.TMP is resolved against the current directory, which main sets to the temporary
    // directory.
    return QDir::current().filePath(QStringLiteral("PRINT.TMP"));
}

// Child process: preview a script in the window, page through it, report the peak memory.
int previewChild(const QString& script)
{
    // PlayVariables is one empty string, as in the timed preview in main.
    previewPlayer().PlayVariables = QStringList{QString()};
    PreviewReset();
    // On failure the child prints nothing, so the parent's parse yields 0.
    if (!PreviewOpenScript(script, nullptr))
        return 1;
    previewPlayer().CurrentPage = 0;
    PreviewPlay(TargetScreen);
    PreviewWindow window;
    window.show();
    // Three rounds of page jumps, including typing half of PageTotal into the page box. Each round
    // ends with processEvents, so queued events are handled before the next round and before the
    // peak is read.
    for (int round = 0; round < 3; ++round) {
        window.PreviewGoToPage(3);
        window.txtPage->setText(QString::number(previewPlayer().PageTotal / 2));
        window.PreviewGoToPage(0);
        window.PreviewGoToPage(2);
        QApplication::processEvents();
    }
    std::printf("%lld\n", peakKb());
    return 0;
}

// Runs this same executable with --preview-child on the offscreen platform, so each script's peak
// memory is measured in a process of its own. It waits up to 600000 ms, ten minutes. Output that
// is not a number parses as 0.
qint64 childPeak(const QString& self, const QString& script)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(self, {QStringLiteral("--preview-child"), script});
    p.waitForFinished(600000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed().toLongLong();
}

} // namespace

int main(int argc, char** argv)
{
    // An explicitly set platform is kept; offscreen is used only when none is given.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    // The child branch returns before any temporary directory or script is made.
    if (args.size() == 3 && args[1] == QLatin1String("--preview-child"))
        return previewChild(args[2]);

    QTemporaryDir dir;
    // The current directory moves into the temporary directory, so recordScript's PRINT.TMP is
    // written there.
    QDir::setCurrent(dir.path());
    Print::setPrintScriptFolder(dir.path());  // the script is read back from here
    const QString picture = dir.filePath(QStringLiteral("cover.png"));
    {
        QImage img(600, 400, QImage::Format_RGB32);
        QPainter p(&img);
        p.fillRect(img.rect(), QColor(40, 90, 160));
        p.fillRect(QRect(100, 100, 400, 200), QColor(240, 200, 40));
        p.end();
        img.save(picture);
    }

    // The one-page script, for the memory comparison.
    const QString onePage = dir.filePath(QStringLiteral("ONEPAGE.TMP"));
    // The one-page script is recorded and renamed first, because the next recording writes
    // PRINT.TMP again.
    recordScript(1, picture);
    QFile::rename(QStringLiteral("PRINT.TMP"), onePage);

    QElapsedTimer timer;
    timer.start();
    const QString script = recordScript(Pages, picture);
    const double recordMs = msSince(timer);
    std::printf("pages: %d, script: %.1f MB\n", Pages, QFileInfo(script).size() / 1e6);
    std::printf("record: %.1f ms\n", recordMs);

    // Preview: index once, then show pages.
    previewPlayer().PlayVariables = QStringList{QString()};
    PreviewReset();
    timer.restart();
    // The timing includes indexing every page, and the return value is not checked.
    PreviewOpenScript(script, nullptr);
    std::printf("open and index the script: %.1f ms\n", msSince(timer));
    previewPlayer().CurrentPage = 0;
    PreviewPlay(TargetScreen);
    PreviewWindow window;
    window.show();
    // Typing the number in the page box, as the user does; the three pages in turn, the fastest of 25
    // rounds for each.
    auto showOnce = [&](int page) {
        QElapsedTimer t;
        t.start();
        {
            // The box is cleared with signals blocked, so only setText reaches the window.
            // Clearing first also guarantees the text changes even if the same number was typed
            // last.
            const QSignalBlocker quiet(window.txtPage);
            window.txtPage->clear();
        }
        window.txtPage->setText(QString::number(page));
        return msSince(t);
    };
    // Each page keeps its fastest time across the 25 rounds.
    double first = 1e9, middle = 1e9, last = 1e9;
    for (int round = 0; round < 25; ++round) {
        first = std::min(first, showOnce(1));
        middle = std::min(middle, showOnce(1000));
        last = std::min(last, showOnce(Pages));
    }
    std::printf("show page 1: %.2f ms, page 1000: %.2f ms, page %d: %.2f ms (last/first %.2f)\n", first, middle, Pages,
                last, last / first);

    // Print every page to PDF, against QPainter straight into a QPdfWriter.
    const QString pdf = dir.filePath(QStringLiteral("all.pdf"));
    Printer().setPdfOutput(pdf);
    // The play and its floor in turn, twice each; the faster run of each counts (the machine is shared).
    PlayResult printed;
    // The PDF output set just above is the printer's target, and printed keeps the result for the
    // check and the page count.
    auto printAll = [&] {
        previewPlayer().FromPage = 1;
        previewPlayer().ToPage = 0;
        QElapsedTimer t;
        t.start();
        printed = playScript(TargetPrinter);
        return msSince(t);
    };
    const QString floorPdf = dir.filePath(QStringLiteral("floor.pdf"));
    auto floorAll = [&] {
        QElapsedTimer t;
        t.start();
        {
            // The floor uses A4 at 1200 dpi with 6.35 mm margins. k converts twips, 1440 per inch,
            // to 1200-dpi units, so 5580 twips becomes 4650.
            QPdfWriter writer(floorPdf);
            writer.setResolution(1200);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageMargins(QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter);
            QPainter painter(&writer);
            const double k = 1200.0 / 1440.0;
            QImage cover;
            Sink s;
            s.font = [&](const QString& f, double size, bool bold) {
                QFont font(f);
                font.setPointSizeF(size);
                font.setBold(bold);
                painter.setFont(font);
            };
            s.text = [&](double x, double y, char align, const QString& t) {
                // Metrics are taken on the writer, so widths are in its units. A 'C' text shifts
                // left by half its width and an 'R' text by its whole width. Adding the ascent
                // makes y the top of the text instead of its baseline.
                const QFontMetricsF fm(painter.font(), &writer);
                double left = x * k;
                if (align == 'C')
                    left -= fm.horizontalAdvance(t) / 2;
                else if (align == 'R')
                    left -= fm.horizontalAdvance(t);
                painter.setPen(Qt::black);
                painter.drawText(QPointF(left, y * k + fm.ascent()), t);
            };
            s.line = [&](double x, double y, double w, double h, int colour, int box) {
                const QRectF r = QRectF(QPointF(x * k, y * k), QPointF((x + w) * k, (y + h) * k)).normalized();
                // A filled box (2) is yellow, colour 255 is red and anything else is black. The
                // pen is cosmetic, so its width does not scale with the painter's transform.
                QPen pen(box == 2 ? QColor(255, 255, 0) : colour == 255 ? QColor(255, 0, 0) : QColor(0, 0, 0));
                pen.setCosmetic(true);
                painter.setPen(pen);
                // For a plain line, normalization does not change the start point when w and h are
                // not negative, so the line runs from (x, y) to (x + w, y + h).
                if (box == 0)
                    painter.drawLine(r.topLeft(), QPointF((x + w) * k, (y + h) * k));
                else {
                    if (box == 2)
                        painter.fillRect(r, QColor(255, 255, 0));
                    painter.drawRect(r);
                }
            };
            s.picture = [&](const QString& file, double x, double y, double w, double h) {
                // The picture file is decoded on first use only and reused for any later picture
                // call.
                if (cover.isNull())
                    cover.load(file);
                painter.drawImage(QRectF(x * k, y * k, w * k, h * k), cover);
            };
            s.newPage = [&] { writer.newPage(); };
            generate(Pages, picture, s);
        }
        return msSince(t);
    };
    // Each side keeps the faster of its two runs.
    double printMs = 1e12, floorMs = 1e12;
    for (int round = 0; round < 2; ++round) {
        printMs = std::min(printMs, printAll());
        // A failed print ends the run before its floor is timed.
        if (!printed.ok) {
            std::printf("print failed: %s\n", qPrintable(printed.message));
            return 1;
        }
        floorMs = std::min(floorMs, floorAll());
    }
    std::printf("print %d pages to PDF: %.0f ms (%.1f MB); floor QPainter->QPdfWriter: %.0f ms (%.1f MB); ratio %.2f\n",
                printed.pagesPrinted, printMs, QFileInfo(pdf).size() / 1e6, floorMs, QFileInfo(floorPdf).size() / 1e6,
                printMs / floorMs);

    // Peak memory of previewing, each script in a process of its own.
    closePlayerScript();
    // Both children preview in fresh processes, so neither peak includes this process's earlier
    // work.
    const qint64 peakBig = childPeak(QApplication::applicationFilePath(), script);
    const qint64 peakOne = childPeak(QApplication::applicationFilePath(), onePage);
    // A zero one-page peak prints a ratio of 0 instead of dividing by zero.
    std::printf("peak memory previewing: %d pages %lld kB, 1 page %lld kB (ratio %.2f)\n", Pages, peakBig, peakOne,
                peakOne > 0 ? double(peakBig) / double(peakOne) : 0.0);

    std::printf("ratio=%.3f\n", last / first);
    return 0;
}
