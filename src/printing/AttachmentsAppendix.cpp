// SPDX-License-Identifier: GPL-3.0-or-later
#include "AttachmentsAppendix.h"

#include "Attachments.h"
#include "BookletSections.h"
#include "ChangeLog.h"
#include "Database.h"
#include "Globals.h"
#include "PrintScriptFolder.h"
#include "Recorder.h"
#include "ReportKit.h"

#include <QCoreApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QPdfDocument>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cmath>

namespace Print {

// Returns a null image when the bytes cannot be read. A PDF is recognised by its "%PDF" start or
// its file name, and only its first page is rendered, scaled to fit `size` with its aspect ratio
// kept. expandedTo keeps every rendered size at least 1×1 pixel.
QImage attachmentImage(const QByteArray& contents, const QString& name, const QSize& size)
{
    QBuffer buffer;
    buffer.setData(contents);
    buffer.open(QIODevice::ReadOnly);
    if (contents.startsWith("%PDF") || name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        QPdfDocument pdf;
        pdf.load(&buffer);
        if (pdf.status() != QPdfDocument::Status::Ready || pdf.pageCount() < 1)
            return {};
        const QSize page = pdf.pagePointSize(0).scaled(size, Qt::KeepAspectRatio).toSize().expandedTo(QSize(1, 1));
        return pdf.render(0, page);
    }
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return {};
    // boundedTo never enlarges the image. For example, 4000×3000 into 1000×1000 reads as 1000×750,
    // while 400×300 stays at 400×300. When the size is unknown, the image is read at full size.
    if (const QSize full = reader.size(); full.isValid())
        reader.setScaledSize(full.boundedTo(full.scaled(size, Qt::KeepAspectRatio)).expandedTo(QSize(1, 1)));
    return reader.read();
}

namespace {

    // The name of record `id` of `table` by the field that names its records.
    QString recordName(QSqlDatabase& db, const QString& table, qint64 id)
    {
        // Only tables in the tracked list, matched without regard to case, get a name. An unlisted
        // table, a failed query or a missing row gives an empty string.
        for (const ChangeLog::Tracked& t : ChangeLog::trackedTables()) {
            if (t.table.compare(table, Qt::CaseInsensitive) != 0)
                continue;
            QSqlQuery q(db);
            // Table and field come from the tracked list, never from outside.
            q.prepare(QStringLiteral("SELECT [%1] FROM [%2] WHERE [ID] = ?").arg(t.nameField, t.table));
            q.addBindValue(id);
            if (q.exec() && q.next())
                return q.value(0).toString();
            return {};
        }
        return {};
    }

