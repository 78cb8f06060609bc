// SPDX-License-Identifier: GPL-3.0-or-later
#include "DIBSection.h"

#include <algorithm>
#include <cstring>
#include <limits>

bool cDIBSection::Create(int width, int height)
{
    // The old buffer is released first, so a Create that fails leaves the object null rather than
    // holding the previous picture.
    ClearUp();
    if (width <= 0 || height <= 0)
        return false;
    // The size is worked out in 64 bits so width times height cannot overflow before the check
    // below. For example, width 1001 gives (3003 + 3) & ~3 = 3004 bytes per row.
    const qint64 bytes = qint64(bytesPerScanLine(width)) * height;
    // The bitmap header keeps the image size in 32 bits.
    if (width > (std::numeric_limits<int>::max() - 3) / 3 || bytes > std::numeric_limits<qint32>::max())
        return false;
    try {
        // Bytes of 0xFF make every pixel white; if the allocation throws, the buffer stays empty
        // and the object stays null.
        m_bits.assign(size_t(bytes), 0xFF);
    } catch (const std::bad_alloc&) {
        m_bits.clear();
        return false;
    }
    m_width = width;
    m_height = height;
    return true;
}

bool cDIBSection::CreateFromPicture(const QImage& picture)
{
    if (picture.isNull() || !Create(picture.width(), picture.height()))
        return false;
    // The -1 width and height copy as much of the picture as fits the buffer, which here is the
    // whole picture.
    LoadPictureBlt(picture, 0, 0, -1, -1);
    return true;
}

void cDIBSection::LoadPictureBlt(const QImage& source, int left, int top, int width, int height)
{
    if (m_bits.empty() || source.isNull())
        return;
    if (width < 0)
        width = m_width;
    if (height < 0)
        height = m_height;
    // Clip to the source picture and to the buffer.
    int dx = 0, dy = 0;
    // A negative origin moves the copy right or down inside the buffer instead. For example, left
    // -10 with width 100 gives dx 10, width 90 and left 0.
    if (left < 0) {
        dx = -left;
        width += left;
        left = 0;
    }
    if (top < 0) {
        dy = -top;
        height += top;
        top = 0;
    }
    // The width is cut to what the source still has to the right of `left` and what the buffer
    // still has to the right of `dx`.
    width = std::min({ width, source.width() - left, m_width - dx });
    height = std::min({ height, source.height() - top, m_height - dy });
    if (width <= 0 || height <= 0)
        return;
    // Converting to BGR888 makes each source row byte-for-byte the layout of a buffer row. `row()`
    // turns the top-down `y` into the bottom-up storage.
    const QImage bgr = source.copy(left, top, width, height).convertToFormat(QImage::Format_BGR888);
    for (int y = 0; y < height; ++y)
        std::memcpy(row(dy + y) + dx * 3, bgr.constScanLine(y), size_t(width) * 3);
}

void cDIBSection::ClearUp()
{
    m_bits.clear();
    // `clear` alone would keep the capacity; `shrink_to_fit` gives the memory back.
    m_bits.shrink_to_fit();
    m_width = 0;
    m_height = 0;
}

QImage cDIBSection::toImage() const
{
    if (m_bits.empty())
        return QImage();
    QImage image(m_width, m_height, QImage::Format_BGR888);
    const int pitch = BytesPerScanLine();
    for (int y = 0; y < m_height; ++y)
        std::memcpy(image.scanLine(y), m_bits.data() + qsizetype(m_height - 1 - y) * pitch, size_t(m_width) * 3);
    return image;
}
