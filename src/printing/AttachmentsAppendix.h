// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The booklet's appendix "Attachments": each record's attached files by name, size and the date they were added,
// and, when asked, the pictures and the first page of each PDF drawn one per half page.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace Print {

// A picture of attachment contents no larger than `size`: an image scaled down, or the first page of a PDF; null
// for anything else.
QImage attachmentImage(const QByteArray& contents, const QString& name, const QSize& size);

struct AppendixRecord {
    QString heading; // "Warranty: Fridge"
    QStringList lines; // "receipt.pdf · 1.2 MB · 14 March 2026"
    QStringList sha256s; // the files, in the same order
    QStringList names;
};
// The appendix's contents, record by record in the order of the book's tables.
QList<AppendixRecord> attachmentsAppendixContent();

// Records the appendix on new pages (nothing when no record has an attachment).
void PrintAttachmentsAppendix(bool withPictures);

} // namespace Print
