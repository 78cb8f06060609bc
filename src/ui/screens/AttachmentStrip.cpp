// SPDX-License-Identifier: GPL-3.0-or-later
#include "AttachmentStrip.h"

#include "Progress.h"

#include "Attachments.h"
#include "AttachmentsAppendix.h"
#include "Globals.h"
#include "Prompt.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QListWidget>
#include <QLocale>
#include <QMimeData>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Shows one record's attachments as a single row of thumbnails, with buttons to add, open, save,
// reorder and remove them. Every action goes through the Attachments store under Ostrel::DataPath.
// setRecord picks the table and record id; a negative id means no record, which disables every
// button and makes adding return 0 or false. After each change, refresh rebuilds the list from the
// store and keeps the current item by attachment id, and showState enables the buttons from the
// current row. Each item carries its attachment id under IdRole, and actions look the attachment
// up again through current().
constexpr int IdRole = Qt::UserRole + 1;
const QSize ThumbSize(64, 64);

// A single function-local static is shared by every strip, so setOpener on one strip changes how
// all strips open files. It starts by opening the URL with the desktop's handler.
std::function<bool(const QUrl&)>& opener()
{
    static std::function<bool(const QUrl&)> open = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return open;
}

QToolButton* button(QWidget* parent, const QString& name, const QString& text, const QString& tip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    return b;
}

} // namespace

// Both this strip and the clean-up dialog draw their thumbnails through this function.
QImage attachmentThumbnail(const QByteArray& contents, const QString& name, const QSize& size)
{
    return Print::attachmentImage(contents, name, size);
}

