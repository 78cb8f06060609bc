// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the print script: its lines and command words, the settings lines and the text items; and the
// page index PreviewOpenScript makes (where every page starts and the settings it inherits).

#include "PlayerScript.h"

#include "Player.h"
#include "PrintUnits.h"
#include "TextDecoding.h"

#include <cmath>
#include <cstring>

namespace Print {

namespace Script {

Word commandWord(QStringView line)
{
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    const QStringView w = blank < 0 ? line : line.left(blank);
    auto is = [&](const char* name) { return w.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    switch (w.size()) {
    case 4: return is("LINE") ? Word::Line : Word::Other;
    case 6:
        if (is("LPRINT")) return Word::LPrint;
        if (is("CPRINT")) return Word::CPrint;
        if (is("RPRINT")) return Word::RPrint;
        if (is("ENDDOC")) return Word::EndDoc;
        return Word::Other;
    case 7: return is("NEWPAGE") ? Word::NewPage : Word::Other;
    case 8:
        if (is("FONTNAME")) return Word::FontName;
        if (is("FONTSIZE")) return Word::FontSize;
        if (is("FONTBOLD")) return Word::FontBold;
        if (is("DRAWMODE")) return Word::DrawMode;
        return Word::Other;
    case 9:
        if (is("FORECOLOR")) return Word::ForeColor;
        if (is("DRAWSTYLE")) return Word::DrawStyle;
        if (is("SCALEMODE")) return Word::ScaleMode;
        return Word::Other;
    case 11: return is("ORIENTATION") ? Word::Orientation : Word::Other;
    case 12: return is("PAINTPICTURE") ? Word::PaintPicture : Word::Other;
    case 13: return is("FONTUNDERLINE") ? Word::FontUnderline : Word::Other;
    default: return Word::Other;
    }
}

LineReader::LineReader(QFile& file)
    : m_file(file)
    , m_base(file.pos())
{
}

bool LineReader::next(QByteArrayView& line)
{
    constexpr qsizetype Block = 256 * 1024;
    while (true) {
        const char* start = m_block.constData() + m_at;
        const qsizetype left = m_block.size() - m_at;
        if (const void* end = left > 0 ? std::memchr(start, '\n', size_t(left)) : nullptr) {
            const qsizetype length = static_cast<const char*>(end) - start + 1;
            line = QByteArrayView(start, length);
            m_at += length;
            return true;
        }
        if (m_end) {
            // The last line of a file that does not end with a line end.
            if (left == 0)
                return false;
            line = QByteArrayView(start, left);
            m_at += left;
            return true;
        }
        // The next block, after the unfinished line kept from this one.
        m_base += m_at;
        m_block.remove(0, m_at);
        m_at = 0;
        const qsizetype kept = m_block.size();
        m_block.resize(kept + Block);
        const qint64 got = m_file.read(m_block.data() + kept, Block);
        m_block.resize(kept + std::max<qint64>(got, 0));
        if (got <= 0)
            m_end = true;
    }
}

// A line of the script as text: UTF-8 as this program writes it, or Windows-1252 for a script in the classic
// single-byte form (its accents, and the byte 0xFF that stands for a double quote).
QString scriptText(QByteArrayView bytes, bool singleByte)
{
    if (singleByte)
        return TextDecoding::windows1252(QByteArray::fromRawData(bytes.data(), bytes.size())).trimmed();
    return QString::fromUtf8(bytes).trimmed();
}

// A text or line command, written as the recorder writes them: nothing the page index needs.
bool isDrawingLine(QByteArrayView bytes)
{
    return bytes.startsWith("LPRINT ") || bytes.startsWith("LINE ") || bytes.startsWith("CPRINT ")
           || bytes.startsWith("RPRINT ");
}

int recordedBoldSetting(QByteArrayView bytes)
{
    if (bytes.endsWith("\r\n"))
        bytes.chop(2);
    else if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes == "FONTBOLD = TRUE")
        return 1;
    if (bytes == "FONTBOLD = FALSE")
        return 0;
    return -1;
}

bool isComment(const QString& line)
{
    return line.isEmpty() || line.startsWith(QLatin1Char('\''));
}

namespace {

// The value after the first "=" of a settings line; false when the line has none.
bool settingNumber(const QString& line, double& value)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    bool ok = false;
    value = readNumber(QStringView(line).mid(eq + 1), nullptr, &ok);
    return ok;
}

bool settingText(const QString& line, QString& value)
{
    const qsizetype q1 = line.indexOf(QLatin1Char('"'));
    const qsizetype q2 = q1 < 0 ? -1 : line.indexOf(QLatin1Char('"'), q1 + 1);
    if (q2 < 0)
        return false;
    value = line.mid(q1 + 1, q2 - q1 - 1);
    return true;
}

} // namespace

int rounded(double v)
{
    return int(std::lround(v));
}

// Applies a settings line to a carried state (the page index); false when the line is malformed.
bool applySetting(Word w, const QString& line, DrawState& st, int& orientation)
{
    double n = 0;
    switch (w) {
    case Word::FontName: return settingText(line, st.fontName);
    case Word::FontSize:
        if (!settingNumber(line, n))
            return false;
        st.fontSize = n;
        return true;
    case Word::FontBold: st.bold = line.contains(QLatin1String("TRUE")); return true;
    case Word::FontUnderline: st.underline = line.contains(QLatin1String("TRUE")); return true;
    case Word::ForeColor:
        if (!settingNumber(line, n))
            return false;
        st.foreColor = qint64(std::llround(n));
        return true;
    case Word::DrawMode:
        if (!settingNumber(line, n))
            return false;
        st.drawMode = rounded(n);
        return true;
    case Word::DrawStyle:
        if (!settingNumber(line, n))
            return false;
        st.drawStyle = rounded(n);
        return true;
    case Word::ScaleMode:
        if (!settingNumber(line, n))
            return false;
        st.scaleMode = rounded(n);
        return true;
    case Word::Orientation:
        if (!settingNumber(line, n))
            return false;
        orientation = rounded(n) == 2 ? 2 : 1;
        return true;
    default: return true;
    }
}

// Text items after the comma that follows y: quoted texts, bracketed numbers of PlayVariables, an
// apostrophe ending the line. False when the items are malformed.
bool textItems(QStringView rest, const QStringList& variables, QString& out, QString& why)
{
    qsizetype i = 0;
    const qsizetype n = rest.size();
    while (true) {
        while (i < n && (rest[i] == QLatin1Char(' ') || rest[i] == QLatin1Char(';')))
            ++i;
        if (i >= n)
            break;
        const QChar c = rest[i];
        if (c == QLatin1Char('"')) {
            const qsizetype close = rest.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0) {
                why = QStringLiteral("a text has no closing double quote");
                return false;
            }
            out += rest.mid(i + 1, close - i - 1);
            i = close + 1;
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = rest.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0) {
                why = QStringLiteral("a variable number has no closing bracket");
                return false;
            }
            bool ok = false;
            const double number = readNumber(rest.mid(i + 1, close - i - 1), nullptr, &ok);
            const qint64 index = std::llround(number);
            // A number outside the variables inserts nothing.
            if (ok && index >= 0 && index < variables.size())
                out += variables.at(index);
            i = close + 1;
        } else if (c == QLatin1Char('\'')) {
            break;
        } else {
            why = QStringLiteral("a text must be written between double quotes");
            return false;
        }
    }
    out = withoutQuotePlaceholder(out);
    return true;
}

} // namespace Script

