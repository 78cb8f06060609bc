// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextDecoding.h"

#include <QStringDecoder>

#include <algorithm>

namespace TextDecoding {

namespace {

    // 0x80 to 0x9F in Windows-1252; 0 marks the codes the set leaves unassigned.
    constexpr char16_t High[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };

} // namespace

// An empty array passes the all-ASCII test and counts as UTF-8.
bool isUtf8(const QByteArray& bytes)
{
    // Plain ASCII, most text, is UTF-8 without decoding it.
    if (std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return true;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    // Only the decoder's error flag matters; the decoded text is thrown away.
    Q_UNUSED(text);
    return !decoder.hasError();
}

// Produces exactly one UTF-16 unit per byte. Bytes 0x80 to 0x9F go through High, and a zero entry
// falls back to the byte itself. Every other byte keeps its own value as its code point, so 0x41
// gives 'A' and 0xE9 gives U+00E9.
QString windows1252(const QByteArray& bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        const char16_t mapped = (b >= 0x80 && b <= 0x9F) ? High[b - 0x80] : char16_t(0);
        d[i] = QChar(mapped ? mapped : char16_t(b));
    }
    return out;
}

QString utf8OrWindows1252(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    // A single invalid sequence anywhere sends the whole input to Windows-1252; the two sets are
    // never mixed within one text.
    if (decoder.hasError())
        return windows1252(bytes);
    // A byte-order mark is dropped only on the UTF-8 path.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

} // namespace TextDecoding
