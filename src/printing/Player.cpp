// SPDX-License-Identifier: GPL-3.0-or-later
#include "Player.h"

#include "PlayerScript.h"
#include "PlayerSurface.h"

#include "PrintUnits.h"
#include "Progress.h"
#include "Prompt.h"
#include "Recorder.h"

#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <memory>
#include <optional>

namespace Print {

namespace {
// PreviewShow calls this when the player has no window of its own to show.
std::function<void()> g_defaultPreviewWindow;
} // namespace

void setDefaultPreviewWindow(std::function<void()> show)
{
    g_defaultPreviewWindow = std::move(show);
}

namespace {

using namespace Script;

// Plays the open script once towards one target. Screen draws one page into the page picture,
// Printer draws a page range into a print job begun at the first drawing, and Email draws nothing.
// run() seeks to the page's recorded offset and feeds each line to execute() until a Stop or a
// Fail.
class Play {
public:
    enum class Target { Screen, Printer, Email };

    // Holds references to the one shared player and printer device, not copies.
    Play(Target target) : m_target(target), m_pl(previewPlayer()), m_prn(Printer()) {}

    PlayResult run();

private:
    // Go reads on; Stop ends without error; Fail ends with the reason in m_why.
    enum class Step { Go, Stop, Fail };

    Step execute(const QString& line);
    Step fail(const QString& why)
    {
        m_why = why;
        return Step::Fail;
    }
    bool ensureJob();
    void endJob();
    bool loadPicture(const QString& file, QString& why);
    void applyCarried(const PageStart& start);
    void setBold(bool bold);
    void setOrientation(int orientation);

