// SPDX-License-Identifier: GPL-3.0-or-later
#include "FindWindow.h"
#include "ScreenDefinitions.h"

#include "WindowShapes.h"

#include "Globals.h"

#include <QAbstractTextDocumentLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int MaxShown = RecordSearch::ShownLimit;
constexpr int HitRole = Qt::UserRole + 1;

// Paints the "Found in" column's text as rich text, so the marked words stand out.
class MarkedTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the cell in two passes. The style first paints the background, selection and focus
    // with the text removed. Then the HTML from markedText() is laid out in a QTextDocument and
    // drawn at the cell's top-left corner.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString html = opt.text;
        // Without clearing the text, the style would also draw the raw HTML, tags and all, under
        // the rich text.
        opt.text.clear();
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        QTextDocument doc;
        doc.setDefaultFont(opt.font);
        doc.setDocumentMargin(2);
        doc.setHtml(html);
        painter->save();
        painter->translate(opt.rect.topLeft());
        // After the translate the painter works in cell coordinates, so the clip is the cell
        // itself, and a long text stops at the cell's edge instead of running into the next row.
        painter->setClipRect(QRect(QPoint(0, 0), opt.rect.size()));
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.palette = opt.palette;
        // On a selected row the text takes the HighlightedText colour, so both plain and marked
        // words stay readable on the selection colour.
        ctx.palette.setColor(QPalette::Text, (opt.state & QStyle::State_Selected)
                                                 ? opt.palette.color(QPalette::HighlightedText)
                                                 : opt.palette.color(QPalette::Text));
        doc.documentLayout()->draw(painter, ctx);
        painter->restore();
    }
};

} // namespace

// Runs the searches on the window's thread of work; a search that a newer one overtakes stops early.
class FindWorker : public QObject {
    Q_OBJECT

public:
    // The searcher is built with the book's data path. The generation counter is shared with the
    // window, which raises it on every keystroke and in its destructor.
    FindWorker(const QString& dataPath, std::shared_ptr<std::atomic<int>> generation)
        : m_searcher(dataPath)
        , m_generation(std::move(generation))
    {
    }

public slots:
    // This is queued from the window's constructor. Queued calls to one object run in order, so
    // prepare() finishes before the first search starts.
    void prepare() { m_searcher.prepare(); }
    void search(const QString& typed, int generation)
    {
        // A newer startSearch() has already raised the counter, so this search is skipped without
        // emitting anything; the answer to the newer search will follow.
        if (m_generation->load() != generation)
            return;
        QList<RecordSearch::Hit> hits;
        QString error;
        bool abandoned = false;
        // The searcher gets the shared counter and this search's number and reports through
        // `abandoned` when it stopped. Asking for MaxShown + 1 hits lets showHits() tell "exactly
        // the limit" apart from "more than the limit".
        const bool ok = m_searcher.search(typed, &hits, &error, m_generation.get(), generation, MaxShown + 1, &abandoned);
        if (abandoned)
            return;
        // The error text is passed only when the search failed. An empty error tells showHits() to
        // fill the list.
        emit found(generation, hits, ok ? QString() : error);
    }

signals:
    // The generation goes along with the answer, so the window can drop answers to searches it has
    // since replaced.
    void found(int generation, const QList<RecordSearch::Hit>& hits, const QString& error);

private:
    RecordSearch::Searcher m_searcher;
    std::shared_ptr<std::atomic<int>> m_generation;
};

FindWindow::FindWindow(QWidget* parent)
    : QDialog(parent, DialogFrame)
    , m_generation(std::make_shared<std::atomic<int>>(0))
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(tr("Find"));
    setModal(false);
    resize(720, 420);

    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("&Find records holding these words (in any order):"), this);
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setAccessibleName(tr("Find"));
    txtFind->setClearButtonEnabled(true);
    label->setBuddy(txtFind);
    lstResults = new QTreeWidget(this);
    lstResults->setObjectName(QStringLiteral("lstResults"));
    lstResults->setAccessibleName(tr("Records found"));
    lstResults->setRootIsDecorated(false);
    lstResults->setUniformRowHeights(true);
    lstResults->setAllColumnsShowFocus(true);
    lstResults->setHeaderLabels({tr("Category"), tr("Name"), tr("Field"),
                                 tr("Found in")});
    lstResults->header()->setSectionResizeMode(QHeaderView::Interactive);
    lstResults->header()->setStretchLastSection(true);
    lstResults->setColumnWidth(0, 120);
    lstResults->setColumnWidth(1, 200);
    lstResults->setColumnWidth(2, 110);
    lstResults->setItemDelegateForColumn(3, new MarkedTextDelegate(lstResults));
    lblStatus = new QLabel(tr("Type a word to find."), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    layout->addWidget(label);
    layout->addWidget(txtFind);
    layout->addWidget(lstResults, 1);
    layout->addWidget(lblStatus);

    // The thread is a child of the window. The worker has no parent because moveToThread()
    // requires that; it is deleted through deleteLater once the thread finishes.
    m_thread = new QThread(this);
    m_worker = new FindWorker(Ostrel::DataPath, m_generation);
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    // The worker lives on another thread, so this connection is queued and showHits() runs on the
    // window's thread.
    connect(m_worker, &FindWorker::found, this, &FindWindow::showHits);
    m_thread->start();
    // The book's texts are read while the user starts typing.
    QMetaObject::invokeMethod(m_worker, "prepare", Qt::QueuedConnection);

    connect(txtFind, &QLineEdit::textChanged, this, &FindWindow::startSearch);
    connect(lstResults, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { openItem(item); });
}

