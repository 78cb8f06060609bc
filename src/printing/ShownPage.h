// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page the preview shows, drawn again whole at a resolution of the caller's choosing (the picture the
// e-mail sender mails).

#include <QImage>

namespace Print {

// Plays the preview's current page of the open script onto a white picture of the whole page at `dpi`
// dots per inch, whatever zoom the preview shows it at. The preview's own page picture and zoom are left as
// they were. Null when no script is
// open or the page cannot be played.
QImage renderShownPage(double dpi);

} // namespace Print
