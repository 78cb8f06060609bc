// SPDX-License-Identifier: GPL-3.0-or-later
#include "JpegFile.h"

#include "DIBSection.h"
#include "Files.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <turbojpeg.h>

namespace {

QString errorSource()
{
    // `completeBaseName` drops the folder and the last suffix. A fixed name is used when the
    // application path yields none.
    QString exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (exe.isEmpty())
        exe = QStringLiteral("ostrel");
    return exe + QStringLiteral(".mIntelJPEGLibrary");
}

// Always returns false so callers can `return fail(...)`; with a null `error` it only returns
// false.
bool fail(JpegError* error, const QString& description)
{
    if (error) {
        error->number = JpegErrorNumber;
        error->source = errorSource();
        error->description = description;
    }
    return false;
}

// The TurboJPEG handle, released on every path.
struct Compressor {
    // The handle is made when a Compressor is constructed and may be null; EncodeJpeg checks it
    // before any use.
    tjhandle handle = tjInitCompress();
    ~Compressor()
    {
        if (handle)
            tjDestroy(handle);
    }
};

} // namespace

QByteArray EncodeJpeg(const cDIBSection& dib, int quality, JpegError* error)
{
    Compressor tj;
    if (!tj.handle) {
        fail(error,
             QCoreApplication::translate("JpegFile", "Failed to initialise the IJL library: ")
                 + QString::fromLocal8Bit(tjGetErrorStr2(nullptr)));
        return QByteArray();
    }
    // An empty buffer is refused before TurboJPEG is called, since `DIBSectionBitsPtr` would be
    // null.
    if (dib.isNull()) {
        fail(error, QCoreApplication::translate("JpegFile", "Failed to save to JPG: the picture is empty"));
        return QByteArray();
    }
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // The buffer goes in as it stands: blue-green-red, padded rows, bottom row first.
    const int rc = tjCompress2(tj.handle, dib.DIBSectionBitsPtr(), dib.Width(), dib.BytesPerScanLine(), dib.Height(),
                               TJPF_BGR, &out, &size, TJSAMP_420, std::clamp(quality, 1, 100), TJFLAG_BOTTOMUP);
    // TurboJPEG may have allocated `out` even when it fails, so it is released here too.
    if (rc != 0) {
        fail(error, QCoreApplication::translate("JpegFile", "Failed to save to JPG ") + QString::fromLocal8Bit(tjGetErrorStr2(tj.handle)));
        if (out)
            tjFree(out);
        return QByteArray();
    }
    // The bytes are copied into a QByteArray so TurboJPEG's buffer can be freed with `tjFree` at
    // once.
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    tjFree(out);
    return bytes;
}

bool WriteJpegFile(const QByteArray& bytes, const QString& file, JpegError* error)
{
    // The error is reset first, so a successful write leaves it at number 0 with empty texts.
    if (error)
        *error = JpegError();
    if (bytes.isEmpty())
        return fail(error, QCoreApplication::translate("JpegFile", "Failed to save to JPG: the picture is empty"));
    // Times and permissions are read before writing, because QSaveFile puts a new file in place of
    // the old one.
    const QFileInfo before(file);
    const bool existed = before.exists() && before.isFile();
    const QDateTime accessed = existed ? before.lastRead() : QDateTime();
    const QDateTime modified = existed ? before.lastModified() : QDateTime();
    const QFile::Permissions permissions = existed ? before.permissions() : QFile::Permissions();

    // QSaveFile writes to a temporary file and renames it over `file` on commit, so any failure
    // leaves the old file as it was.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return fail(error, QCoreApplication::translate("JpegFile", "Failed to save to JPG ") + out.errorString());
    // A short write and a failed commit both report the save file's error text.
    if (out.write(bytes) != bytes.size() || !out.commit())
        return fail(error, QCoreApplication::translate("JpegFile", "Failed to save to JPG ") + out.errorString());
    // Syncing the folder makes the rename last; its result does not affect the return value.
    syncPath(QFileInfo(file).absolutePath());

    // The file that was there before keeps its times and permissions (its creation time is the file
    // system's to keep: Linux cannot set it).
    if (existed) {
        QFile again(file);
        // The times can only be set on an open file. If it cannot be opened they are left as the
        // write made them, and the call still returns true.
        if (again.open(QIODevice::ReadWrite)) {
            again.setFileTime(accessed, QFileDevice::FileAccessTime);
            again.setFileTime(modified, QFileDevice::FileModificationTime);
            again.close();
        }
        // The permissions are set again on the replaced file.
        QFile::setPermissions(file, permissions);
    }
    return true;
}

bool SaveJpegFile(const cDIBSection& dib, const QString& file, int quality, JpegError* error, QByteArray* jpeg)
{
    const QByteArray bytes = EncodeJpeg(dib, quality, error);
    // On an empty encoding EncodeJpeg has already filled `error`, and the short-circuit keeps
    // WriteJpegFile from overwriting it. `jpeg` is set only on full success.
    if (bytes.isEmpty() || !WriteJpegFile(bytes, file, error))
        return false;
    if (jpeg)
        *jpeg = bytes;
    return true;
}
