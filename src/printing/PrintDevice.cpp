// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintDevice.h"

#include "Files.h"
#include "PrintUnits.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QUuid>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace Print {

// Keeps one measuring QPrinter per process, made lazily by device(), from which the recorder reads
// page size, DPI, printable area and text measures. A separate QPrinter is copied from it for each
// print job. printer() serves callers that may change the page, so it drops the cached paint
// rectangle; device() is for reading only. Font measures are cached per font, each with widths per
// text, and setPdfOutput drops them because the resolution may change. A job runs beginJob, then
// painting, then finishJob or abortJob; PDF output goes to a hidden temporary file beside the
// target, renamed over it only on success.
PrintDevice& PrintDevice::instance()
{
    static PrintDevice device;
    return device;
}

PrintDevice::PrintDevice()
{
    // Without a widget application the default chooser returns an empty name, which beginJob
    // treats as a cancelled job.
    pdfFileChooser = [] {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return QString();
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), QStringLiteral("Print to File"),
                                            QDir::home().filePath(QStringLiteral("Ostrel.pdf")),
                                            QStringLiteral("PDF files (*.pdf)"));
    };
}

PrintDevice::~PrintDevice() = default;

QPrinter& PrintDevice::printer()
{
    // The caller may change the page: its printable area is read again when next asked for.
    QPrinter& p = device();
    // The reset comes after device(), which may have just made the printer.
    m_paintRect.reset();
    return p;
}

QPrinter& PrintDevice::device()
{
    if (!m_printer) {
        m_paintRect.reset();
        // The presence of system printers is decided once, when the printer is made;
        // usePdfPrinterOnly drops a non-PDF printer so that the decision is made again.
        m_systemPrinters = hasSystemPrinters();
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // The printer becomes PDF when the system has no usable printer or a PDF file is set;
        // otherwise it keeps QPrinter's default printer.
        if (!m_systemPrinters || !m_pdfTarget.isEmpty()) {
            // Always a printer: the PDF printer, with the paper of the user's measurement system and the
            // quarter-inch unprintable edge of a typical desktop printer.
            m_printer->setOutputFormat(QPrinter::PdfFormat);
            // Letter for the US measurement system, A4 otherwise; 6.35 mm is a quarter inch.
            const bool us = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
            m_printer->setPageSize(QPageSize(us ? QPageSize::Letter : QPageSize::A4));
            m_printer->setPageMargins(QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter);
        }
        // Positions start at the printable area's corner, not the paper's.
        m_printer->setFullPage(false);
        // The DPI is cached here and in setPdfOutput; dpiX and dpiY call device() first so that
        // these values are set.
        m_dpiX = m_printer->logicalDpiX();
        m_dpiY = m_printer->logicalDpiY();
    }
    return *m_printer;
}

bool PrintDevice::hasSystemPrinters() const
{
    // With m_pdfOnly set, the system's printers are not queried at all.
    return !m_pdfOnly && !QPrinterInfo::availablePrinters().isEmpty();
}

void PrintDevice::usePdfPrinterOnly()
{
    m_pdfOnly = true;
    // Only a non-PDF printer is dropped; the next device() remakes it as PDF, since
    // hasSystemPrinters is now false.
    if (m_printer && m_printer->outputFormat() != QPrinter::PdfFormat)
        m_printer.reset();
}

bool PrintDevice::isPdfPrinter()
{
    return device().outputFormat() == QPrinter::PdfFormat;
}

void PrintDevice::setPdfOutput(const QString& path)
{
    m_pdfTarget = path;
    QPrinter& p = printer();
    // The page layout and full-page flag are saved before the format switch and restored after it,
    // so the user's page stays the same.
    if (!path.isEmpty() && p.outputFormat() != QPrinter::PdfFormat) {
        const PageSetup setup = pageSetup();
        p.setOutputFormat(QPrinter::PdfFormat);
        restorePageSetup(setup);
    }
    // A format change can change the resolution, so the DPI is read again and every font measure
    // is dropped; m_measure is cleared first because it points into the vector.
    m_dpiX = p.logicalDpiX();
    m_dpiY = p.logicalDpiY();
    m_measure = nullptr;
    m_measures.clear();
}

