// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fonts.h"

QFont arialFont(double points, bool bold, bool underline)
{
    QFont f(QStringLiteral("Arial"));
    // The sans-serif hint lets font matching choose a sans-serif face when Arial itself is not
    // installed.
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}
