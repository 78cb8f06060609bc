// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of the record screens' buttons and info panel, drawn by code.

#include <QPixmap>

class QToolButton;
class QWidget;

namespace ScreenPictures {
QPixmap newRecord(int size);
QPixmap updateRecord(int size);
QPixmap deleteRecord(int size);
QPixmap importServices(int size);
QPixmap info(int size);
} // namespace ScreenPictures

// A picture button of the record screens, `widthTwips` by 750 twips: `tip` is its tooltip and, trimmed, its
// accessible name; the picture fills it but for `inset` pixels.
QToolButton* pictureButton(QWidget* parent, const QString& name, const QString& tip, const QPixmap& picture,
                           int widthTwips = 675, int inset = 12);