int PrintDevice::orientation()
{
    return device().pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

void PrintDevice::setOrientation(int orientation)
{
    const auto o = orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
    // A running job follows too, so its later pages take the new orientation.
    printer().setPageOrientation(o);
    if (m_job)
        m_job->setPageOrientation(o);
}

PrintDevice::PageSetup PrintDevice::pageSetup()
{
    QPrinter& p = device();
    return PageSetup { p.pageLayout(), p.fullPage() };
}

void PrintDevice::restorePageSetup(const PageSetup& setup)
{
    QPrinter& p = printer();
    p.setPageLayout(setup.layout);
    p.setFullPage(setup.fullPage);
}

void PrintDevice::setFullPaper(const QSizeF& inches)
{
    QPrinter& p = printer();
    // FuzzyMatch lets a size close to a standard paper be that paper.
    p.setPageSize(QPageSize(inches, QPageSize::Inch, QString(), QPageSize::FuzzyMatch));
    p.setPageOrientation(QPageLayout::Portrait);
    p.setFullPage(true);
}

QFont PrintDevice::font() const
{
    QFont f(state.fontName);
    // A size of zero or less gives 10 points.
    f.setPointSizeF(state.fontSize > 0 ? state.fontSize : 10);
    f.setBold(state.bold);
    f.setUnderline(state.underline);
    return f;
}

double PrintDevice::dpiX()
{
    // Called for its effect of making the printer and setting the cached DPI.
    device();
    return m_dpiX;
}

double PrintDevice::dpiY()
{
    device();
    return m_dpiY;
}

PrintDevice::FontMeasure& PrintDevice::measure()
{
    auto sameFont = [this](const DrawState& f) {
        return f.fontSize == state.fontSize && f.bold == state.bold && f.underline == state.underline
               && f.fontName == state.fontName;
    };
    // Only the name, size, bold and underline are compared, so colour or position changes reuse
    // the same measure.
    if (m_measure && sameFont(m_measure->font))
        return *m_measure;
    QPrinter& p = device();
    m_measure = nullptr;
    for (const auto& m : m_measures)
        if (sameFont(m->font))
            m_measure = m.get();
    if (!m_measure) {
        // Past 32 fonts the whole list is dropped; m_measure was already cleared above.
        if (m_measures.size() >= 32)
            m_measures.clear();
        // Measured on the printer's device, so widths and height are in its pixels.
        QFontMetricsF fm(font(), &p);
        const double height = fm.height();
        m_measures.push_back(std::make_unique<FontMeasure>(FontMeasure { state, fm, height, {} }));
        m_measure = m_measures.back().get();
    }
    return *m_measure;
}

double PrintDevice::textWidth(const QString& text)
{
    FontMeasure& m = measure();
    auto known = m.widths.constFind(text);
    if (known == m.widths.cend()) {
        double widest = 0;
        // A multi-line text is as wide as its widest line, and carriage returns are removed so
        // CRLF lines measure the same: "ab\ncdef" is as wide as "cdef".
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, m.metrics.horizontalAdvance(QString(line).remove(QLatin1Char('\r'))));
        if (m.widths.size() >= 20000)
            m.widths.clear();
        // Widths are cached in device pixels, keyed by the whole text, so a change of scale mode
        // reuses them and only the conversion runs each time.
        known = m.widths.insert(text, widest);
    }
    return pixelsToUnits(*known, state.scaleMode, false, dpiX());
}

double PrintDevice::textHeight(const QString& text)
{
    // Each newline adds one line: "a\nb" is two font heights.
    const double lines = 1 + text.count(QLatin1Char('\n'));
    return pixelsToUnits(measure().height * lines, state.scaleMode, true, dpiY());
}

const QRect& PrintDevice::paintRect()
{
    QPrinter& p = device();
    // Computed once per page change; printer() clears it.
    if (!m_paintRect)
        m_paintRect = p.pageLayout().paintRectPixels(p.resolution());
    return *m_paintRect;
}

double PrintDevice::scaleWidth()
{
    return pixelsToUnits(paintRect().width(), state.scaleMode, false, dpiX());
}

double PrintDevice::scaleHeight()
{
    return pixelsToUnits(paintRect().height(), state.scaleMode, true, dpiY());
}

double PrintDevice::pageWidthTwips()
{
    // Points times 20 gives twips: an A4 width of 595.28 points is about 11906 twips.
    return device().pageLayout().fullRectPoints().width() * 20.0;
}

