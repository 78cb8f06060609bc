// SPDX-License-Identifier: GPL-3.0-or-later
#include "JotterWindow.h"

#include "PrintDevice.h"
#include "Prompt.h"
#include "TextFormatMenu.h"
#include "Units.h"

#include <QAbstractTextDocumentLayout>
#include <QCloseEvent>
#include <QDir>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

// A QPointer becomes null when the jotter, which is deleted on close, is destroyed. current(),
// jotterVisible() and showJotter then see no jotter, and showJotter makes a new one.
QPointer<JotterWindow> g_jotter;

// Lays the document out on the printer's page and prints it page by page.
bool printOnPrinter(const QTextDocument& source, QString* error)
{
    Print::PrintDevice& device = Print::Printer();
    QPainter painter;
    // When the job cannot start, false is returned with the reason beginJob gave.
    if (!device.beginJob(painter, error))
        return false;
    QPrinter* printer = device.jobPrinter();
    // The clone takes the printer's paint device and page size, so the editor's own document
    // layout is left as it was.
    std::unique_ptr<QTextDocument> doc(source.clone());
    doc->documentLayout()->setPaintDevice(printer);
    // The page rectangle is in printer pixels at the printer's resolution, which is the unit the
    // cloned layout uses.
    const QRectF page = printer->pageLayout().paintRectPixels(printer->resolution());
    doc->setPageSize(page.size());
    // An empty note still prints one page.
    const int pages = std::max(1, doc->pageCount());
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            printer->newPage();
        painter.save();
        // Each page shows one page-high band of the document at the page's top. For example, with
        // a page height of 3000 the third page (i = 2) shifts by -6000 and draws the band starting
        // at y = 6000.
        painter.translate(0, -page.height() * i);
        doc->drawContents(&painter, QRectF(0, page.height() * i, page.width(), page.height()));
        painter.restore();
    }
    return device.finishJob(painter, error);
}

} // namespace

JotterWindow* JotterWindow::current()
{
    return g_jotter;
}

void JotterWindow::showJotter(QWidget* parent)
{
    // An open jotter is reused, and its parent stays the one it was first made with.
    if (!g_jotter) {
        g_jotter = new JotterWindow(parent);
        // Deleting on close clears g_jotter, and closeEvent has already saved the note and the
        // placement.
        g_jotter->setAttribute(Qt::WA_DeleteOnClose);
    }
    g_jotter->show();
    g_jotter->raise();
    g_jotter->activateWindow();
}

void JotterWindow::closeJotter()
{
    if (g_jotter)
        g_jotter->close();
}

bool JotterWindow::jotterVisible()
{
    return g_jotter && g_jotter->isVisible();
}

JotterWindow::JotterWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_note(jotterFile())
{
    setObjectName(QStringLiteral("frmJotter"));
    setWindowTitle(tr("Quick Note Jotter - use you right mouse to select display options "));
    setAccessibleName(tr("Quick Note Jotter"));

    RichTextBox1 = new QTextEdit(this);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1->setAccessibleName(tr("Jotter"));
    RichTextBox1->setAcceptRichText(true);
    RichTextBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(RichTextBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        TextFormatMenu::shared().popupFor(RichTextBox1, RichTextBox1->viewport()->mapToGlobal(pos));
    });
    // Only the position is set here; resizeEvent gives the box its size.
    RichTextBox1->move(twipsToPixelsX(50), twipsToPixelsY(50));

    // The window takes the text box's background.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, RichTextBox1->palette().color(QPalette::Base));
    setPalette(p);

    cmdPrint = new QToolButton(this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setToolTip(tr(" Prints this Jotter "));
    cmdPrint->setAccessibleName(tr("Prints this Jotter"));
    cmdPrint->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    if (cmdPrint->icon().isNull())
        cmdPrint->setText(tr("Print"));
    cmdPrint->setShortcut(QKeySequence::Print); // after the text, which sets a button's mnemonic
    // Without a printer icon in the desktop's theme the button says "Print", and is as wide as that needs.
    cmdPrint->setFixedSize(std::max(twipsToPixelsX(450), cmdPrint->sizeHint().width()), twipsToPixelsY(450));
    connect(cmdPrint, &QToolButton::clicked, this, &JotterWindow::cmdPrint_Click);

    // The default print target; it can be replaced by assigning printDocument.
    printDocument = printOnPrinter;

    // Kept on the screen; a tick a few times a second is enough for a window being dragged.
    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &JotterWindow::Timer1_Timer);
    Timer1->start();

    GetJotterFile();
}

