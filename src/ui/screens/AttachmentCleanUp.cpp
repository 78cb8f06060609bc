// SPDX-License-Identifier: GPL-3.0-or-later
#include "AttachmentCleanUp.h"

#include "AttachmentStrip.h"
#include "Attachments.h"
#include "Globals.h"
#include "Prompt.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMimeDatabase>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Lists in a dialog the stored attachment files that no record links to any more, and removes them
// when the user agrees. The constructor builds the widgets and calls fill. fill asks Attachments
// for the unused content hashes under Ostrel::DataPath and shows each with its kind, size and
// thumbnail. m_unused keeps those hashes for removeListed, which asks, removes them and calls fill
// again, so the list, summary and button match what is left. ThumbSize serves both as the list's
// icon size and as the thumbnail size.
const QSize ThumbSize(64, 64);

} // namespace

AttachmentCleanUp::AttachmentCleanUp(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAttachmentCleanUp"));
    setWindowTitle(tr("Clean Up Attachments"));
    m_summary = new QLabel(this);
    m_summary->setWordWrap(true);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstUnused"));
    m_list->setAccessibleName(tr("Files no record uses"));
    m_list->setIconSize(ThumbSize);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_remove = buttons->addButton(tr("&Remove Them..."), QDialogButtonBox::ActionRole);
    m_remove->setObjectName(QStringLiteral("cmdRemove"));
    connect(m_remove, &QPushButton::clicked, this, [this] { removeListed(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    resize(520, 420);
    fill();
}

// The list is rebuilt from scratch on every call. An item's kind comes from the MIME comment of
// its bytes, or reads "cannot be read" when no contents come back. Its tooltip holds the hash, and
// total adds up the file sizes for the summary. Sizes use SI units with one decimal, so 1500000
// bytes shows as 1.5 MB. A read error takes priority over the empty message.
void AttachmentCleanUp::fill()
{
    m_list->clear();
    QString error;
    m_unused = Attachments::unusedContents(Ostrel::DataPath, &error);
    const QLocale locale;
    const QMimeDatabase mimes;
    qint64 total = 0;
    for (const QString& sha : m_unused) {
        const qint64 size = QFileInfo(Attachments::contentPath(sha)).size();
        total += size;
        const std::optional<QByteArray> data = Attachments::contents(sha);
        const QString kind = data ? mimes.mimeTypeForData(*data).comment() : tr("cannot be read");
        auto* item = new QListWidgetItem(
            tr("%1 \u00B7 %2").arg(kind, locale.formattedDataSize(size, 1, QLocale::DataSizeSIFormat)), m_list);
        item->setToolTip(sha);
        const QImage thumb = data ? attachmentThumbnail(*data, QString(), ThumbSize) : QImage();
        item->setIcon(thumb.isNull() ? QIcon::fromTheme(QStringLiteral("text-x-generic"))
                                     : QIcon(QPixmap::fromImage(thumb)));
    }
    if (!error.isEmpty())
        m_summary->setText(tr("The attachments cannot be read: %1").arg(error));
    else if (m_unused.isEmpty())
        m_summary->setText(tr("Every file in the book's folder belongs to a record: there is nothing to clean up."));
    else
        m_summary->setText((m_unused.size() == 1 ? tr("1 file in the book's folder belongs to no record any more (%2).")
                                                 : tr("%1 files in the book's folder belong to no record any more (%2)."))
                               .arg(m_unused.size())
                               .arg(locale.formattedDataSize(total, 1, QLocale::DataSizeSIFormat))
                           + QLatin1Char(' ')
                           + tr("They were kept when their records were deleted or the files removed from them."));
    // Remove is enabled only while something is listed.
    m_remove->setEnabled(!m_unused.isEmpty());
}

// An empty list returns 0 without asking. The question defaults to No, so pressing Enter keeps the
// files. The hashes removed are those read by the last fill. An error is reported, but the list is
// still refreshed, and the count returned is the number removeUnused reports.
int AttachmentCleanUp::removeListed()
{
    if (m_unused.isEmpty())
        return 0;
    const PromptAnswer answer
        = ask((m_unused.size() == 1 ? tr("Remove this file from the book's folder for good?")
                                    : tr("Remove these %1 files from the book's folder for good?").arg(m_unused.size()))
                  + QLatin1Char(' ') + tr("Backups made before keep them."),
              PromptButtons::YesNo, PromptIcon::Question, windowTitle(), PromptAnswer::No);
    if (answer != PromptAnswer::Yes)
        return 0;
    QString error;
    const int removed = Attachments::removeUnused(Ostrel::DataPath, m_unused, &error);
    if (!error.isEmpty())
        tell(tr("Not every file could be removed: %1").arg(error), PromptIcon::Exclamation, windowTitle());
    fill();
    return removed;
}
