// SPDX-License-Identifier: GPL-3.0-or-later
#include "Recorder.h"

#include "Files.h"
#include "Globals.h"
#include "Player.h"
#include "PrintDevice.h"
#include "PrintScriptFolder.h"
#include "PrintUnits.h"
#include "Prompt.h"
#include "SealedBook.h"

#include <QDateTime>
#include <QBuffer>
#include <QFile>
#include <QSaveFile>

#include <sys/mman.h>
#include <unistd.h>

namespace Print {

namespace {

const QString CrLf = QStringLiteral("\r\n");

PreviewRecorder& rec()
{
    return previewRecorder();
}

void flushPending(PreviewRecorder& r)
{
    if (r.pending.isEmpty())
        return;
    if (r.file && r.file->isOpen() && r.file->write(r.pending) != r.pending.size())
        r.writeFailed = true;
    // A script kept in memory leaves no copy of its text behind.
    if (qobject_cast<QBuffer*>(r.file.get()))
        r.pending.fill('\0');
    r.pending.resize(0);
}

// Writes one line given in UTF-8, without its line end.
void writeBytes(QByteArrayView line)
{
    PreviewRecorder& r = rec();
    if (!r.file)
        PreviewBegin();
    if (!r.file->isOpen()) {
        r.writeFailed = true;  // reported once, by PreviewEndDoc
        return;
    }
    r.pending.append(line);
    r.pending.append("\r\n", 2);
    if (r.pending.size() >= 256 * 1024)
        flushPending(r);
}

void writeLine(const QString& line)
{
    writeBytes(line.toUtf8());
}

void appendPos(QByteArray& bytes, double x, double y)
{
    appendNumber(bytes, x);
    bytes.append(',');
    appendNumber(bytes, y);
}

// Text in UTF-8 at the end of the bytes; plain ASCII (most of a booklet) copied over without a conversion.
void appendUtf8(QByteArray& bytes, QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80) {
            bytes.append(text.toUtf8());
            return;
        }
    const qsizetype at = bytes.size();
    bytes.resize(at + text.size());
    char* out = bytes.data() + at;
    for (const QChar c : text)
        *out++ = char(c.unicode());
}

// A text command: keyword x,y, "text" (the text already with its quote placeholders). The line is put
// together in UTF-8 straight away, in one buffer kept from line to line: the recorder writes hundreds of
// thousands of them.
void writeTextLine(const char* keyword, double x, double y, QStringView text)
{
    static QByteArray bytes;
    bytes.resize(0);
    bytes.append(keyword);
    bytes.append(' ');
    appendPos(bytes, x, y);
    bytes.append(", \"");
    appendUtf8(bytes, text);
    bytes.append('"');
    writeBytes(bytes);
    if (qobject_cast<QBuffer*>(previewRecorder().file.get()))
        bytes.fill('\0');  // a script kept in memory leaves no copy of its text behind
}

void autoPageBreak()
{
    PrintDevice& p = Printer();
    if (p.currentY + p.textHeight(QStringLiteral("A")) > p.scaleHeight()) {
        p.currentY = 0;
        writeLine(QStringLiteral("NEWPAGE"));
        rec().pageNumber += 1;
    }
}

// LPRINT and RPRINT: one line per CR LF separated segment. measureLast false: the caller moves to the
// next line straight afterwards, so the width of the last segment would only be thrown away. (A segment
// followed by CR LF is never measured: the position goes back to the left edge.)
void printSegments(const char* keyword, const QString& original, bool measureLast = true)
{
    PrintDevice& p = Printer();
    const QString text = withQuotePlaceholder(withCrLfBreaks(original));
    qsizetype start = 0;
    while (true) {
        const qsizetype pair = text.indexOf(CrLf, start);
        const QString segment = text.mid(start, (pair < 0 ? text.size() : pair) - start);
        if (!segment.isEmpty()) {
            writeTextLine(keyword, p.currentX, p.currentY, segment);
            if (pair < 0 && measureLast)
                p.currentX += p.textWidth(segment);
            start += segment.size();
        }
        if (pair < 0)
            break;
        p.currentX = 0;
        p.currentY += p.textHeight(QStringLiteral("A"));
        start = pair + 2;
        if (start >= text.size())
            break;
    }
    autoPageBreak();
}

} // namespace