void JotterWindow::GetJotterFile()
{
    const JotterPlacement place = readJotterPlacement();
    resize(twipsToPixelsX(place.width), twipsToPixelsY(place.height));
    // A remembered placement is used as stored, converted from twips. A jotter without a parent
    // uses those stored values even when none were remembered.
    if (place.remembered || !parentWidget()) {
        move(twipsToPixelsX(place.left), twipsToPixelsY(place.top));
    } else {
        // Never placed yet: in the main window's lower right corner, clear of its menus and toolbar.
        const QRect main = parentWidget()->frameGeometry();
        const int margin = twipsToPixelsX(300);
        // The max keeps the jotter's top-left corner inside the main window when the jotter is
        // larger than the space. For example, with a main frame from 0 to 1279, a jotter 400 wide
        // and a 20-pixel margin, x = 1279 - 400 - 20 = 859.
        move(std::max(main.left(), main.right() - frameGeometry().width() - margin),
             std::max(main.top(), main.bottom() - frameGeometry().height() - 2 * margin));
    }
    m_note.load(*RichTextBox1->document());
}

void JotterWindow::cmdPrint_Click()
{
    if (ask(tr("Do you wish to print the Jotter data?"), PromptButtons::YesNo, PromptIcon::Question,
            tr("Calvaro 2006 - Print Jotter Data"))
        != PromptAnswer::Yes)
        return;
    const QTextCursor cursor = RichTextBox1->textCursor();
    QTextDocument selection;
    const QTextDocument* what = RichTextBox1->document();
    // A selection is copied into its own document, with the editor's default font, so text without
    // an explicit font prints in the same font.
    if (cursor.hasSelection()) {
        selection.setDefaultFont(RichTextBox1->document()->defaultFont());
        QTextCursor(&selection).insertFragment(cursor.selection());
        what = &selection;
    }
    QString why;
    // A failure that gives no reason shows no message.
    if (!printDocument(*what, &why) && !why.isEmpty())
        tell(tr("The jotter could not be printed:\n%1").arg(why), PromptIcon::Exclamation);
}

void JotterWindow::Timer1_Timer()
{
    // Skipped while the window is minimised or hidden, or when it has no screen.
    if (isMinimized() || !isVisible() || !screen())
        return;
    const QRect frame = frameGeometry();
    const QRect kept = keepOnScreen(frame, screen()->availableGeometry());
    // Only the position changes: the window moves by the offset that keepOnScreen applied to the
    // frame, and its size is kept.
    if (kept.topLeft() != frame.topLeft())
        move(pos() + (kept.topLeft() - frame.topLeft()));
}

void JotterWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int left = twipsToPixelsX(50);
    const int top = twipsToPixelsY(50);
    // The text box fills the window, leaving the print button's width plus a 20-twip gap on the
    // right. It is at least 10 pixels each way.
    RichTextBox1->setGeometry(left, top, std::max(10, width() - cmdPrint->width() - twipsToPixelsX(20) - left),
                              std::max(10, height() - top - twipsToPixelsY(50)));
    cmdPrint->move(width() - cmdPrint->width(), 0);
}

void JotterWindow::closeEvent(QCloseEvent* event)
{
    QString why;
    // When saving fails, the user is asked, with No as the default. Anything but Yes keeps the
    // window open and leaves the note and the placement unsaved.
    if (!m_note.save(*RichTextBox1->document(), &why)
        && ask(tr("The jotter could not be saved to %1:\n%2\n\nClose the jotter anyway and lose the changes?")
                   .arg(QDir::toNativeSeparators(m_note.path()), why),
               PromptButtons::YesNo, PromptIcon::Exclamation, QString(), PromptAnswer::No)
            != PromptAnswer::Yes) {
        event->ignore();
        return;
    }
    // The placement is stored in twips, as GetJotterFile reads it back: the window's position
    // together with its inside width and height.
    JotterPlacement place;
    place.left = qRound(pixelsToTwipsX(x()));
    place.top = qRound(pixelsToTwipsY(y()));
    place.width = qRound(pixelsToTwipsX(width()));
    place.height = qRound(pixelsToTwipsY(height()));
    writeJotterPlacement(place);
    event->accept();
}
