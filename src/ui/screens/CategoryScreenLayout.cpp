// SPDX-License-Identifier: GPL-3.0-or-later
// The layout of a category screen: the edit fields in one or two columns above the grid, the grid's
// column widths, the navigator, the buttons and the info panel along the foot.

#include "CategoryScreen.h"

#include "AttachmentStrip.h"

#include "FieldEditors.h"
#include "RecordNavigator.h"
#include "RecordSetModel.h"
#include "Units.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>

namespace {

// Width of an edit field in twips, by how much it holds.
int fieldWidthTwips(const FieldDefinition& f)
{
    if (f.kind == FieldKind::Date)
        return 2200;
    if (f.maxLength <= 25)
        return 2800;
    if (f.maxLength <= 50)
        return 4200;
    if (f.maxLength <= 100)
        return 5800;
    return 7600;
}

} // namespace

int CategoryScreen::layoutFields(int width)
{
    const int labelLeft = twipsToPixelsX(120);
    const int gapX = twipsToPixelsX(120);
    const int gapY = twipsToPixelsY(60);
    const int top = twipsToPixelsY(120);
    const QFontMetrics fm(screenFont(9, true));
    const int lineHeight = qMax(twipsToPixelsY(315), fm.height() + 8);
    const int multiHeight = fm.lineSpacing() * 3 + 10;

    int labelWidth = 0;
    int labelWidth2 = 0;
    for (const BoundField& f : m_fields)
        (f.def->column == 1 ? labelWidth : labelWidth2)
            = qMax(f.def->column == 1 ? labelWidth : labelWidth2, fm.horizontalAdvance(f.label->text()) + 4);
    const int fieldLeft = labelLeft + labelWidth + gapX;
    const int rightEdge = width - twipsToPixelsX(100);

    bool hasSecondColumn = false;
    for (const BoundField& f : m_fields)
        hasSecondColumn = hasSecondColumn || f.def->column == 2;
    int y = top;
    int anchorBottom = top;
    int column1Right = fieldLeft;
    for (BoundField& f : m_fields) {
        if (f.def->column != 1)
            continue;
        const int h = f.multi ? multiHeight : lineHeight;
        int w = twipsToPixelsX(fieldWidthTwips(*f.def));
        if (hasSecondColumn)
            w = qMin(w, twipsToPixelsX(5800));
        if (f.def->stretch)
            w = rightEdge - fieldLeft;
        w = qMax(60, qMin(w, rightEdge - fieldLeft));
        f.label->setGeometry(labelLeft, y, labelWidth, lineHeight);
        f.editor->setGeometry(fieldLeft, y, w, h);
        if (!f.def->stretch)
            column1Right = qMax(column1Right, fieldLeft + w);
        if (f.def->field == m_def.anchorField)
            anchorBottom = y + h;
        y += h + gapY;
    }

    // A second column of fields shares the height of the first.
    QList<BoundField*> second;
    for (BoundField& f : m_fields)
        if (f.def->column == 2)
            second << &f;
    if (!second.isEmpty()) {
        const int label2Left = column1Right + twipsToPixelsX(360);
        const int field2Left = label2Left + labelWidth2 + gapX;
        const int total = anchorBottom - top;
        const int each = (total - gapY * int(second.size() - 1)) / int(second.size());
        int y2 = top;
        for (BoundField* f : second) {
            f->label->setGeometry(label2Left, y2, labelWidth2, lineHeight);
            f->editor->setGeometry(field2Left, y2, qMax(120, rightEdge - field2Left), each);
            y2 += each + gapY;
        }
    }
    m_fieldsPanel->setGeometry(0, 0, width, anchorBottom);
    return anchorBottom;
}

void CategoryScreen::layoutScreen()
{
    if (window()->isMinimized())
        return;
    const int W = width();
    const int H = height();
    const int gridTop = layoutFields(W) + twipsToPixelsY(90);
    const int navHeight = m_nav->sizeHint().height();
    const int newHeight = m_cmdNew->height();

    const int buttonTop = H - newHeight - twipsToPixelsY(50);
    const int gap = twipsToPixelsX(20);
    int left = W - twipsToPixelsX(50) - m_cmdNew->width();
    m_cmdNew->move(left, buttonTop);
    for (QToolButton* b : { m_cmdUpdate, m_cmdDelete, m_cmdImport }) {
        if (!b)
            continue;
        left -= gap + b->width();
        b->move(left, buttonTop);
    }
    // The info text keeps the panel's height; a longer text widens the panel up to the buttons. On a narrow
    // screen the panel ends before the buttons and grows upwards instead, the grid giving up the room.
    const int panelLeft = twipsToPixelsX(20);
    const int standardWidth = twipsToPixelsX(5580);
    const int standardHeight = twipsToPixelsY(825);
    const int room = left - gap - panelLeft;
    const int besideText = m_image2->width() + 14;
    int panelWidth = qMin(standardWidth, qMax(besideText + 40, room));
    while (panelWidth < room && m_lblInfo->heightForWidth(panelWidth - besideText) > standardHeight - 6)
        panelWidth = qMin(room, panelWidth + 20);
    const int panelHeight = qMax(standardHeight, m_lblInfo->heightForWidth(panelWidth - besideText) + 6);
    m_panInfo->setFixedSize(panelWidth, panelHeight);
    m_panInfo->move(panelLeft, H - panelHeight);

    const int navTop = qMin(H - navHeight - newHeight - twipsToPixelsY(100), H - panelHeight - navHeight - 2);
    // The attachments strip takes the top of the grid's room.
    const int stripHeight = qMin(110, qMax(0, (navTop - gridTop) / 2));
    m_attachments->setGeometry(0, gridTop, W, stripHeight);
    m_grid->setGeometry(0, gridTop + stripHeight, W, qMax(0, navTop - gridTop - stripHeight));
    m_nav->setGeometry(0, navTop, W, navHeight);
    sizeColumns();
}

void CategoryScreen::sizeColumns()
{
    const int columns = m_model->columnCount();
    if (columns == 0)
        return;
    int remainder = -1;
    int others = 0;
    for (int c = 0; c < columns; ++c) {
        if (m_grid->isColumnHidden(c))
            continue;
        const QString name = m_model->fieldName(c);
        if (name == m_def.remainderColumn) {
            remainder = c;
            continue;
        }
        const int twips = m_def.fixedWidths.value(name, m_def.designedWidths.value(name, DesignedColumnWidth));
        const int pixels = twipsToPixelsX(twips);
        others += pixels;
        m_grid->setColumnWidth(c, pixels);
    }
    if (remainder >= 0) {
        // The rest of the grid's width (the allowance covers the record selectors), kept clear of the
        // vertical scroll bar so that no column is pushed out of sight; never narrower than designed.
        const QString name = m_model->fieldName(remainder);
        const int designed = twipsToPixelsX(m_def.designedWidths.value(name, DesignedColumnWidth));
        const int selectors = qMax(twipsToPixelsX(GridWidthAllowance), m_grid->verticalHeader()->width());
        const int available
            = m_grid->width() - 2 * m_grid->frameWidth() - selectors - m_grid->verticalScrollBar()->sizeHint().width();
        m_grid->setColumnWidth(remainder, qMax(designed, available - others));
    }
}

void CategoryScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutScreen();
}