PreviewRecorder::~PreviewRecorder()
{
    pending.fill('\0');
    if (auto* saving = qobject_cast<QSaveFile*>(file.get()))
        saving->cancelWriting();
    if (auto* buffer = qobject_cast<QBuffer*>(file.get()))
        buffer->buffer().fill('\0');
    if (memoryFd >= 0)
        ::close(memoryFd);
}

void cancelRecording()
{
    PreviewRecorder& r = rec();
    r.pending.fill('\0');
    r.pending.clear();
    if (auto* saving = qobject_cast<QSaveFile*>(r.file.get()))
        saving->cancelWriting();
    if (auto* buffer = qobject_cast<QBuffer*>(r.file.get()))
        buffer->buffer().fill('\0');
    r.file.reset();
}

void releaseMemoryScript()
{
    PreviewRecorder& r = rec();
    if (r.memoryFd < 0)
        return;
    if (::ftruncate(r.memoryFd, 0) != 0) {
        // closed below all the same
    }
    ::close(r.memoryFd);
    r.memoryFd = -1;
}

namespace {

// Finishes the script: a file is committed; a script kept in memory goes into an anonymous file in memory that the
// player opens by its /proc name, and the buffer is wiped.
bool commitScript(PreviewRecorder& r)
{
    flushPending(r);
    if (r.writeFailed)
        return false;
    if (auto* saving = qobject_cast<QSaveFile*>(r.file.get()))
        return saving->commit();
    auto* buffer = qobject_cast<QBuffer*>(r.file.get());
    if (!buffer)
        return false;
    QByteArray& data = buffer->buffer();
    const int fd = ::memfd_create("ostrel-print-script", MFD_CLOEXEC);
    bool ok = fd >= 0;
    for (qsizetype done = 0; ok && done < data.size();) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        ok = n > 0;
        done += ok ? n : 0;
    }
    data.fill('\0');
    if (!ok) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    if (r.memoryFd >= 0)
        ::close(r.memoryFd);
    r.memoryFd = fd;
    r.scriptName = QStringLiteral("/proc/self/fd/%1").arg(fd);
    return true;
}

} // namespace

void PreviewRecorder::resetShowHandler()
{
    showHandler = [](const QString& name, const QStringList& variables, const QString& target) {
        PreviewShow(name, variables, target);
    };
}

PreviewRecorder& previewRecorder()
{
    static PreviewRecorder recorder;
    static const bool ready = [] {
        recorder.resetShowHandler();
        return true;
    }();
    Q_UNUSED(ready);
    return recorder;
}

void PreviewBegin()
{
    PreviewRecorder& r = rec();
    if (r.file)
        cancelRecording();
    r.pending.clear();
    r.pageNumber = 1;
    // The player may still hold the previous script open.
    closePlayerScript();
    if (SealedBook::forPath(Ostrel::DataPath)) {
        // The book is encrypted: its text is recorded in memory only.
        r.scriptName = QStringLiteral("PRINT.TMP");
        r.writeFailed = false;
        auto buffer = std::make_unique<QBuffer>();
        buffer->open(QIODevice::WriteOnly);
        r.file = std::move(buffer);
    } else {
        const QString path = printScriptPath();
        r.scriptName = path.isEmpty() ? QStringLiteral("PRINT.TMP") : path;
        r.writeFailed = path.isEmpty();
        if (!path.isEmpty())
            QFile::remove(r.scriptName);
        auto saving = std::make_unique<QSaveFile>(r.scriptName);
        saving->setDirectWriteFallback(true);
        if (r.writeFailed || !saving->open(QIODevice::WriteOnly))
            r.writeFailed = true;
        else
            makeOpenFilePrivate(saving->handle());
        r.file = std::move(saving);
    }
    const QString stars = QStringLiteral("'") + QString(62, QLatin1Char('*'));
    writeLine(stars);
    writeLine(QStringLiteral("'*      GENERATED: ")
              + formatGeneratedStamp(QDateTime::currentDateTime(), Ostrel::ShortDateFormat));
    writeLine(QStringLiteral("'* SOURCE PROGRAM: ") + programTitle());
    writeLine(stars);
}