// Raising the counter first makes a search that is still running give up early, so quit() and
// wait() do not block on a long search. The wait must end before the child thread object is
// destroyed.
FindWindow::~FindWindow()
{
    m_generation->fetch_add(1); // stops a search in progress
    m_thread->quit();
    m_thread->wait();
}

// The merge compares each mark only with the last one kept, so it relies on hit.marks being
// ordered by start. Example: (2,3) and (4,4) overlap, because 4 <= 5; the end is max(5, 8) = 8, so
// they merge into (2,6). Touching marks such as (2,3) and (5,1) merge into (2,4).
QString FindWindow::markedText(const RecordSearch::Hit& hit)
{
    // Marks may overlap (two words found at one place): they are merged first.
    QList<QPair<int, int>> marks;
    for (const auto& m : hit.marks) {
        if (!marks.isEmpty() && m.first <= marks.last().first + marks.last().second) {
            const int end = qMax(marks.last().first + marks.last().second, m.first + m.second);
            marks.last().second = end - marks.last().first;
        } else {
            marks << m;
        }
    }
    QString text = hit.text;
    // Each newline is replaced by exactly one space, so the mark positions still fit, and the hit
    // shows on one line.
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QString html;
    int at = 0;
    for (const auto& m : marks) {
        // Each plain segment is escaped separately, so the mark offsets keep counting characters
        // of the plain text, not of the escaped HTML. Example: "Anna Berg" with mark (5,4) gives
        // "Anna " followed by "Berg" in bold and underline.
        html += text.mid(at, m.first - at).toHtmlEscaped();
        html += QStringLiteral("<b><u>") + text.mid(m.first, m.second).toHtmlEscaped() + QStringLiteral("</u></b>");
        at = m.first + m.second;
    }
    html += text.mid(at).toHtmlEscaped();
    return html;
}

void FindWindow::startSearch()
{
    // The counter is raised even when the box has become empty. Otherwise a search still in flight
    // would fill the list after the user cleared the box.
    const int generation = m_generation->fetch_add(1) + 1;
    const QString typed = txtFind->text();
    // Text with no words makes no call to the worker and resets the list and status at once.
    if (RecordSearch::words(typed).isEmpty()) {
        m_pending = false;
        m_hits.clear();
        lstResults->clear();
        lblStatus->setText(tr("Type a word to find."));
        return;
    }
    m_pending = true;
    lblStatus->setText(tr("Searching…"));
    // The slot is called by name and queued on the worker's thread. The window never blocks
    // waiting for the answer.
    QMetaObject::invokeMethod(m_worker, "search", Qt::QueuedConnection, Q_ARG(QString, typed), Q_ARG(int, generation));
}

void FindWindow::showHits(int generation, const QList<RecordSearch::Hit>& hits, const QString& error)
{
    // Only the newest search may change the list.
    if (generation != m_generation->load())
        return; // a newer search is on its way
    m_pending = false;
    lstResults->clear();
    // Only the first MaxShown hits are kept, but the status message below looks at the full
    // `hits`, whose extra hit shows there were more.
    m_hits = hits.mid(0, MaxShown);
    if (!error.isEmpty()) {
        lblStatus->setText(tr("The book could not be searched: %1").arg(error));
        return;
    }
    // h.source indexes this list of sources. openItem() uses the same list to find the screen's
    // word.
    const QList<RecordSearch::Source>& sources = RecordSearch::sources();
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < m_hits.size(); ++i) {
        const RecordSearch::Hit& h = m_hits[i];
        auto* item = new QTreeWidgetItem({ screenText(sources[h.source].caption), h.name, screenText(h.fieldCaption), markedText(h) });
        // The row stores its index into m_hits, so openItem() finds the hit again from the item.
        item->setData(0, HitRole, i);
        // The tooltip holds the plain text as stored, newlines included.
        item->setToolTip(3, h.text);
        items << item;
    }
    lstResults->addTopLevelItems(items);
    // Making the first row current lets Enter open the first hit straight from the box.
    if (!items.isEmpty())
        lstResults->setCurrentItem(items.first());
    if (hits.isEmpty())
        lblStatus->setText(tr("No record holds these words."));
    else if (hits.size() > MaxShown)
        lblStatus->setText(tr("The first %1 records found are shown: add a word to narrow the search.").arg(MaxShown));
    else
        lblStatus->setText(hits.size() == 1 ? tr("1 record found. Enter opens it.")
                                            : tr("%1 records found. Enter opens the chosen one.").arg(hits.size()));
}

void FindWindow::openItem(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // An index outside m_hits is ignored, so a stale or foreign row opens nothing.
    const int i = item->data(0, HitRole).toInt();
    if (i < 0 || i >= m_hits.size())
        return;
    emit openRecord(RecordSearch::sources()[m_hits[i].source].word, m_hits[i].id);
}

void FindWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter in the box or in the list (which passes it on) opens the chosen record.
        openItem(lstResults->currentItem());
        return;
    }
    // Up or Down in the box moves the keyboard into the list, but only when the list has rows.
    if ((event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) && txtFind->hasFocus()
        && lstResults->topLevelItemCount() > 0) {
        lstResults->setFocus();
        return;
    }
    // Other keys go to QDialog, where for example Escape closes the window.
    QDialog::keyPressEvent(event);
}

#include "FindWindow.moc"
