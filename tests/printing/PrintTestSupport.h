// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers of the printing tests: a working folder for "PRINT.TMP", reading the script back, and reading a
// printed PDF through poppler (its text, its page count and its pages as pictures).

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Makes a fresh temporary folder the current directory, and the folder of the print script, for the life of
// the object.
class ScriptFolder {
public:
    ScriptFolder();
    ~ScriptFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// The lines of a script file; `crlf` says whether every line ended with CR LF.
QStringList readScriptLines(const QString& path, bool* crlf = nullptr);
// The command lines of "PRINT.TMP" after its four header lines.
QStringList scriptCommands(const QString& path = QStringLiteral("PRINT.TMP"));
// Writes a script of these lines (CR LF ends, UTF-8).
void writeScript(const QString& path, const QStringList& lines);

int pdfPageCount(const QString& pdf);
// One word of a printed PDF as poppler places it: its page (1-based), its box in points from the top-left
// corner of the page, and its text.
struct PdfWord {
    int page = 0;
    QRectF box;
    QString text;
};
QList<PdfWord> pdfWords(const QString& pdf);
QSizeF pdfPageSize(const QString& pdf); // points, of the first page
QString pdfText(const QString& pdf, int page);  // one page, layout kept
QImage pdfPage(const QString& pdf, int page, int dpi);

// Puts the printer back to its start state between tests (PDF output off, A4 portrait, twips).
void resetPrinter();
