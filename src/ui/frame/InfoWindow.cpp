// SPDX-License-Identifier: GPL-3.0-or-later
#include "InfoWindow.h"

#include "Look.h"
#include "MainWindow.h"
#include "ProgramFolder.h"
#include "Prompt.h"
#include "TextFormatMenu.h"
#include "Units.h"
#include "WindowFit.h"

#include "WindowShapes.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

// m_note is built with the notes file's path before the body runs. loadNotes() at the end of the
// constructor needs the editor, which is made below.
InfoWindow::InfoWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_note(notesFile())
{
    setObjectName(QStringLiteral("frmInfo2"));
    setWindowTitle(QStringLiteral("Ostrel "));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // A heading and a one-line hint, so that the window does not open as a blank box.
    m_heading = new QLabel(tr("&Info notes"), this);
    m_heading->setObjectName(QStringLiteral("lblHeading"));
    QFont headingFont = m_heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    m_heading->setFont(headingFont);
    m_heading->setContentsMargins(8, 6, 8, 0);
    m_hint = new QLabel(tr("Your own notes, kept for you. Right-click the text to change its font, size "
                                       "or colour."),
                        this);
    m_hint->setObjectName(QStringLiteral("lblHint"));
    m_hint->setContentsMargins(8, 0, 8, 4);
    Look::setTextColour(m_hint, QColor(0x55, 0x5f, 0x70));
    layout->addWidget(m_heading);
    layout->addWidget(m_hint);
    m_rtb1 = new QTextEdit(this);
    m_rtb1->setObjectName(QStringLiteral("rtb1"));
    m_rtb1->setAccessibleName(tr("Notes"));
    m_rtb1->setAcceptRichText(true);
    m_rtb1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The right-click menu is the program's shared text format menu, opened at the click point
    // turned into screen coordinates.
    connect(m_rtb1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        TextFormatMenu::shared().popupFor(m_rtb1, m_rtb1->viewport()->mapToGlobal(pos));
    });
    m_heading->setBuddy(m_rtb1);
    // Screen readers get the hint text as the editor's description.
    m_rtb1->setAccessibleDescription(m_hint->text());
    layout->addWidget(m_rtb1, 1);
    ROUND_FORM(this, 12, 1, 1);
    layout->setContentsMargins(2, 2, 2, 2); // keep the text inside the rounded frame
    loadNotes();
}

QString InfoWindow::notesFile()
{
    return programFile(QStringLiteral("info2.txt"));
}

void InfoWindow::loadNotes()
{
    m_note.load(*m_rtb1->document());
}

bool InfoWindow::saveNotes(QString* error)
{
    return m_note.save(*m_rtb1->document(), error);
}

// Example at 15 twips per pixel, so 500 twips = 33 px: with the frame at x 0 and 1000 px wide and
// a panel 250 px wide, width = 1000 − 250 − 33 = 717. Left = 250 + (1000 − 250 − 717)/2 + 3 = 269.
// The width is never below 200 and the height never below 120.
void InfoWindow::placeOver(QWidget* mainWindow, QWidget* leftPanel)
{
    if (!mainWindow || !leftPanel)
        return;
    const QRect frame = mainWindow->geometry();
    const QPoint panelTop = leftPanel->mapTo(mainWindow, QPoint(0, 0));
    const int height = std::max(leftPanel->height() - twipsToPixelsY(500), 120);
    const int width = std::max(frame.width() - leftPanel->width() - twipsToPixelsX(500), 200);
    resize(width, height);
    const int right = leftPanel->width(); // centre over the area right of the left panel
    const int left = frame.left() + right + (frame.width() - right - width) / 2 + twipsToPixelsX(50);
    const int top = frame.top() + twipsToPixelsY(720) + panelTop.y() + leftPanel->height() / 2 - height / 2;
    // The top is never placed above the main window's top.
    move(left, std::max(top, frame.top()));
    // The 720 twips below the main window's top would put the bottom edge off a screen the main window fills.
    WindowFit::fitWindow(this);
}

// When saving fails, the user chooses: Yes closes and loses the changes, while No, the default
// answer, keeps the window open. A successful save closes it without asking.
void InfoWindow::closeEvent(QCloseEvent* event)
{
    QString why;
    if (!saveNotes(&why)
        && ask(tr("The notes could not be saved to %1:\n%2\n\nClose the notes anyway and lose the changes?")
                   .arg(QDir::toNativeSeparators(notesFile()), why),
               PromptButtons::YesNo, PromptIcon::Exclamation, QString(), PromptAnswer::No)
            != PromptAnswer::Yes) {
        event->ignore();
        return;
    }
    event->accept();
}

void ShowInfoWindow()
{
    // The QPointer lets a destroyed window be made again. It is placed only on creation, so later
    // calls keep wherever the user moved it.
    static QPointer<InfoWindow> window;
    MainWindow* main = MainWindow::instance();
    if (!window) {
        window = new InfoWindow(main);
        if (main)
            window->placeOver(main, main->leftPanel());
    }
    window->setWindowTitle(QStringLiteral("Ostrel "));
    window->show();
    window->raise();
    window->activateWindow();
}