    Target m_target;
    PreviewPlayer& m_pl;
    PrintDevice& m_prn;
    Surface m_screen;
    Surface m_printer;
    QPainter m_screenPainter;
    QPainter m_printerPainter;
    qint64 m_line = 0;
    QString m_why;
    PlayResult m_result;
    // On the printer, the number of the page the script is now on.
    int m_pageCount = 0;
    // Page breaks read but not yet sent to the printer. They are issued only when something is
    // drawn after them, so trailing page breaks add no blank pages.
    int m_owedPages = 0;
    // Set when the job could not begin; run() then reports m_why unless that was a cancel.
    bool m_jobBegun = false;
    bool m_jobStopped = false;
    std::unique_ptr<Progress> m_progress; // a print job: the page count, with Cancel
};

void Play::setOrientation(int orientation)
{
    // The same orientation changes nothing, so the page picture is not cleared.
    if (m_prn.orientation() == orientation)
        return;
    m_prn.setOrientation(orientation);
    // On screen, the page picture is resized for the new shape; the painter must be ended on the
    // old image and begun again on the new one. The picture comes back blank white.
    if (m_target == Target::Screen) {
        const bool painting = m_screenPainter.isActive();
        if (painting)
            m_screenPainter.end();
        sizePagePicture();
        m_pl.page.fill(Qt::white);
        if (painting) {
            m_screenPainter.begin(&m_pl.page);
            m_screenPainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            m_screen.painterBegun();
        }
    }
}

// A bold setting: as any font setting, it always reaches the printer, and on the screen the page picture too.
void Play::setBold(bool bold)
{
    m_prn.state.bold = bold;
    if (m_target == Target::Screen) {
        m_pl.pageState.bold = bold;
        m_screen.fontDirty = true;
    }
    m_printer.fontDirty = true;
}

void Play::applyCarried(const PageStart& start)
{
    DrawState& printer = m_prn.state;
    if (m_target == Target::Printer) {
        printer = start.state;
    } else {
        // The page picture takes every setting; the printer only those that always reach it.
        if (m_target == Target::Screen)
            m_pl.pageState = start.state;
        printer.fontName = start.state.fontName;
        printer.fontSize = start.state.fontSize;
        printer.bold = start.state.bold;
        printer.underline = start.state.underline;
        printer.scaleMode = start.state.scaleMode;
    }
    // Orientation is set last because on screen it may remake the page picture.
    setOrientation(start.orientation);
}

// Called before each drawing on the printer. The first call begins the job and counts page 1;
// every call then sends any owed page breaks, counting each one. A failed begin with no error text
// counts as a cancel.
bool Play::ensureJob()
{
    if (m_target != Target::Printer)
        return true;
    if (!m_jobBegun) {
        QString error;
        if (!m_prn.beginJob(m_printerPainter, &error)) {
            if (error.isEmpty())
                m_result.cancelled = true;
            m_why = error;
            m_jobStopped = true;
            return false;
        }
        m_jobBegun = true;
        m_result.pagesPrinted = 1;
        m_printer.painter = &m_printerPainter;
        m_printerPainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        m_printerPainter.setBrush(Qt::NoBrush);
        m_printer.st = &m_prn.state;
        // The printer surface draws at the printer's own resolution, unzoomed.
        m_printer.dpiX = m_prn.jobPrinter()->resolution();
        m_printer.dpiY = m_prn.jobPrinter()->resolution();
        m_printer.zoom = 1;
        m_printer.keepGlyphs = true;
        m_printer.painterBegun();
    }
    for (; m_owedPages > 0; --m_owedPages) {
        m_prn.jobPrinter()->newPage();
        m_result.pagesPrinted += 1;
        m_printer.fontDirty = true;
    }
    return true;
}

void Play::endJob()
{
    // Without a begun job there is nothing to finish; a finish that fails turns the result into an
    // error.
    if (!m_jobBegun)
        return;
    m_jobBegun = false;
    QString error;
    if (!m_prn.finishJob(m_printerPainter, &error)) {
        m_result.ok = false;
        m_result.message = error;
    }
}

bool Play::loadPicture(const QString& file, QString& why)
{
    const QFileInfo info(file);
    // The cache key is path|size|modification time, so a file changed on disk is read again even
    // under the same name.
    const QString key = info.absoluteFilePath() + QLatin1Char('|') + QString::number(info.size()) + QLatin1Char('|')
                        + QString::number(info.lastModified().toMSecsSinceEpoch());
    if (key == m_pl.picPreviewKey && !m_pl.picPreview.isNull())
        return true;
    QImageReader reader(file);
    // Auto-transform applies the orientation stored in the file, such as a rotated photo.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        why = QStringLiteral("the picture file \"%1\" cannot be read (%2)").arg(file, reader.errorString());
        // A failed read clears the cache, so no older picture is drawn in its place.
        m_pl.picPreview = QImage();
        m_pl.picPreviewKey.clear();
        return false;
    }
    m_pl.picPreview = image;
    m_pl.picPreviewKey = key;
    return true;
}

Play::Step Play::execute(const QString& line)
{
    const Word w = commandWord(line);
    const bool screen = m_target == Target::Screen;
    const bool printer = m_target == Target::Printer;
    switch (w) {
    case Word::LPrint:
    case Word::CPrint:
    case Word::RPrint: {
        // The line reads "WORD x,y,text": the first blank ends the word, and the first two commas
        // after it end x and y. The text may hold more commas, for example "WORD 100,200,a,b" has
        // the text "a,b".
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        const qsizetype c1 = blank < 0 ? -1 : line.indexOf(QLatin1Char(','), blank + 1);
        const qsizetype c2 = c1 < 0 ? -1 : line.indexOf(QLatin1Char(','), c1 + 1);
        if (c2 < 0)
            return fail(QStringLiteral("a text line needs x, y and the text"));
        const double x = readNumber(QStringView(line).mid(blank + 1, c1 - blank - 1));
        const double y = readNumber(QStringView(line).mid(c1 + 1, c2 - c1 - 1));
        QString text, why;
        if (!textItems(QStringView(line).mid(c2 + 1), m_pl.PlayVariables, text, why))
            return fail(why);
        // 0 aligns left, 1 centres, 2 aligns right.
        const int align = w == Word::LPrint ? 0 : w == Word::CPrint ? 1 : 2;
        if (screen) {
            m_screen.text(align, x, y, text);
        } else if (printer) {
            if (!ensureJob())
                return Step::Stop;
            m_printer.text(align, x, y, text);
        }
        return Step::Go;
    }
    case Word::Line: {
        // Finds (x1,y1) and (x2,y2) by their brackets and commas in order; anything between the
        // two points is not checked.
        const qsizetype o1 = line.indexOf(QLatin1Char('('));
        const qsizetype k1 = o1 < 0 ? -1 : line.indexOf(QLatin1Char(','), o1 + 1);
        const qsizetype e1 = k1 < 0 ? -1 : line.indexOf(QLatin1Char(')'), k1 + 1);
        const qsizetype o2 = e1 < 0 ? -1 : line.indexOf(QLatin1Char('('), e1 + 1);
        const qsizetype k2 = o2 < 0 ? -1 : line.indexOf(QLatin1Char(','), o2 + 1);
        const qsizetype e2 = k2 < 0 ? -1 : line.indexOf(QLatin1Char(')'), k2 + 1);
        if (e2 < 0)
            return fail(QStringLiteral("a line needs two points written (x1,y1)-(x2,y2)"));
        const QStringView v(line);
        double x1 = readNumber(v.mid(o1 + 1, k1 - o1 - 1));
        double y1 = readNumber(v.mid(k1 + 1, e1 - k1 - 1));
        double x2 = readNumber(v.mid(o2 + 1, k2 - o2 - 1));
        double y2 = readNumber(v.mid(k2 + 1, e2 - k2 - 1));
        // STEP anywhere in the line makes the second point relative: (100,50)-(20,10) with STEP
        // ends at (120,60).
        if (line.contains(QLatin1String("STEP"), Qt::CaseInsensitive)) {
            x2 += x1;
            y2 += y1;
        }
        QStringView colourText, boxText;
        // After the points, an optional ",colour" and then an optional ",box".
        const qsizetype c1 = line.indexOf(QLatin1Char(','), e2 + 1);
        if (c1 >= 0) {
            const qsizetype c2 = line.indexOf(QLatin1Char(','), c1 + 1);
            colourText = c2 < 0 ? v.mid(c1 + 1) : v.mid(c1 + 1, c2 - c1 - 1);
            if (c2 >= 0)
                boxText = v.mid(c2 + 1).trimmed();
        }
        int box = 0;
        if (boxText.compare(QLatin1String("B"), Qt::CaseInsensitive) == 0)
            box = 1;
        else if (boxText.compare(QLatin1String("BF"), Qt::CaseInsensitive) == 0)
            box = 2;
        else if (!boxText.isEmpty())
            return Step::Go;  // any other box text draws nothing
        if (!screen && !printer)
            return Step::Go;
        const DrawState& st = screen ? m_pl.pageState : m_prn.state;
        QColor colour;
        // Without a colour, the line takes the fore colour of the state it is drawn with. A filled
        // box reads the number as a palette entry; anything else reads it as an RGB value.
        if (colourText.trimmed().isEmpty()) {
            colour = rgbColour(st.foreColor);
        } else {
            const qint64 value = std::llround(readNumber(colourText));
            colour = box == 2 ? PaletteColour(int(value)) : rgbColour(value);
        }
        if (screen) {
            m_screen.line(x1, y1, x2, y2, colour, box, true);
        } else {
            if (!ensureJob())
                return Step::Stop;
            m_printer.line(x1, y1, x2, y2, colour, box, false);
        }
        return Step::Go;
    }
    case Word::PaintPicture: {
        // The file name ends at the last "](" (what follows it is numbers), so a name holding "]" reads whole.
        const qsizetype b1 = line.indexOf(QLatin1Char('['));
        const qsizetype end = line.lastIndexOf(QLatin1String("]("));
        // With no "](" after the "[", the first "]" after it ends the name.
        const qsizetype b2 = b1 < 0 ? -1 : end > b1 ? end : line.indexOf(QLatin1Char(']'), b1 + 1);
        const qsizetype p1 = b2 < 0 ? -1 : line.indexOf(QLatin1Char('('), b2 + 1);
        const qsizetype a1 = p1 < 0 ? -1 : line.indexOf(QLatin1Char('<'), p1 + 1);
        if (a1 < 0)
            return fail(QStringLiteral("a picture needs [file](x)<y>"));
        const QStringView v(line);
        const QString file = line.mid(b1 + 1, b2 - b1 - 1);
        const double x = readNumber(v.mid(p1 + 1));
        const double y = readNumber(v.mid(a1 + 1));
        // The size written on the line (width, height after ">"), else the last size the recorder was given.
        double width = previewRecorder().LastPictureWidth;
        double height = previewRecorder().LastPictureHeight;
        const qsizetype a2 = line.indexOf(QLatin1Char('>'), a1 + 1);
        if (a2 >= 0) {
            const QStringList sizes = line.mid(a2 + 1).split(QLatin1Char(','));
            if (sizes.size() >= 2) {
                bool okW = false, okH = false;
                const double w2 = readNumber(sizes[0], nullptr, &okW);
                const double h2 = readNumber(sizes[1], nullptr, &okH);
                // The written size is used only if both numbers read and both are above 0.
                if (okW && okH && w2 > 0 && h2 > 0) {
                    width = w2;
                    height = h2;
                }
            }
        }
        QString why;
        // The picture is loaded for every target, so an unreadable file fails the play even where
        // nothing is drawn.
        if (!loadPicture(file, why))
            return fail(why);
        if (screen) {
            m_screen.picture(m_pl.picPreview, x, y, width, height);
        } else if (printer) {
            if (!ensureJob())
                return Step::Stop;
            m_printer.picture(m_pl.picPreview, x, y, width, height);
        }
        return Step::Go;
    }
    case Word::NewPage:
        // On screen, a page break ends the page on show, since each play draws one page.
        if (screen)
            return Step::Stop;
        if (printer) {
            m_pageCount += 1;
            // A ToPage of 1 or more stops the play once the page count passes it.
            if (m_pl.ToPage >= 1 && m_pageCount > m_pl.ToPage)
                return Step::Stop;
            // Cancel drops the whole job: nothing half-printed is kept.
            if (m_progress && !m_progress->setValue(m_pageCount - m_pl.FromPage)) {
                m_prn.abortJob(m_printerPainter);
                m_jobBegun = false;
                m_result.cancelled = true;
                m_result.pagesPrinted = 0;
                return Step::Stop;
            }
            // The break is only owed here; ensureJob sends it when the next page draws something.
            m_owedPages += 1;
        }
        return Step::Go;
    case Word::EndDoc: return Step::Stop;
    case Word::FontName:
    case Word::FontSize:
    case Word::FontBold:
    case Word::FontUnderline:
    case Word::ScaleMode: {
        // Always reach the printer; on the screen the page picture too.
        int orientation = 1;
        // A font setting goes to the printer state for every target, and on screen to the page
        // state too; without a value the play fails.
        if (!applySetting(w, line, m_prn.state, orientation))
            return fail(QStringLiteral("the setting has no value"));
        if (screen) {
            applySetting(w, line, m_pl.pageState, orientation);
            m_screen.fontDirty = true;
        }
        m_printer.fontDirty = true;
        return Step::Go;
    }
    case Word::ForeColor:
    case Word::DrawMode:
    case Word::DrawStyle: {
        int orientation = 1;
        DrawState probe;
        // The value is checked on a throwaway state first, so a bad line changes neither the
        // printer's state nor the page's.
        if (!applySetting(w, line, probe, orientation))
            return fail(QStringLiteral("the setting has no value"));
        if (screen)
            applySetting(w, line, m_pl.pageState, orientation);
        else if (printer)
            applySetting(w, line, m_prn.state, orientation);
        return Step::Go;
    }
    case Word::Orientation: {
        DrawState probe;
        int orientation = 1;
        if (!applySetting(w, line, probe, orientation))
            return fail(QStringLiteral("the setting has no value"));
        setOrientation(orientation);
        return Step::Go;
    }
    default: return Step::Go;  // a command word not listed is ignored
    }
}

PlayResult Play::run()
{
    if (!m_pl.script.isOpen()) {
        m_result.ok = false;
        m_result.message = QStringLiteral("There is no print script to play.");
        return m_result;
    }
    // Where to start, and the settings the earlier pages leave.
    PageStart start;
    if (m_target == Target::Screen) {
        // The current page is clamped into range; with no pages at all it becomes 0.
        m_pl.CurrentPage = std::clamp(m_pl.CurrentPage, 0, std::max(0, m_pl.PageTotal - 1));
        m_pl.pageLabel = QStringLiteral("Page %1 of %2").arg(m_pl.CurrentPage + 1).arg(m_pl.PageTotal);
        if (m_pl.page.isNull())
            sizePagePicture();
        m_pl.page.fill(Qt::white);
        start = m_pl.pages.at(m_pl.CurrentPage);
    } else if (m_target == Target::Printer) {
        // A start page outside the script returns the result as it stands, with no job begun.
        if (m_pl.FromPage < 1 || m_pl.FromPage > m_pl.PageTotal)
            return m_result;  // read through, nothing printed
        // A ToPage past the end, or before FromPage (0 included), becomes the last page.
        if (m_pl.ToPage > m_pl.PageTotal || m_pl.ToPage < m_pl.FromPage)
            m_pl.ToPage = m_pl.PageTotal;
        start = m_pl.pages.at(m_pl.FromPage - 1);
        // The count starts at FromPage and each page break adds one, so the progress value in
        // execute counts the pages already done.
        m_pageCount = m_pl.FromPage;
        m_progress = std::make_unique<Progress>(QStringLiteral("Printing"), true);
        m_progress->setStep(QStringLiteral("Printing page"), m_pl.ToPage - m_pl.FromPage + 1);
    } else {
        start = m_pl.pages.front();
    }
    applyCarried(start);
    if (m_target == Target::Screen) {
        m_screenPainter.begin(&m_pl.page);
        m_screenPainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        m_screen.painter = &m_screenPainter;
        m_screen.st = &m_pl.pageState;
        m_screen.dpiX = m_screen.dpiY = m_pl.pageDpi;
        m_screen.zoom = m_pl.ZoomFactor * m_pl.viewZoom;
        m_screen.painterBegun();
    }
    // Reading resumes at the page's byte offset; m_line is set so that the first line read gets
    // the page's recorded line number.
    if (!m_pl.script.seek(start.offset)) {
        m_result.ok = false;
        m_result.message = QStringLiteral("The print script \"%1\" cannot be read.").arg(m_pl.scriptName);
        return m_result;
    }
    m_line = start.line - 1;
    QString line;
    QByteArrayView bytes;
    LineReader lines(m_pl.script);
    Step step = Step::Go;
    while (step == Step::Go && lines.next(bytes)) {
        ++m_line;
        // A recorded bold setting is found in the raw bytes before any decoding and is applied
        // straight away; a negative result means the line is not one.
        if (const int bold = recordedBoldSetting(bytes); bold >= 0) {
            setBold(bold == 1);
            continue;
        }
        line = scriptText(bytes, m_pl.singleByte);
        if (isComment(line))
            continue;
        step = execute(line);
    }
    // A read error counts only when the loop ran out by itself, not after its own Stop or Fail.
    if (m_pl.script.error() != QFileDevice::NoError && step == Step::Go) {
        step = Step::Fail;
        m_why = QStringLiteral("the file cannot be read");
    }
    // The message gives the script's name, the line number, the reason and the line's first 200
    // characters.
    if (step == Step::Fail) {
        m_result.ok = false;
        m_result.message = QStringLiteral("The print script \"%1\" cannot be played: line %2 is not understood (%3).\n%4")
                               .arg(m_pl.scriptName)
                               .arg(m_line)
                               .arg(m_why, line.left(200));
        // A failed printer play aborts the job, so no partial output is kept; clearing m_jobBegun
        // then makes endJob do nothing.
        if (m_target == Target::Printer)
            m_prn.abortJob(m_printerPainter);
        m_jobBegun = false;
    } else if (m_jobStopped && !m_result.cancelled) {
        m_result.ok = false;
        m_result.message = m_why;
    }
    // Finishes the job after a normal end, which can still turn the result into an error.
    endJob();
    if (m_screenPainter.isActive())
        m_screenPainter.end();
    // The screen's layoutPage hook is called after each screen play, when it is set.
    if (m_target == Target::Screen && m_pl.layoutPage)
        m_pl.layoutPage();
    return m_result;
}

} // namespace