double PrintDevice::pageHeightTwips()
{
    return device().pageLayout().fullRectPoints().height() * 20.0;
}

namespace {

// The PDF engine takes a buffer the size of a page's drawing, compresses it and frees it, page after page.
// Left to its defaults the C library hands that memory back to the system after each page and faults it in
// again for the next, which costs a long booklet more than the compression itself; it is kept instead.
void keepPageBuffers()
{
#ifdef __GLIBC__
    static const bool done = [] {
        // Runs once per process through the static's initializer: blocks under 32 MiB come from
        // the heap, and the heap is trimmed only when 128 MiB lie free at its top.
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
        return true;
    }();
    (void)done;
#endif
}

} // namespace

bool PrintDevice::beginJob(QPainter& painter, QString* error)
{
    keepPageBuffers();
    QPrinter& measuring = printer();
    if (measuring.outputFormat() == QPrinter::PdfFormat) {
        // A PDF job gets a fresh PDF printer; a system job opens the same printer by its name.
        m_job = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_job->setOutputFormat(QPrinter::PdfFormat);
    } else {
        m_job = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(measuring.printerName()), QPrinter::HighResolution);
    }
    // The job takes the measuring printer's page layout and full-page flag, so the printed pages
    // match the measured ones.
    m_job->setPageLayout(measuring.pageLayout());
    m_job->setFullPage(measuring.fullPage());
    m_job->setDocName(QStringLiteral("Ostrel"));
    QPrinter& p = *m_job;
    // Cleared so that a job without a file leaves no stale names for finishJob or abortJob.
    m_jobTarget.clear();
    m_jobTemp.clear();
    if (p.outputFormat() == QPrinter::PdfFormat) {
        QString target = m_pdfTarget;
        // A set target wins over the chooser; an empty result cancels the job with a cleared
        // error, which tells a cancel from a failure.
        if (target.isEmpty() && pdfFileChooser)
            target = pdfFileChooser();
        if (target.isEmpty()) {
            if (error)
                error->clear();
            return false;
        }
        // The temporary name is a dot, the file name, 8 characters of a fresh UUID and ".part",
        // placed in the target's own folder.
        m_jobTarget = QFileInfo(target).absoluteFilePath();
        const QFileInfo info(m_jobTarget);
        m_jobTemp = info.dir().filePath(QStringLiteral(".%1.%2.part")
                                            .arg(info.fileName(), QUuid::createUuid().toString(QUuid::Id128).left(8)));
        p.setOutputFileName(m_jobTemp);
    }
    // The message names the file for PDF output and the printer otherwise; the temporary file and
    // the job printer are discarded.
    if (!painter.begin(&p)) {
        if (error)
            *error = m_jobTarget.isEmpty() ? QStringLiteral("The printer could not start the print job.")
                                           : QStringLiteral("The file \"%1\" could not be written.").arg(m_jobTarget);
        if (!m_jobTemp.isEmpty())
            QFile::remove(m_jobTemp);
        m_job.reset();
        return false;
    }
    return true;
}

bool PrintDevice::finishJob(QPainter& painter, QString* error)
{
    // The job printer is dropped whether or not end succeeded.
    const bool ended = painter.end();
    m_job.reset();
    // With no temporary file it was a system printer job, and its result is end's.
    if (m_jobTemp.isEmpty())
        return ended;
    QString why;
    // A failed end or rename removes the temporary file, so no partial PDF is left; the reason
    // from renameOver is appended, and the message is trimmed when the reason is empty.
    if (!ended || !renameOver(m_jobTemp, m_jobTarget, &why)) {
        QFile::remove(m_jobTemp);
        if (error)
            *error = QStringLiteral("The file \"%1\" could not be written. %2").arg(m_jobTarget, why).trimmed();
        return false;
    }
    // The last job's file is recorded only on success.
    m_lastJobFile = m_jobTarget;
    return true;
}

void PrintDevice::abortJob(QPainter& painter)
{
    // The job is aborted only while painting is active, but the job printer and any temporary file
    // are dropped either way.
    if (painter.isActive()) {
        if (m_job)
            m_job->abort();
        painter.end();
    }
    m_job.reset();
    if (!m_jobTemp.isEmpty())
        QFile::remove(m_jobTemp);
}

} // namespace Print