    // Returns the tracked list's spelling of the table name; an unlisted table is returned as
    // given.
    QString tableCaption(const QString& table)
    {
        for (const ChangeLog::Tracked& t : ChangeLog::trackedTables())
            if (t.table.compare(table, Qt::CaseInsensitive) == 0)
                return t.table;
        return table;
    }

} // namespace

QList<AppendixRecord> attachmentsAppendixContent()
{
    QList<AppendixRecord> out;
    DbConnection conn(Ostrel::DataPath, DbConnection::ReadOnly);
    QSqlDatabase& db = conn.db();
    const QLocale locale;
    QString lastKey;
    for (const Attachments::Attachment& a : Attachments::listAll(Ostrel::DataPath)) {
        const QString key = a.table + QLatin1Char('/') + QString::number(a.recordId);
        // Only consecutive attachments of the same table and record share a heading, so a record
        // whose attachments are not adjacent in listAll gets more than one.
        if (key != lastKey) {
            const QString name = recordName(db, a.table, a.recordId);
            // The heading is "Table: name", or "(record N)" when the record has no name. The other
            // three fields start empty and are filled per attachment, so lines, sha256s and names
            // stay aligned by index.
            out.append({ QStringLiteral("%1: %2").arg(tableCaption(a.table),
                                                       name.isEmpty() ? QCoreApplication::translate("Booklet", "(record %1)").arg(a.recordId)
                                                                      : name),
                         {}, {}, {} });
            lastKey = key;
        }
        // Each line reads "name · size · date added": the size is SI with one decimal, and the
        // date is the local long date.
        out.last().lines << QStringLiteral("%1 \u00B7 %2 \u00B7 %3")
                                .arg(a.name, locale.formattedDataSize(a.size, 1, QLocale::DataSizeSIFormat),
                                     locale.toString(a.added.toLocalTime().date(), QLocale::LongFormat));
        out.last().sha256s << a.sha256;
        out.last().names << a.name;
    }
    return out;
}

void PrintAttachmentsAppendix(bool withPictures)
{
    const QList<AppendixRecord> records = attachmentsAppendixContent();
    // With no attachments, nothing is printed at all: no page and no index entry.
    if (records.isEmpty())
        return;
    BookLayoutState& b = BookLayout;
    const double width = b.PageWidth - 2.0 * b.LeftMargin;
    PreviewNewPage();
    PageTitleHeading(QCoreApplication::translate("Booklet", "Attachments"));
    AddIndexEntry(QCoreApplication::translate("Booklet", "Attachments"), QString::number(PreviewPageNumber()));
    PreviewCurrentY(PreviewGetCurrentY() + 100);
    PreviewFontSize(b.BookFontSize);
    const double lineHeight = PreviewTextHeight(QStringLiteral("A"));
    // Closes the current page with its footer and continues at the top margin of a new page
    // whenever `height` would pass the foot.
    const auto room = [&](double height) {
        if (PastFoot(height)) {
            PageFooter();
            PreviewNewPage();
            PreviewCurrentY(b.TopMargin);
        }
    };
    for (const AppendixRecord& r : records) {
        // Two lines are reserved, so a heading is never left at a page foot without its first file
        // line.
        room(2 * lineHeight);
        PreviewFontBold(true);
        PreviewAlignPrint(b.LeftMargin, QStringLiteral("L"), FitText(r.heading, width), true);
        PreviewFontBold(false);
        for (const QString& line : r.lines) {
            room(lineHeight);
            PreviewAlignPrint(b.LeftMargin + 200, QStringLiteral("L"), FitText(line, width - 200), true);
        }
        PreviewCurrentY(PreviewGetCurrentY() + 100);
    }
    // Closes the last page of the list, so the pictures always begin on a page of their own.
    PageFooter();
    if (!withPictures)
        return;
    // One picture per half page, each under its record's heading and file name.
    const QString folder = QFileInfo(printScriptPath()).path();
    const double half = (b.PageHeight - 2.0 * b.TopMargin) / 2;
    // Starting at 2 makes the first picture open a new page; each page then holds two slots, 0 at
    // the top margin and 1 half a page lower.
    int onPage = 2;
    int n = 0;
    for (const AppendixRecord& r : records) {
        for (int i = 0; i < r.sha256s.size(); ++i) {
            const std::optional<QByteArray> data = Attachments::contents(r.sha256s[i]);
            // Drawn at 150 dots to the inch of the half page it fills.
            const QSize pixels(int(width / 1440 * 150), int((half - 3 * lineHeight) / 1440 * 150));
            const QImage image = data ? attachmentImage(*data, r.names[i], pixels) : QImage();
            if (image.isNull())
                continue;
            // The pictures are written as PNG files beside the print script, because
            // PreviewPaintPicture takes a file path.
            const QString file = QStringLiteral("%1/attachment-%2.png").arg(folder).arg(++n);
            if (!image.save(file, "PNG"))
                continue;
            // Once both slots are used, the full page gets its footer (none is needed before the
            // first picture page) and a new page begins.
            if (onPage == 2) {
                if (n > 1)
                    PageFooter();
                PreviewNewPage();
                onPage = 0;
            }
            const double top = b.TopMargin + onPage * half;
            PreviewCurrentY(top);
            PreviewFontBold(true);
            PreviewAlignPrint(b.LeftMargin, QStringLiteral("L"), FitText(r.heading + " \u2014 " + r.names[i], width),
                              true);
            PreviewFontBold(false);
            // The picture fills what remains of the half page below two lines, keeping its aspect
            // ratio. It starts 1.5 lines below the slot's top, and its size is floored to whole
            // units.
            const double room = half - 2 * lineHeight;
            const QSizeF shown = QSizeF(image.size()).scaled(QSizeF(width, room), Qt::KeepAspectRatio);
            PictureArgs args;
            args.width = std::floor(shown.width());
            args.height = std::floor(shown.height());
            PreviewPaintPicture(file, b.LeftMargin, top + 1.5 * lineHeight, args);
            ++onPage;
        }
    }
    // Closes the last picture page.
    if (n > 0)
        PageFooter();
}

} // namespace Print
