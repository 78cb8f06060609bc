// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text from files written by other programs: UTF-8 where the bytes are valid UTF-8, else the
// single-byte Windows-1252 set that older programs of the first desktop wrote.

#include <QByteArray>
#include <QString>

namespace TextDecoding {

// True when the bytes are valid UTF-8 throughout.
bool isUtf8(const QByteArray& bytes);
// The bytes read as Windows-1252 (0x80 to 0x9F are its punctuation and letters, not control codes;
// the five codes it leaves unassigned are kept as the control codes of the same number).
QString windows1252(const QByteArray& bytes);
// UTF-8 when valid (a leading byte-order mark is dropped), else Windows-1252.
QString utf8OrWindows1252(const QByteArray& bytes);

} // namespace TextDecoding