AttachmentStrip::AttachmentStrip(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Attachments"));
    setAccessibleName(tr("Attachments"));
    setAcceptDrops(true);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstAttachments"));
    m_list->setAccessibleName(tr("Attachments"));
    m_list->setViewMode(QListView::IconMode);
    m_list->setFlow(QListView::LeftToRight);
    m_list->setWrapping(false);
    m_list->setIconSize(ThumbSize);
    m_list->setMovement(QListView::Static);
    // The list refuses drops so they fall through to the strip's own dropEvent. Activating an item
    // opens it, just as the Open button does.
    m_list->setAcceptDrops(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_add = button(this, QStringLiteral("cmdAddAttachment"), tr("&Add..."), tr("Add a file to this record"));
    m_open = button(this, QStringLiteral("cmdOpenAttachment"), tr("&Open"), tr("Open the attachment"));
    m_save = button(this, QStringLiteral("cmdSaveAttachment"), tr("&Save a copy..."), tr("Save a copy of the attachment"));
    // Made in the order Tab takes them: left to right, row by row.
    m_left = button(this, QStringLiteral("cmdAttachmentLeft"), QStringLiteral("\u25C0"), tr("Move the attachment left"));
    m_right = button(this, QStringLiteral("cmdAttachmentRight"), QStringLiteral("\u25B6"), tr("Move the attachment right"));
    m_remove = button(this, QStringLiteral("cmdRemoveAttachment"), tr("Re&move"), tr("Remove the attachment"));
    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    auto* row1 = new QHBoxLayout;
    row1->addWidget(m_add);
    row1->addWidget(m_open);
    row1->addWidget(m_save);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(m_left);
    row2->addWidget(m_right);
    row2->addWidget(m_remove);
    buttons->addLayout(row1);
    buttons->addLayout(row2);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    connect(m_add, &QToolButton::clicked, this, &AttachmentStrip::chooseFiles);
    connect(m_open, &QToolButton::clicked, this, &AttachmentStrip::openCurrent);
    connect(m_list, &QListWidget::itemActivated, this, &AttachmentStrip::openCurrent);
    connect(m_save, &QToolButton::clicked, this, &AttachmentStrip::saveCurrentCopy);
    connect(m_remove, &QToolButton::clicked, this, &AttachmentStrip::removeCurrent);
    connect(m_left, &QToolButton::clicked, this, [this] { moveCurrent(-1); });
    connect(m_right, &QToolButton::clicked, this, [this] { moveCurrent(1); });
    connect(m_list, &QListWidget::currentRowChanged, this, &AttachmentStrip::showState);
    showState();
}

void AttachmentStrip::setOpener(std::function<bool(const QUrl&)> open)
{
    // Passing an empty function restores the default desktop opener.
    opener() = open ? std::move(open) : [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

void AttachmentStrip::setRecord(const QString& table, qint64 recordId)
{
    // The table is compared case-insensitively. An unchanged table and id skip the rebuild, so the
    // current item stays put.
    if (table.compare(m_table, Qt::CaseInsensitive) == 0 && recordId == m_recordId)
        return;
    m_table = table;
    m_recordId = recordId;
    refresh();
}

// The current item's attachment id is remembered, or -1 if there is none, and made current again
// if it is still in the list. If it has gone, the first row becomes current. A missing record
// (negative id) leaves the list empty. Items with unreadable contents or no thumbnail get a
// generic icon.
void AttachmentStrip::refresh()
{
    const qint64 keep = m_list->currentItem() ? m_list->currentItem()->data(IdRole).toLongLong() : -1;
    m_list->clear();
    if (m_recordId >= 0) {
        const QLocale locale;
        for (const Attachments::Attachment& a : Attachments::list(Ostrel::DataPath, m_table, m_recordId)) {
            auto* item = new QListWidgetItem(a.name, m_list);
            item->setData(IdRole, a.id);
            item->setToolTip(tr("%1\n%2, added %3")
                                 .arg(a.name, locale.formattedDataSize(a.size),
                                      locale.toString(a.added.toLocalTime(), QLocale::ShortFormat)));
            const std::optional<QByteArray> data = Attachments::contents(a.sha256);
            const QImage thumb = data ? attachmentThumbnail(*data, a.name, ThumbSize) : QImage();
            item->setIcon(thumb.isNull() ? QIcon::fromTheme(QStringLiteral("text-x-generic"))
                                         : QIcon(QPixmap::fromImage(thumb)));
            if (a.id == keep)
                m_list->setCurrentItem(item);
        }
    }
    if (!m_list->currentItem() && m_list->count() > 0)
        m_list->setCurrentRow(0);
    showState();
}

// Left needs a row above 0, and Right needs a row before the last one. With three items and row 2,
// Right is disabled.
void AttachmentStrip::showState()
{
    const bool record = m_recordId >= 0;
    const int row = m_list->currentRow();
    m_add->setEnabled(record);
    for (QToolButton* b : { m_open, m_save, m_remove })
        b->setEnabled(record && row >= 0);
    m_left->setEnabled(record && row > 0);
    m_right->setEnabled(record && row >= 0 && row < m_list->count() - 1);
}

// The progress dialog lives in its own scope, so it closes before any question or message appears.
// Results are read one per path. A file that is too large is added anyway only after a Yes,
// through add with its force argument set. An empty error means the file was never tried because
// the user cancelled, so it is skipped silently. When something was added, the last item becomes
// current.
int AttachmentStrip::addFiles(const QStringList& paths)
{
    if (m_recordId < 0)
        return 0;
    int added = 0;
    QList<Attachments::AddResult> results;
    {
        // Many or large files take a while: the dialog shows after about half a second and offers Cancel.
        Progress progress(tr("Adding attachments"), true);
        progress.setStep(tr("Copying the files into the book's folder"), int(paths.size()));
        results = Attachments::addFiles(Ostrel::DataPath, m_table, m_recordId, paths, false,
                                        [&](int index) { return progress.setValue(index); });
    }
    for (int i = 0; i < paths.size(); ++i) {
        Attachments::AddResult r = results.at(i);
        if (r.tooLarge
            && ask(r.error + tr("\n\nAdd it all the same?"), PromptButtons::YesNo, PromptIcon::Question, QString(),
                   PromptAnswer::No)
                == PromptAnswer::Yes)
            r = Attachments::add(Ostrel::DataPath, m_table, m_recordId, paths.at(i), true);
        else if (r.tooLarge)
            continue;
        if (!r.ok) {
            if (!r.error.isEmpty()) // empty: not tried, the adding was cancelled
                tell(r.error, PromptIcon::Exclamation);
            continue;
        }
        ++added;
    }
    refresh();
    if (added > 0)
        m_list->setCurrentRow(m_list->count() - 1);
    return added;
}

// The image is encoded as PNG in memory and stored under a timestamped name. Dots separate the
// parts of the time, keeping colons out of the file name.
bool AttachmentStrip::addImage(const QImage& image)
{
    if (m_recordId < 0 || image.isNull())
        return false;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QString name = tr("Pasted picture %1.png").arg(QDateTime::currentDateTime().toString("yyyy-MM-dd HH.mm.ss"));
    const Attachments::AddResult r = Attachments::addData(Ostrel::DataPath, m_table, m_recordId, png, name);
    if (!r.ok)
        tell(r.error, PromptIcon::Exclamation);
    refresh();
    if (r.ok)
        m_list->setCurrentRow(m_list->count() - 1);
    return r.ok;
}

namespace {

// The store's list is read again each time, so an item whose attachment has gone meanwhile yields
// nullopt and the action does nothing.
std::optional<Attachments::Attachment> current(QListWidget* list, const QString& table, qint64 recordId)
{
    if (!list->currentItem())
        return std::nullopt;
    const qint64 id = list->currentItem()->data(IdRole).toLongLong();
    for (const Attachments::Attachment& a : Attachments::list(Ostrel::DataPath, table, recordId))
        if (a.id == id)
            return a;
    return std::nullopt;
}

} // namespace

void AttachmentStrip::openCurrent()
{
    const auto a = current(m_list, m_table, m_recordId);
    if (!a)
        return;
    QString error;
    const QString copy = Attachments::openableCopy(*a, &error);
    // Opening fails when no openable copy is made or the opener returns false. The store's error
    // is appended to the message only when there is one.
    if (copy.isEmpty() || !opener()(QUrl::fromLocalFile(copy)))
        tell(tr("\"%1\" could not be opened.%2").arg(a->name, error.isEmpty() ? QString() : "\n\n" + error),
             PromptIcon::Exclamation);
}

void AttachmentStrip::saveCurrentCopy()
{
    const auto a = current(m_list, m_table, m_recordId);
    if (!a)
        return;
    const QString target = QFileDialog::getSaveFileName(this, tr("Save a copy"), Attachments::safeFileName(a->name));
    if (!target.isEmpty())
        saveCurrentCopyTo(target);
}

// This can be called without the dialog. It also reports a failure when nothing is current, in
// which case the message carries no details.
bool AttachmentStrip::saveCurrentCopyTo(const QString& target)
{
    const auto a = current(m_list, m_table, m_recordId);
    QString error;
    if (a && Attachments::saveCopy(*a, target, &error))
        return true;
    tell(tr("The copy could not be saved.\n\n%1").arg(error), PromptIcon::Exclamation);
    return false;
}

void AttachmentStrip::removeCurrent()
{
    const auto a = current(m_list, m_table, m_recordId);
    if (!a)
        return;
    // Only the link to this record is removed, and only after a Yes; the question defaults to No.
    if (ask(tr("Remove \"%1\" from this record?").arg(a->name), PromptButtons::YesNo, PromptIcon::Question, QString(),
            PromptAnswer::No)
        != PromptAnswer::Yes)
        return;
    QString error;
    if (!Attachments::removeLink(Ostrel::DataPath, a->id, &error))
        tell(tr("The attachment could not be removed.\n\n%1").arg(error), PromptIcon::Exclamation);
    refresh();
}

// The ids are collected in their shown order, one is moved, and the whole order is written back.
// With ids [5, 8, 9], row 1 and step -1, the new order is [8, 5, 9]. refresh keeps the current
// item by id, so the selection follows the moved attachment.
void AttachmentStrip::moveCurrent(int step)
{
    const int row = m_list->currentRow();
    const int to = row + step;
    if (row < 0 || to < 0 || to >= m_list->count())
        return;
    QList<qint64> ids;
    for (int i = 0; i < m_list->count(); ++i)
        ids << m_list->item(i)->data(IdRole).toLongLong();
    ids.move(row, to);
    QString error;
    if (!Attachments::reorder(Ostrel::DataPath, m_table, m_recordId, ids, &error))
        tell(error, PromptIcon::Exclamation);
    refresh();
}

void AttachmentStrip::chooseFiles()
{
    const QStringList paths = QFileDialog::getOpenFileNames(this, tr("Add attachments"));
    if (!paths.isEmpty())
        addFiles(paths);
}

// A clipboard image takes priority over URLs. URLs that are not local files are dropped.
void AttachmentStrip::paste()
{
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (mime && mime->hasImage())
        addImage(qvariant_cast<QImage>(mime->imageData()));
    else if (mime && mime->hasUrls()) {
        QStringList paths;
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile())
                paths << url.toLocalFile();
        addFiles(paths);
    }
}

// Without a record, or without URLs or an image, the drag is not accepted.
void AttachmentStrip::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_recordId >= 0 && (event->mimeData()->hasUrls() || event->mimeData()->hasImage()))
        event->acceptProposedAction();
}