PreviewPlayer& previewPlayer()
{
    // A function-local static: one player for the whole program, made at the first call.
    static PreviewPlayer player;
    return player;
}

// Sizes the page picture from the primary screen, falling back to 96 dpi and 1024 × 768 when there
// is none. Portrait takes the screen width less 350 twips; for example, 1920 px at 96 dpi is 28800
// twips, less 350 is 28450, which is 1897 px wide. The other orientation takes its height from the
// screen height less the button bar and 400 twips, times 1.8.
void sizePagePicture()
{
    PreviewPlayer& pl = previewPlayer();
    PrintDevice& prn = Printer();
    double dpi = 96;
    QSize screenPx(1024, 768);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        dpi = screen->logicalDotsPerInchX();
        screenPx = screen->geometry().size();
    }
    const double screenW = screenPx.width() * 1440.0 / dpi;
    const double screenH = screenPx.height() * 1440.0 / dpi;
    double w = 0, h = 0;
    if (prn.orientation() == 1) {
        w = screenW - 350;
        h = w * prn.pageHeightTwips() / prn.pageWidthTwips();
    } else {
        h = (screenH - ButtonBarHeight - 400) * 1.8;
        w = h * prn.pageWidthTwips() / prn.pageHeightTwips();
    }
    w *= pl.viewZoom;
    h *= pl.viewZoom;
    // Both sides are at least 1 pixel.
    const QSize size(std::max(1, int(std::lround(w * dpi / 1440))), std::max(1, int(std::lround(h * dpi / 1440))));
    pl.pageDpi = dpi;
    // The image is made again only when its size changes, so a play at the same size draws onto
    // the picture already there.
    if (pl.page.size() != size) {
        pl.page = QImage(size, QImage::Format_RGB32);
        // Dots per inch divided by 0.0254 gives dots per metre: 96 dpi is 3780.
        pl.page.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
        pl.page.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
        pl.page.fill(Qt::white);
    }
}