void PreviewLPrint(const QString& text)
{
    printSegments("LPRINT", text);
}

void PreviewRPrint(const QString& text)
{
    if (text.isNull())
        return;
    printSegments("RPRINT", text);
}

namespace {

void centredPrint(const QString& original, bool measure)
{
    PrintDevice& p = Printer();
    const QString text = withQuotePlaceholder(withCrLfBreaks(original));
    const qsizetype cr = text.indexOf(QLatin1Char('\r'));
    const QString shown = cr < 0 ? text : text.left(cr);
    writeTextLine("CPRINT", p.currentX, p.currentY, shown);
    if (!text.endsWith(CrLf)) {
        if (measure)
            p.currentX += p.textWidth(text) / 2;
    } else {
        p.currentX = 0;
        p.currentY += p.textHeight(QStringLiteral("A"));
    }
    autoPageBreak();
}

} // namespace

void PreviewCPrint(const QString& original)
{
    centredPrint(original, true);
}

void PreviewAlignPrint(int x, const QString& justify, const QString& text, bool lineBreak)
{
    Printer().currentX = x;
    const QString j = justify.toUpper();
    // With a line break the position goes back to the left edge: where the text ended is not needed.
    const bool measure = !lineBreak;
    if (j == QLatin1String("C"))
        centredPrint(text, measure);
    else if (j == QLatin1String("L"))
        printSegments("LPRINT", text, measure);
    else if (j == QLatin1String("R") && !text.isNull())
        printSegments("RPRINT", text, measure);
    if (lineBreak)
        PreviewLPrint(CrLf);
}

QStringList wrapLines(const QString& original, int width)
{
    QStringList lines;
    const QString text = withCrLfBreaks(original);
    const qsizetype w = std::max(1, width);
    qsizetype start = 0;
    while (start < text.size()) {
        const QString window = text.mid(start, w);
        QString line;
        // One character more is looked at, so a line end whose CR is the window's last character is kept whole.
        const qsizetype pair = QStringView(text).mid(start, w + 1).indexOf(CrLf);
        if (pair >= 0) {
            line = window.left(pair);
            start += pair + 2;
        } else {
            const qsizetype rest = text.size() - start;
            if (rest <= w) {
                line = text.mid(start);
                start = text.size();
            } else {
                const qsizetype blank = window.lastIndexOf(QLatin1Char(' '));
                if (blank >= 0) {
                    line = window.left(blank);
                    start += blank + 1;
                } else {
                    // A word longer than the width: cut it at the width, losing nothing.
                    line = window;
                    start += w;
                }
            }
        }
        if (!line.trimmed().isEmpty())
            lines.append(line);
    }
    return lines;
}

void PreviewWrapPrint(const QString& justify, int x, int width, const QString& original)
{
    for (const QString& line : wrapLines(original, width))
        PreviewAlignPrint(x, justify, line, true);
}

void PreviewLine(double x1, double y1, const QString& step, double x2, double y2, const QString& colour,
                 const QString& box)
{
    const QString s = step.toUpper();
    QByteArray bytes;
    bytes.reserve(64);
    bytes.append("LINE (");
    appendPos(bytes, x1, y1);
    bytes.append(")-");
    bytes.append(s.toUtf8());
    bytes.append('(');
    appendPos(bytes, x2, y2);
    bytes.append("),");
    bytes.append(colour.toUtf8());
    bytes.append(',');
    bytes.append(box.toUtf8());
    writeBytes(bytes);
    PrintDevice& p = Printer();
    if (s.isEmpty()) {
        p.currentX = x2;
        p.currentY = y2;
    } else {
        p.currentX = x1 + x2;
        p.currentY = y1 + y2;
    }
}

void PreviewLine(double x1, double y1, const QString& step, double x2, double y2, qint64 colour, const QString& box)
{
    PreviewLine(x1, y1, step, x2, y2, QString::number(colour), box);
}

