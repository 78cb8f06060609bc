// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system printer as the recorder and the player see it: a QPrinter (the system's default printer,
// or a PDF printer when the system has none) plus the drawing state the print script changes — current
// position, font, colours, draw mode and style, scale mode — and text measurement in the current scale.

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPrinter;

namespace Print {

// The drawing settings a print script changes; the printer and the preview page each keep one set.
struct DrawState {
    QString fontName = QStringLiteral("Times New Roman");
    double fontSize = 10;  // points
    bool bold = false;
    bool underline = false;
    qint64 foreColor = 0;  // red + 256 x green + 65536 x blue
    int drawMode = 13;     // copy pen
    int drawStyle = 0;     // solid
    int drawWidth = 1;
    int scaleMode = 1;     // twips
    bool operator==(const DrawState&) const = default;
};

class PrintDevice {
public:
    static PrintDevice& instance();
    ~PrintDevice();

    // The measuring printer, for a caller that may change its page.
    QPrinter& printer();
    bool hasSystemPrinters() const;  // the system knows at least one printer (and they are used)
    // From now on measures and prints with the PDF printer whatever printers the system has (tests,
    // which must give the same pages on every machine).
    void usePdfPrinterOnly();
    bool isPdfPrinter();             // output goes to a PDF file

    // Prints every following job into this PDF file (switches the printer to PDF output). An empty
    // name goes back to asking for a file name at each job (PDF printer) or the system printer.
    void setPdfOutput(const QString& path);
    QString pdfOutput() const { return m_pdfTarget; }
    // Asks for the PDF file name of a job when none is set; returns an empty name to cancel the job.
    // The default shows a save dialog; tests and command-line forms replace it.
    std::function<QString()> pdfFileChooser;

    // Drawing state and current position (in the current scale mode).
    DrawState state;
    double currentX = 0;
    double currentY = 0;

    int orientation();  // 1 portrait, 2 landscape
    void setOrientation(int orientation);

    // The printer's page as the user set it up: paper, orientation, margins, and whether drawing starts at
    // the paper's corner. A document that needs a page of its own saves it first and puts it back after.
    struct PageSetup {
        QPageLayout layout;
        bool fullPage = false;
    };
    PageSetup pageSetup();
    void restorePageSetup(const PageSetup& setup);
    // Paper of this size (inches), portrait, drawn from its corner over its whole area (the booklet's
    // pages: every position is measured from the paper's top-left corner).
    void setFullPaper(const QSizeF& inches);

    QFont font() const;  // the current font at its point size
    double dpiX();
    double dpiY();

    double textWidth(const QString& text);
    double textHeight(const QString& text);
    double scaleWidth();   // printable width in the current scale
    double scaleHeight();  // printable height in the current scale
    double pageWidthTwips();
    double pageHeightTwips();

    // One print job at a time: begin paints on the printer (into a temporary file beside the chosen PDF,
    // renamed into place by finishJob). beginJob returns false with an empty error when the user
    // cancelled the choice of file.
    bool beginJob(QPainter& painter, QString* error);
    bool finishJob(QPainter& painter, QString* error);
    void abortJob(QPainter& painter);
    QString lastJobFile() const { return m_lastJobFile; }
    // The printer of the running job: a fresh copy of the printer's settings for every job, so that
    // nothing of one job's output state leaks into the next.
    QPrinter* jobPrinter() const { return m_job.get(); }

private:
    PrintDevice();
    // The measuring printer, made when first needed, for reading only.
    QPrinter& device();
    // The printable area in device pixels, read from the page layout once for every change of the page: the
    // recorder asks for it at every line of text.
    const QRect& paintRect();
    std::optional<QRect> m_paintRect;

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPrinter> m_job;
    bool m_systemPrinters = false;
    bool m_pdfOnly = false;
    QString m_pdfTarget;
    QString m_jobTarget;
    QString m_jobTemp;
    QString m_lastJobFile;
    // The measures of each font used since the printer was last set up: the booklet switches between a
    // few fonts (bold and not) all the time and measures the same captions over and over, and shaping a
    // text is the dearest part of recording.
    struct FontMeasure {
        DrawState font;  // only its font name, size, bold and underline count
        QFontMetricsF metrics;
        double height;                   // device pixels
        QHash<QString, double> widths;   // device pixels, by text
    };
    FontMeasure& measure();
    std::vector<std::unique_ptr<FontMeasure>> m_measures;
    FontMeasure* m_measure = nullptr;
    double m_dpiX = 0;
    double m_dpiY = 0;
};

// The system printer.
inline PrintDevice& Printer() { return PrintDevice::instance(); }

} // namespace Print
