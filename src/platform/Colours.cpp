// SPDX-License-Identifier: GPL-3.0-or-later
#include "Colours.h"

#include <algorithm>
#include <cmath>

namespace Colours {

double luminance(const QColor& colour)
{
    // The sRGB curve: channel values up to 0.03928 are scaled linearly, higher ones follow a 2.4
    // power; the weights add up to 1, so white gives 1.
    auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const QColor c = colour.toRgb();
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // Lighter over darker, each plus 0.05: white on black gives 1.05 / 0.05 = 21, and a colour
    // against itself gives 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double requiredContrast(double pointSize, bool bold)
{
    // For example, 16 points bold needs 3.0, while 16 points regular needs 4.5.
    return pointSize >= 18.0 || (bold && pointSize >= 14.0) ? 3.0 : 4.5;
}

QColor readableText(const QColor& background, const QColor& preferred)
{
    constexpr double Needed = 4.5;
    const QColor dark(0x10, 0x10, 0x10);
    const QColor light(Qt::white);
    // The direction depends on the background alone; on a tie it goes towards dark.
    const bool towardsDark = contrastRatio(dark, background) >= contrastRatio(light, background);
    if (!preferred.isValid())
        return towardsDark ? dark : light;
    if (contrastRatio(preferred, background) >= Needed)
        return preferred;
    // Walk the lightness towards the end that reads better; the end itself always reads at least as well.
    const QColor hsl = preferred.toHsl();
    // Lightness moves in steps of 0.02 and stops once it passes 0 or 1, falling back to pure black
    // or white.
    for (double l = hsl.lightnessF(); l >= 0.0 && l <= 1.0; l += towardsDark ? -0.02 : 0.02) {
        const QColor c = QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), l).toRgb();
        if (contrastRatio(c, background) >= Needed)
            return c;
    }
    return towardsDark ? QColor(Qt::black) : light;
}

} // namespace Colours
