// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The print script recorder. Generators (the booklet, its sections, the dates list) call these
// operations; each appends one command line to the print script "PRINT.TMP" in the program's private
// script folder (PrintScriptFolder.h) and applies the same change to the printer, which serves only to measure: its position,
// font, scale and printable area. Nothing reaches paper while recording; PreviewEndDoc hands the
// finished script to the player (preview window or printer).
//
// Calling order for one document: optionally PreviewPrinterReady; PreviewDestination("SCREEN"); font,
// orientation and scale settings; drawing, text and page operations; PreviewEndDoc. The first operation
// that writes a line begins the script by itself.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QIODevice;

namespace Print {

struct PreviewRecorder {
    // The script being written; none before the first line and after PreviewEndDoc. A file (QSaveFile), or while
    // the book is encrypted a buffer in memory: its script then never reaches a disk, and is handed to the player
    // as an anonymous file in memory ("/proc/self/fd/N", memoryFd) when finished.
    std::unique_ptr<QIODevice> file;
    // Lines not yet handed to the script file: they go to it in blocks (a book's script has hundreds of
    // thousands of lines). A script in memory takes each line at once.
    QByteArray pending;
    int memoryFd = -1;
    QString scriptName = QStringLiteral("PRINT.TMP");  // the full path once a script is begun
    int pageNumber = 0;
    QString destination;  // "SCREEN" or "PRINTER"; empty means "PRINTER"
    double LastPictureWidth = 0;
    double LastPictureHeight = 0;
    bool writeFailed = false;
    // What PreviewEndDoc does with the finished script: by default PreviewShow (preview window for
    // "SCREEN", straight to the printer for "PRINTER"). Replace it to print without a window, or to stop
    // before the modal window in tests; set it back with resetShowHandler().
    std::function<void(const QString& scriptName, const QStringList& variables, const QString& target)> showHandler;
    void resetShowHandler();
    bool recording() const { return file != nullptr; }
    ~PreviewRecorder();
};

PreviewRecorder& previewRecorder();
// Throws away the script being recorded (nothing of it is kept).
void cancelRecording();
// Lets go of a finished script kept in memory (after the preview closes).
void releaseMemoryScript();

// Starts a new script: page 1, any earlier "PRINT.TMP" deleted, the four header lines written.
void PreviewBegin();

// Text at the current position. CR LF moves to the start of the next line; after the text the automatic
// page break applies. LPrint: left edge at current x. RPrint: right edge at current x; a null text
// records nothing. CPrint: centred on current x; only the part before a CR is recorded.
void PreviewLPrint(const QString& text = QString());
void PreviewCPrint(const QString& text);
void PreviewRPrint(const QString& text);

// Current x = x, then the text left ("L"), centred ("C") or right ("R") aligned; lineBreak moves to the
// start of the next line afterwards.
void PreviewAlignPrint(int x, const QString& justify, const QString& text, bool lineBreak);

// Breaks text into lines of at most `width` characters (at the last blank of each window; a word longer
// than the width is cut at the width) and prints each aligned at x with a line break. Lines that are empty
// or all blanks print nothing.
void PreviewWrapPrint(const QString& justify, int x, int width, const QString& text);
// The lines PreviewWrapPrint prints, without printing them.
QStringList wrapLines(const QString& text, int width);

// A line, or a box when box is "B" (outline, colour an RGB value) or "BF" (filled, colour a palette
// index 0-15). step "STEP" (any case) makes (x2, y2) relative to (x1, y1). Empty colour: the current fore
// colour. The current position moves to the end point.
void PreviewLine(double x1, double y1, const QString& step, double x2, double y2,
                 const QString& colour = QString(), const QString& box = QString());
void PreviewLine(double x1, double y1, const QString& step, double x2, double y2, qint64 colour,
                 const QString& box = QString());

// The optional arguments of PreviewPaintPicture, written in this order when given.
struct PictureArgs {
    std::optional<double> width, height, x2, y2, width2, height2;
    std::optional<qint64> opcode;
};
// A picture file with its top-left corner at x, y; width and height (when given) become LastPictureWidth
// and LastPictureHeight. The current position does not change.
void PreviewPaintPicture(const QString& file, double x, double y, const PictureArgs& args = {});

void PreviewNewPage();
// Writes "ENDDOC", closes the script and hands it to the show handler with one empty play variable and
// PreviewGetDestination(); afterwards there is no script and the printer's position is 0, 0.
void PreviewEndDoc();

void PreviewFontName(const QString& name);
void PreviewFontSize(double size);  // 0 keeps the printer's current size
void PreviewFontBold(bool bold);
void PreviewForeColor(qint64 colour);
void PreviewOrientation(int orientation);  // 1 portrait, 2 landscape
void PreviewScaleMode(int mode);
void PreviewDestination(const QString& name);

// Position and queries: write nothing to the script.
void PreviewCurrentX(double x);
void PreviewCurrentY(double y);
double PreviewGetCurrentX();
double PreviewGetCurrentY();
double PreviewTextWidth(const QString& text);
double PreviewTextHeight(const QString& text);
double PreviewScaleWidth();
double PreviewScaleHeight();
bool PreviewGetFontBold();
int PreviewGetOrientation();
int PreviewGetScaleMode();
int PreviewPageNumber();
QString PreviewGetDestination();  // "PRINTER" when none was set
// True when the printer can print: the system's printer, or the PDF printer that is always there.
// A printer whose printable width is 0 shows "There is an error communicating with the Printer".
bool PreviewPrinterReady();

} // namespace Print