void PreviewReset()
{
    PreviewPlayer& pl = previewPlayer();
    PrintDevice& prn = Printer();
    pl.FromPage = 1;
    pl.ToPage = 0;
    pl.viewZoom = 1;
    const qint64 foreColor = prn.state.foreColor;
    // Both states go back to their defaults, but each keeps its own fore colour.
    prn.state = DrawState();  // copy pen, solid, width 1, Times New Roman 10, not bold, twips
    prn.state.foreColor = foreColor;
    const qint64 pageFore = pl.pageState.foreColor;
    pl.pageState = prn.state;
    pl.pageState.foreColor = pageFore;
    sizePagePicture();
    double dpi = pl.pageDpi;
    // ZoomFactor is the picture's width in twips over the page's width in twips, that is, the
    // screen's scale relative to paper.
    pl.ZoomFactor = (pl.page.width() * 1440.0 / dpi) / prn.pageWidthTwips();
}

// The target is matched in upper case; anything other than screen or printer plays as Email, which
// draws nothing. A wait cursor shows for the whole play.
PlayResult playScript(const QString& target)
{
    const QString t = target.toUpper();
    Play::Target which = Play::Target::Email;
    if (t == TargetScreen)
        which = Play::Target::Screen;
    else if (t == TargetPrinter)
        which = Play::Target::Printer;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    Play play(which);
    PlayResult result = play.run();
    QGuiApplication::restoreOverrideCursor();
    return result;
}

bool PreviewPlay(const QString& target)
{
    const PlayResult result = playScript(target);
    if (!result.ok)
        tell(result.message, PromptIcon::Exclamation);
    // On failure, the message has already been shown to the user.
    return result.ok;
}

void PreviewShow(const QString& scriptName, const QStringList& variables, const QString& target)
{
    PreviewPlayer& pl = previewPlayer();
    // The variables are set before the reset, so the play that follows uses them.
    pl.PlayVariables = variables;
    PreviewReset();
    // An empty script name only resets the player.
    if (scriptName.isEmpty())
        return;
    QString error;
    if (!PreviewOpenScript(scriptName, &error)) {
        tell(error, PromptIcon::Exclamation);
        return;
    }
    pl.CurrentPage = 0;
    PreviewPlay(target);
    // The preview window opens for the screen target whatever the play's result, using the
    // player's own window if it has one, else the default.
    if (target.toUpper() == TargetScreen) {
        if (pl.showWindow)
            pl.showWindow();
        else if (g_defaultPreviewWindow)
            g_defaultPreviewWindow();
    }
}

} // namespace Print
