// SPDX-License-Identifier: GPL-3.0-or-later
#include "HintsWindow.h"

#include "MainWindowLogic.h"
#include "ProgramFolder.h"
#include "Units.h"

#include <QPainter>
#include <QPlainTextEdit>

#ifndef OSTREL_REVISION
// A build that defines no revision shows "Build #0" in the title line.
#define OSTREL_REVISION 0
#endif

HintsWindow::HintsWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral("HINTS"));
    setModal(true);
    const QColor back = colourFromLong(0x00C0FFFF);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::Base, back);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    // The size is given in twips and converted for the screen, and the window cannot be resized by
    // the user.
    setFixedSize(twipsToPixelsX(7530), twipsToPixelsY(4890));

    m_txtInfo = new QPlainTextEdit(this);
    m_txtInfo->setObjectName(QStringLiteral("txtInfo"));
    m_txtInfo->setAccessibleName(tr("Hints"));
    m_txtInfo->setReadOnly(true);
    m_txtInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txtInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_txtInfo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_txtInfo->setPalette(pal);
    // The text box sits 600 twips down, below the band where paintEvent() draws the title.
    // resizeEvent() sets its size.
    m_txtInfo->move(twipsToPixelsX(100), twipsToPixelsY(600));
    m_txtInfo->setPlainText(MainWindowLogic::hintsText(MainWindowLogic::LoadHints(hintsFile())));
}

QString HintsWindow::titleLine()
{
    return MainWindowLogic::productCaption() + tr(" Build #") + QString::number(OSTREL_REVISION);
}

QString HintsWindow::hintsFile()
{
    return programFile(QStringLiteral("hints.txt"));
}

// The title is drawn on every paint in bold, one point larger than the window's font. It sits in a
// band from 120 to 520 twips down, above the text box.
void HintsWindow::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(font().pointSizeF() + 1);
    p.setFont(bold);
    p.setPen(Qt::black);
    p.drawText(QRect(twipsToPixelsX(100), twipsToPixelsY(120), width() - twipsToPixelsX(200), twipsToPixelsY(400)),
               Qt::AlignLeft | Qt::AlignVCenter, titleLine());
}

void HintsWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The box keeps 100 twips of margin on each side. 800 twips of height go to the 600 above it
    // and 200 below it.
    m_txtInfo->resize(width() - twipsToPixelsX(200), height() - twipsToPixelsY(800));
}
