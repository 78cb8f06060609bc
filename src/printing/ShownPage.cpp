// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShownPage.h"

#include "Player.h"
#include "PrintDevice.h"

#include <cmath>

namespace Print {

QImage renderShownPage(double dpi)
{
    PreviewPlayer& pl = previewPlayer();
    if (!pl.script.isOpen() || pl.PageTotal <= 0 || dpi <= 0)
        return QImage();
    PrintDevice& prn = Printer();
    const QSize size(std::max(1, int(std::lround(prn.pageWidthTwips() * dpi / 1440))),
                     std::max(1, int(std::lround(prn.pageHeightTwips() * dpi / 1440))));

    // The preview's picture and the player's settings, put back afterwards.
    QImage shown = pl.page;
    const double shownDpi = pl.pageDpi;
    const double shownZoom = pl.ZoomFactor;
    const double shownViewZoom = pl.viewZoom;
    const DrawState shownState = pl.pageState;
    const QString shownLabel = pl.pageLabel;
    const DrawState printerState = prn.state;
    const double x = prn.currentX, y = prn.currentY;
    std::function<void()> layout = std::move(pl.layoutPage);
    pl.layoutPage = nullptr;

    pl.page = QImage(size, QImage::Format_RGB32);
    pl.page.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    pl.page.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    pl.pageDpi = dpi;
    // The page itself, not the view of it: neither the page's zoom nor the one the user chose applies.
    pl.ZoomFactor = 1;
    pl.viewZoom = 1;
    const PlayResult result = playScript(TargetScreen);
    QImage picture = result.ok ? pl.page : QImage();

    pl.page = std::move(shown);
    pl.pageDpi = shownDpi;
    pl.ZoomFactor = shownZoom;
    pl.viewZoom = shownViewZoom;
    pl.pageState = shownState;
    pl.pageLabel = shownLabel;
    prn.state = printerState;
    prn.currentX = x;
    prn.currentY = y;
    pl.layoutPage = std::move(layout);
    return picture;
}

} // namespace Print
