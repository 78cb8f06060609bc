#pragma once
// The pictures of the record screens' buttons and info panel, drawn by code.

#include <QPixmap>

namespace ScreenPictures {
QPixmap newRecord(int size);
QPixmap updateRecord(int size);
QPixmap deleteRecord(int size);
QPixmap importServices(int size);
QPixmap info(int size);
} // namespace ScreenPictures
