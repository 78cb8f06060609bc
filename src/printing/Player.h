// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The print script player: reads "PRINT.TMP" back and draws it on the preview window's page picture
// ("SCREEN", one page at ZoomFactor), on the printer ("PRINTER", a page range as one job) or on nothing
// ("EMAIL", the settings that always reach the printer).
//
// PreviewShow reads the script once and notes where every page starts (its byte offset and the drawing
// settings the earlier pages leave), so any page is drawn by reading that page alone.

#include "PrintDevice.h"

#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace Print {

inline const QString TargetScreen = QStringLiteral("SCREEN");
inline const QString TargetPrinter = QStringLiteral("PRINTER");
inline const QString TargetEmail = QStringLiteral("EMAIL");

// Height of the preview window's button bar, in twips.
inline constexpr int ButtonBarHeight = 435;

// Where a page starts in the script and the settings carried into it.
struct PageStart {
    qint64 offset = 0;  // byte offset of the page's first line
    qint64 line = 1;    // its line number (1-based)
    DrawState state;
    int orientation = 1;
};

struct PlayResult {
    bool ok = true;
    bool cancelled = false;  // the user cancelled the choice of the PDF file or the print job
    QString message;         // why the play stopped, when !ok
    int pagesPrinted = 0;    // "PRINTER": pages sent to the printer
};

struct PreviewPlayer {
    QFile script;
    QString scriptName;
    int PageTotal = 0;
    int CurrentPage = 0;  // zero-based page shown on screen
    int FromPage = 1;
    int ToPage = 0;       // 0: up to the last page
    double ZoomFactor = 1;
    // The zoom the preview window's user chose, as a multiple of ZoomFactor (1: "100 %"). The page picture
    // and everything drawn on it scale with it; PreviewReset sets it back to 1.
    double viewZoom = 1;
    QStringList PlayVariables;
    bool singleByte = false;  // the script is in the classic single-byte form (Windows-1252), not UTF-8

    DrawState pageState;  // settings of the page picture
    QImage page;          // the page picture
    double pageDpi = 96;  // the screen's dots per inch
    QImage picPreview;    // the last picture loaded by the player
    QString picPreviewKey;
    QString pageLabel;    // caption of LBL_Page, "Page n of N"

    std::vector<PageStart> pages;  // one entry per page, from PreviewShow

    // PreviewLayoutPage of the preview window, called when a screen play stops.
    std::function<void()> layoutPage;
    // Shows the preview window modally (default: the one set by setDefaultPreviewWindow).
    std::function<void()> showWindow;
};

PreviewPlayer& previewPlayer();

// The window a screen play shows when `showWindow` is not set: the window layer sets its preview window
// here; without one nothing is shown.
void setDefaultPreviewWindow(std::function<void()> show);

// Copies the variables, resets the surfaces, opens and indexes the script, plays page 1 (or prints, for
// "PRINTER") and for "SCREEN" shows the preview window until the user leaves it. A script that cannot be
// read is reported and nothing more happens.
void PreviewShow(const QString& scriptName, const QStringList& variables, const QString& target);

// Defaults of the printer and the page picture; sizes the page picture; sets ZoomFactor.
void PreviewReset();

// Opens the script for reading and indexes its pages (PageTotal = 1 + the NEWPAGE lines).
bool PreviewOpenScript(const QString& scriptName, QString* error);
void closePlayerScript();

// Plays the script to a target; a failure stops the play and is told through Prompt. Returns false then.
bool PreviewPlay(const QString& target);
// The same without any message: for callers that report on their own.
PlayResult playScript(const QString& target);

// Sizes the page picture for the printer's orientation (keeps ZoomFactor).
void sizePagePicture();

} // namespace Print
