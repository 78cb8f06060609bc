// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page kit every booklet section and report page shares: the layout state BookLayout, the index
// BookIndex, the common start routine ReportSetup and the page furniture (footer, rule line, heading
// and separator bands). All positions are in the recorder's current scale (twips for the booklet).

#include <QString>
#include <QStringList>

namespace Print {

struct BookLayoutState {
    // Filled by the booklet composer before any section runs.
    QString BookFontName;    // empty: ReportSetup uses "Arial"
    double BookFontSize = 0; // points; headings use this plus 1
    QString BookSize;        // "8.5'' X 11''", "8.27'' X 11.69''" or "6'' X 8.5''"
    int LeftMargin = 0;      // x of the text's left edge; the text area ends at PageWidth - LeftMargin
    int TopMargin = 0;       // y of every page heading
    int PageWidth = 0;
    int PageHeight = 0;
    bool WithSettings = false;  // coloured bands (true) or thin rule lines (false)
    int HeadingColour = 0;      // palette index 0-15 of the bands
    int HeadingFontColour = 0;  // palette index of text printed on coloured bars
    // Kept up to date by the sections.
    int LineCount = 0;
    int SectionLimit = 0;
    int HeadingBottom = 0;
    int BandTop = 0;
    int BandBottom = 0;
    int ColumnTop = 0;
    int RecordTop = 0;
    int LinesPerPage = 0;
    int BoxBottom = 0;
};

inline BookLayoutState BookLayout;

// The booklet's index: entry 0 exists and stays empty; entries 1 to count follow in the order added.
struct BookIndexList {
    QStringList topics{QString()};
    QStringList pages{QString()};
    int count = 0;
    void clear()
    {
        topics = QStringList{QString()};
        pages = QStringList{QString()};
        count = 0;
    }
};

inline BookIndexList BookIndex;

// Adds an index entry; page is the recorder's page number as plain digits.
void AddIndexEntry(const QString& topic, const QString& page);

// Common start of a report: hourglass pointer, destination "SCREEN", font BookFontName ("Arial" when
// empty), font size (0 -> 10), orientation (0 -> 1 portrait), scale mode (0 -> 6 millimetres). A 0 is
// replaced in the caller's variable by the default. The caller restores the pointer when it finishes
// (endReportPointer).
void ReportSetup(double& fontSize, int& scaleMode, int& orientation);
void endReportPointer();

// The page number, a blank before it, centred at the foot of the current page (at FooterY).
void PageFooter();
// The y of the page number: twice the top margin above the foot of the drawing area, but at least 1 cm and
// at most a quarter of the page above it, so that neither a small nor a large margin puts it off the paper
// or among the headings.
double FooterY();
// Whether a line of text `height` high, started at the current y, would come too near the page number
// (the room a separator band under it needs included). Sections then turn the page before the line.
// `under` is the room kept below the line: a rule or a band straight under it and air above the number.
inline constexpr double RoomUnderLine = 250;
// Below a record's last line with bands on: the gap after notes or long text (150), the gap before the band
// (20), the band down to its lower rule (50 + 20 + 50 + 20) and air above the number (60).
inline constexpr double RoomUnderRecordWithBand = 150 + 20 + 140 + 60;
bool PastFoot(double height, double under = RoomUnderLine);

// `text` as it fits into `width` (current font and scale): unchanged when it fits, else cut and ended
// with "…". Used where a row must stay one line.
QString FitText(const QString& text, double width);
// The lines of `text` no wider than `width`: the lines wrapLines gives for `maxChars` characters (0: no
// limit; line breaks in the text are kept, empty lines dropped), each broken again at its last blank that
// fits (a word wider than the column at a character) where it is wider than the column. Nothing is lost.
QStringList WrapToWidth(const QString& text, double width, int maxChars = 0);
// A thin black line across the text area, 50 below the current y (the current y moves onto the line).
void RuleLine();
// The coloured band under a page title; sets BandTop, ColumnTop and BandBottom.
void HeadingBand();
// The same band between two records.
void SeparatorBand();

// Half a width rounded to an integer, halves to the even neighbour (the centre of the page).
int halfWidth(int width);

} // namespace Print