void PreviewPaintPicture(const QString& file, double x, double y, const PictureArgs& args)
{
    PreviewRecorder& r = rec();
    r.LastPictureWidth = args.width.value_or(0);
    r.LastPictureHeight = args.height.value_or(0);
    QString line = QStringLiteral("PAINTPICTURE [") + file + QStringLiteral("](") + formatNumber(x) + QStringLiteral(")<")
                   + formatNumber(y) + QLatin1Char('>');
    for (const std::optional<double>& v : {args.width, args.height, args.x2, args.y2, args.width2, args.height2})
        if (v)
            line += formatNumber(*v) + QLatin1Char(',');
    if (args.opcode)
        line += QString::number(*args.opcode) + QLatin1Char(',');
    writeLine(line);
}

void PreviewNewPage()
{
    writeLine(QStringLiteral("NEWPAGE"));
    Printer().currentX = 0;
    Printer().currentY = 0;
    rec().pageNumber += 1;
}

void PreviewEndDoc()
{
    PreviewRecorder& r = rec();
    if (!r.file)
        PreviewBegin();
    writeLine(QStringLiteral("ENDDOC"));
    bool written = !r.writeFailed && commitScript(r);
    r.pending.fill('\0');
    r.pending.clear();
    r.file.reset();
    if (!written)
        tell(QStringLiteral("The print script \"%1\" could not be written.").arg(r.scriptName), PromptIcon::Exclamation);
    else if (r.showHandler)
        r.showHandler(r.scriptName, QStringList{QString()}, PreviewGetDestination());
    previewPlayer().CurrentPage = 0;
    closePlayerScript();
    r.file.reset();
    Printer().currentX = 0;
    Printer().currentY = 0;
}

void PreviewFontName(const QString& name)
{
    const QString trimmed = name.trimmed();
    writeLine(QStringLiteral("FONTNAME = \"") + trimmed + QLatin1Char('"'));
    Printer().state.fontName = trimmed;
}

void PreviewFontSize(double size)
{
    if (size == 0)
        size = Printer().state.fontSize;
    QByteArray bytes("FONTSIZE = ");
    appendNumber(bytes, size);
    writeBytes(bytes);
    Printer().state.fontSize = size;
}

void PreviewFontBold(bool bold)
{
    writeBytes(bold ? QByteArrayView("FONTBOLD = TRUE") : QByteArrayView("FONTBOLD = FALSE"));
    Printer().state.bold = bold;
}

void PreviewForeColor(qint64 colour)
{
    QByteArray bytes("FORECOLOR = ");
    bytes.append(QByteArray::number(colour));
    writeBytes(bytes);
    Printer().state.foreColor = colour;
}

void PreviewOrientation(int orientation)
{
    writeLine(QStringLiteral("ORIENTATION = ") + QString::number(orientation));
    Printer().setOrientation(orientation);
}

void PreviewScaleMode(int mode)
{
    writeLine(QStringLiteral("SCALEMODE = ") + QString::number(mode));
    Printer().state.scaleMode = mode;
}

void PreviewDestination(const QString& name)
{
    rec().destination = name;
}

void PreviewCurrentX(double x)
{
    Printer().currentX = x;
}

void PreviewCurrentY(double y)
{
    Printer().currentY = y;
}

double PreviewGetCurrentX()
{
    return Printer().currentX;
}

double PreviewGetCurrentY()
{
    return Printer().currentY;
}

double PreviewTextWidth(const QString& text)
{
    return Printer().textWidth(text);
}

double PreviewTextHeight(const QString& text)
{
    return Printer().textHeight(text);
}

double PreviewScaleWidth()
{
    return Printer().scaleWidth();
}

double PreviewScaleHeight()
{
    return Printer().scaleHeight();
}

bool PreviewGetFontBold()
{
    return Printer().state.bold;
}

int PreviewGetOrientation()
{
    return Printer().orientation();
}

int PreviewGetScaleMode()
{
    return Printer().state.scaleMode;
}

int PreviewPageNumber()
{
    return rec().pageNumber;
}

QString PreviewGetDestination()
{
    const QString d = rec().destination;
    return d.isEmpty() ? QStringLiteral("PRINTER") : d;
}

bool PreviewPrinterReady()
{
    // The PDF printer stands in when the system has no printer, so there is always one to ask.
    if (Printer().scaleWidth() != 0)
        return true;
    tell(QStringLiteral("There is an error communicating with the Printer"), PromptIcon::Exclamation);
    return false;
}

} // namespace Print
