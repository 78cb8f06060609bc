// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing a bitmap buffer as a JPEG (JFIF) file through TurboJPEG.

#include <QByteArray>
#include <QString>

class cDIBSection;

// The error number every JPEG failure carries.
inline constexpr int JpegErrorNumber = 26001;

struct JpegError {
    int number = 0; // JpegErrorNumber on failure
    QString source; // the executable's name followed by ".mIntelJPEGLibrary"
    QString description; // "Failed to initialise the IJL library: ..." or "Failed to save to JPG ..."
};

// Compresses the buffer (quality 1 to 100) into JPEG bytes. Empty on failure; `error` then says why.
QByteArray EncodeJpeg(const cDIBSection& dib, int quality, JpegError* error = nullptr);

// Writes JPEG bytes to `file` as SaveJpegFile does.
bool WriteJpegFile(const QByteArray& jpeg, const QString& file, JpegError* error = nullptr);

// Writes the buffer to `file` as a JPEG of the given quality, replacing the file atomically. A file that
// existed before keeps its permissions and its access and modification times. Returns false (with
// `error` filled, number 26001) when the picture cannot be encoded or written. `jpeg`, when given,
// receives the bytes written.
bool SaveJpegFile(const cDIBSection& dib, const QString& file, int quality, JpegError* error = nullptr,
                  QByteArray* jpeg = nullptr);