using namespace Script;

void closePlayerScript()
{
    PreviewPlayer& pl = previewPlayer();
    if (pl.script.isOpen())
        pl.script.close();
}

bool PreviewOpenScript(const QString& scriptName, QString* error)
{
    PreviewPlayer& pl = previewPlayer();
    closePlayerScript();
    pl.pages.clear();
    pl.PageTotal = 0;
    pl.scriptName = scriptName;
    pl.script.setFileName(scriptName);
    if (!pl.script.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The print script \"%1\" cannot be read: %2").arg(scriptName, pl.script.errorString());
        return false;
    }
    // One pass: where each page starts and which settings it inherits. A line that is not UTF-8 shows a script
    // in the classic single-byte form: the pass is made again reading it so.
    pl.singleByte = false;
    for (bool again = true; again;) {
        again = false;
        pl.pages.clear();
        pl.script.seek(0);
        PageStart current;
        current.state = Printer().state;
        current.state.foreColor = 0;
        current.orientation = Printer().orientation();
        pl.pages.push_back(current);
        qint64 lineNo = 0;
        QString line;
        QByteArrayView bytes;
        LineReader lines(pl.script);
        while (lines.next(bytes)) {
            ++lineNo;
            if (!pl.singleByte && !TextDecoding::isUtf8(QByteArray::fromRawData(bytes.data(), bytes.size()))) {
                pl.singleByte = true;
                again = true;
                break;
            }
            if (isDrawingLine(bytes))
                continue;
            if (const int bold = recordedBoldSetting(bytes); bold >= 0) {
                current.state.bold = bold == 1;
                continue;
            }
            line = scriptText(bytes, pl.singleByte);
            if (isComment(line))
                continue;
            const Word w = commandWord(line);
            if (w == Word::NewPage) {
                current.offset = lines.pos();
                current.line = lineNo + 1;
                pl.pages.push_back(current);
            } else if (w >= Word::FontName && w <= Word::Orientation) {
                applySetting(w, line, current.state, current.orientation);
            }
        }
    }
    if (pl.script.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("The print script \"%1\" cannot be read: %2").arg(scriptName, pl.script.errorString());
        pl.script.close();
        pl.pages.clear();
        return false;
    }
    pl.PageTotal = int(pl.pages.size());
    return true;
}

} // namespace Print
