// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// cDIBSection: a 24-bit bitmap in memory, as the JPEG writer takes it. Pixels are blue, green, red; every
// row is padded to a multiple of 4 bytes and the bottom row comes first.

#include <QImage>
#include <QtGlobal>
#include <vector>

class cDIBSection {
public:
    cDIBSection() = default;
    ~cDIBSection() { ClearUp(); }

    // Releases the previous buffer and makes one of width x height pixels (filled white). False for a size
    // that is not positive or too large to hold.
    bool Create(int width, int height);
    // A buffer of the picture's size holding a copy of the picture. False for a null picture.
    bool CreateFromPicture(const QImage& picture);
    // Copies the rectangle (left, top, width, height) of `source` to the buffer's top-left corner; a
    // negative width or height means the buffer's own. Parts outside either picture are left alone.
    void LoadPictureBlt(const QImage& source, int left, int top, int width, int height);
    // Releases everything (also done when the object is destroyed).
    void ClearUp();

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BytesPerScanLine() const { return bytesPerScanLine(m_width); }
    // The first byte of the pixel rows (the bottom row), or nullptr without a buffer.
    uchar* DIBSectionBitsPtr() { return m_bits.empty() ? nullptr : m_bits.data(); }
    const uchar* DIBSectionBitsPtr() const { return m_bits.empty() ? nullptr : m_bits.data(); }
    bool isNull() const { return m_bits.empty(); }

    // An upright copy as an ordinary picture (for showing and checking the buffer).
    QImage toImage() const;

    static int bytesPerScanLine(int width) { return (width * 3 + 3) & ~3; }

private:
    uchar* row(int y) { return m_bits.data() + qsizetype(m_height - 1 - y) * BytesPerScanLine(); }

    int m_width = 0;
    int m_height = 0;
    std::vector<uchar> m_bits;
};
