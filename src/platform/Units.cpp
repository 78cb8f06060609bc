// SPDX-License-Identifier: GPL-3.0-or-later
#include "Units.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {

constexpr double TwipsPerInch = 1440.0;

double logicalDpiX()
{
    // Only a GUI application has screens. A core application, no application at all (qobject_cast
    // of null gives null) or no primary screen falls back to 96.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return screen->logicalDotsPerInchX();
    return 96.0;
}

double logicalDpiY()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return screen->logicalDotsPerInchY();
    return 96.0;
}

} // namespace

int twipsToPixelsX(double twips)
{
    // Rounds to the nearest pixel: at 96 DPI, 1440 twips give 96 pixels and 720 give 48.
    return static_cast<int>(std::lround(twips * logicalDpiX() / TwipsPerInch));
}

int twipsToPixelsY(double twips)
{
    return static_cast<int>(std::lround(twips * logicalDpiY() / TwipsPerInch));
}

double pixelsToTwipsX(double pixels)
{
    // Not rounded, so a pixel count converts back to its exact twips value.
    return pixels * TwipsPerInch / logicalDpiX();
}

double pixelsToTwipsY(double pixels)
{
    return pixels * TwipsPerInch / logicalDpiY();
}

QColor colourFromLong(qint64 value)
{
    // Only the low 24 bits count, and the top byte is ignored. For example, 255 gives pure red,
    // and 65280 (255 * 256) gives pure green.
    const auto v = static_cast<quint32>(value) & 0xFFFFFFu;
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

qint64 colourToLong(const QColor& colour)
{
    // The inverse of colourFromLong: (0, 0, 255) gives 16711680.
    return qint64(colour.red()) + 256 * qint64(colour.green()) + 65536 * qint64(colour.blue());
}