// Unlike paste, local files take priority over an image here. The drop is accepted even when
// nothing was added.
void AttachmentStrip::dropEvent(QDropEvent* event)
{
    const QMimeData* mime = event->mimeData();
    QStringList paths;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    if (!paths.isEmpty())
        addFiles(paths);
    else if (mime->hasImage())
        addImage(qvariant_cast<QImage>(mime->imageData()));
    event->acceptProposedAction();
}

// Paste and Delete are handled here. Every other key goes to the base class.
void AttachmentStrip::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        paste();
        return;
    }
    if (event->matches(QKeySequence::Delete)) {
        removeCurrent();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool AttachmentStrip::recordHasAttachments(const QString& table, qint64 recordId)
{
    // A negative id returns false without touching the store.
    return recordId >= 0 && !Attachments::list(Ostrel::DataPath, table, recordId).isEmpty();
}

// Only files that no other record uses are counted, and the question is asked only when there are
// any. It defaults to No, and a failure to update the store is reported.
void AttachmentStrip::forgetRecord(const QString& table, qint64 recordId)
{
    // Files no other record uses are removed only when the user agrees; otherwise the clean-up lists them.
    const int left = int(Attachments::leftByDeletion(Ostrel::DataPath, table, recordId).size());
    bool removeFiles = false;
    if (left > 0)
        removeFiles = ask((left == 1 ? tr("The deleted record had an attachment that no other record uses. Remove "
                                          "it from the book's folder as well?")
                                     : tr("The deleted record had %1 attachments that no other record uses. Remove "
                                          "them from the book's folder as well?")
                                           .arg(left))
                              + QStringLiteral("\n\n")
                              + tr("Files kept are listed by Tools \u25B8 Clean Up Attachments."),
                          PromptButtons::YesNo, PromptIcon::Question, tr("Question?"), PromptAnswer::No)
            == PromptAnswer::Yes;
    QString error;
    if (!Attachments::forgetRecord(Ostrel::DataPath, table, recordId, removeFiles, &error))
        tell(tr("The attachments of the deleted record could not be updated.\n\n%1").arg(error),
             PromptIcon::Exclamation);
}

// Walks back along the focus chain from next, skipping the strip itself, its children and widgets
// without Tab focus. If the walk comes round to next again, there is no predecessor, so the chain
// starts at the list. The list and the buttons are then chained in their listed order, and the
// last button leads on to next.
void AttachmentStrip::placeInTabOrderBefore(QWidget* next)
{
    // The control Tab reaches before `next` now, outside the strip.
    QWidget* before = next->previousInFocusChain();
    while (before && before != next && (isAncestorOf(before) || before == this || !(before->focusPolicy() & Qt::TabFocus)))
        before = before->previousInFocusChain();
    const QList<QWidget*> chain { m_list, m_add, m_open, m_save, m_left, m_right, m_remove };
    QWidget* previous = before && before != next ? before : nullptr;
    for (QWidget* w : chain) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
    QWidget::setTabOrder(previous, next);
}
