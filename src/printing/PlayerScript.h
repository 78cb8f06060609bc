// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The print script as the player reads it: its lines (UTF-8, or Windows-1252 for a script in the classic
// single-byte form), their command words, the settings lines and the text items of a text line. Shared by
// the page index (PreviewOpenScript) and the play of a page.

#include "PrintDevice.h"

#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace Print::Script {

// The command words; the settings commands (FontName to Orientation) move state from one page to the next.
enum class Word { None, LPrint, CPrint, RPrint, Line, PaintPicture, NewPage, EndDoc, FontName, FontSize, FontBold,
                  FontUnderline, ForeColor, DrawMode, DrawStyle, ScaleMode, Orientation, Other };

Word commandWord(QStringView line);
// Reads the lines of a script from the file's current position on, in large blocks (a booklet's script has
// over a million lines, and reading them one by one through the file costs more than the rest of the index).
class LineReader {
public:
    explicit LineReader(QFile& file);
    // The bytes of the next line, line end included, valid until the next call. False at the end (or on a read
    // error: the file's error() says).
    bool next(QByteArrayView& line);
    // The position in the file just after the last line given.
    qint64 pos() const { return m_base + m_at; }

private:
    QFile& m_file;
    QByteArray m_block;
    qsizetype m_at = 0; // start of the next line in the block
    qint64 m_base = 0;  // file position of the block's first byte
    bool m_end = false;
};
// A line as text, without its line end and surrounding blanks.
QString scriptText(QByteArrayView bytes, bool singleByte);
// A text or line command, written as the recorder writes them: nothing the page index needs.
bool isDrawingLine(QByteArrayView bytes);
// A bold setting written as the recorder writes it, "FONTBOLD = TRUE" or "FALSE" and the line end: 1 or 0, read
// without making text of it (a booklet writes one before and after every label); -1 for any other line.
int recordedBoldSetting(QByteArrayView bytes);
bool isComment(const QString& line);
int rounded(double v);
// Applies a settings line to a carried state; false when the line is malformed.
bool applySetting(Word w, const QString& line, DrawState& st, int& orientation);
// The text items after the comma that follows y: quoted texts, bracketed numbers of the play variables,
// an apostrophe ending the line. False (with the reason) when they are malformed.
bool textItems(QStringView rest, const QStringList& variables, QString& out, QString& why);

} // namespace Print::Script
