// SPDX-License-Identifier: GPL-3.0-or-later
#include "Jotter.h"

#include "Globals.h"
#include "ProgramFolder.h"
#include "Settings.h"

#include <QFileInfo>

// Reads each key as text with a default and turns it into a whole number with toInt, so a stored
// text that is not a number gives 0. The defaults already equal the minimums, so an empty settings
// file yields a 4825 by 3000 placement.
JotterPlacement readJotterPlacement()
{
    JotterPlacement p;
    // The X key is read a second time with an empty default only to learn whether anything was
    // stored at all.
    p.remembered = !readSetting(QStringLiteral("JotterXLOCATION"), QString()).isEmpty();
    p.left = readSetting(QStringLiteral("JotterXLOCATION"), QStringLiteral("0")).toInt();
    p.top = readSetting(QStringLiteral("JotterYLOCATION"), QStringLiteral("0")).toInt();
    p.height = readSetting(QStringLiteral("JotterHEIGHT"), QStringLiteral("3000")).toInt();
    p.width = readSetting(QStringLiteral("JotterWIDTH"), QStringLiteral("4825")).toInt();
    // A stored height of 2500 comes back as 3000, and a stored width of 4000 as 4825.
    if (p.height <= JotterMinHeight)
        p.height = JotterMinHeight;
    if (p.width < JotterMinWidth)
        p.width = JotterMinWidth;
    return p;
}

void writeJotterPlacement(const JotterPlacement& p)
{
    // Writes no key when Ostrel::IniFile is empty or names no existing file.
    if (Ostrel::IniFile.isEmpty() || !QFileInfo::exists(Ostrel::IniFile))
        return;
    writeSetting(QStringLiteral("JotterXLOCATION"), QString::number(p.left));
    writeSetting(QStringLiteral("JotterYLOCATION"), QString::number(p.top));
    writeSetting(QStringLiteral("JotterHEIGHT"), QString::number(p.height));
    writeSetting(QStringLiteral("JotterWIDTH"), QString::number(p.width));
}

// The window keeps its size and is only moved. The checks run bottom, top, right, left, so the
// later ones win. On a screen spanning 0 to 999, a window 1200 high at the top first moves up to
// end at 999 (its top is then -200), and is then moved back down to top 0.
QRect keepOnScreen(const QRect& window, const QRect& screen)
{
    QRect r = window;
    if (r.bottom() > screen.bottom())
        r.moveBottom(screen.bottom());
    if (r.top() < screen.top())
        r.moveTop(screen.top());
    if (r.right() > screen.right())
        r.moveRight(screen.right());
    if (r.left() < screen.left())
        r.moveLeft(screen.left());
    return r;
}

QString jotterFile()
{
    return programFile(QStringLiteral("Jotter.txt"));
}
