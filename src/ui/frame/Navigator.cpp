// SPDX-License-Identifier: GPL-3.0-or-later
#include "Navigator.h"

#include "Colours.h"
#include "Fonts.h"
#include "Look.h"
#include "MainWindow.h"
#include "MainWindowPictures.h"
#include "SetupDialog.h"
#include "TreeHelpers.h"
#include "Units.h"
#include "WindowShapes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The one shared navigator. QPointer clears itself when the widget is destroyed, so the next show
// or prepare builds a new one.
QPointer<Navigator> g_navigator;

// The navigator is white: its red topics are the red that reads on white.
const QColor Red = Colours::readableText(Qt::white, QColor(255, 0, 0));
const QColor Blue = colourFromLong(0x00FF0000); // &H00FF0000&

} // namespace

// Maps a tree tag to the panel's title, its "new" and "view" texts, and the picture word.
// Calculator and Calendar have no "new" text. Any other tag, including an empty one, yields an
// empty topic, which chooseNode treats as a top-level node.
NavigatorTopic navigatorTopic(const QString& tag)
{
    if (tag == QLatin1String("Dates"))
        return { QCoreApplication::translate("Navigator", "Dates"),
                 QCoreApplication::translate("Navigator", "Click here to create a New Dates entry"),
                 QCoreApplication::translate("Navigator", "Click here to view or edit existing Dates entries"),
                 QStringLiteral("DatesByMonth") };
    if (tag == QLatin1String("Calculator"))
        return { QCoreApplication::translate("Navigator", "Calculator"), QString(),
                 QCoreApplication::translate("Navigator", "Click here to display the Calculator"),
                 QStringLiteral("cmdCalculator") };
    if (tag == QLatin1String("Calendar"))
        return { QCoreApplication::translate("Navigator", "Calendar"), QString(),
                 QCoreApplication::translate("Navigator", "Click her to display the Calendar"),
                 QStringLiteral("cmdCalendar") };
    return {};
}

// ---- LinkLabel --------------------------------------------------------------------------------

LinkLabel::LinkLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    // Takes keyboard focus so Return, Enter or Space can trigger it, and draws its text in Blue.
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Blue);
    setPalette(pal);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a left-button release inside the label counts as a click. Anything else goes to QLabel.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
        event->accept();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit clicked();
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

// ---- Navigator --------------------------------------------------------------------------------

Navigator::Navigator(MainWindow* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_main(mainWindow)
{
    setObjectName(QStringLiteral("frmPrompt"));
    setWindowTitle(tr("What would you like to do Today?"));
    setFixedSize(twipsToPixelsX(7170), twipsToPixelsY(4770));
    QFont sans(QStringLiteral("MS Sans Serif"));
    sans.setStyleHint(QFont::SansSerif);
    sans.setPointSizeF(9.75);
    setFont(sans);
    Look::setBackground(this, Qt::white, Qt::black);

    // The default action for the "new" and "view" links. For Dates an already open DatesByMonth
    // screen is reused, because selectCategory would close it and build a fresh one. A new entry
    // is started by clicking that screen's cmdNew button, if it has one.
    openWord = [this](const QString& word, bool newEntry) {
        if (!m_main)
            return;
        if (word == QLatin1String("Dates")) {
            // Opened once: a second click on the toolbar word would close the open screen.
            QMdiSubWindow* screen = m_main->recordScreen(QStringLiteral("DatesByMonth"));
            if (!screen) {
                m_main->selectCategory(QStringLiteral("DatesByMonth"));
                screen = m_main->recordScreen(QStringLiteral("DatesByMonth"));
            }
            if (screen) {
                screen->activateWindow();
                screen->setFocus();
                if (newEntry)
                    if (auto* cmdNew = screen->findChild<QAbstractButton*>(QStringLiteral("cmdNew")))
                        cmdNew->click();
            }
        } else if (word == QLatin1String("Calculator")) {
            m_main->showTool(MainWindow::Tool::Calculator);
        } else if (word == QLatin1String("Calendar")) {
            m_main->showTool(MainWindow::Tool::Calendar);
        }
    };
    // Setup is parented on the main window while it exists, else on the navigator.
    showSetup = [this] { ::showSetup(m_main ? static_cast<QWidget*>(m_main) : this); };

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView"));
    m_tree->setHeaderHidden(true);
    Look::setFieldBackground(m_tree, Qt::white);
    m_tree->setAccessibleName(tr("Topics"));
    // Starts at the full window height. resizeEvent trims it to end above the footer.
    m_tree->setGeometry(twipsToPixelsX(200), twipsToPixelsY(50), twipsToPixelsX(3630), height());
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { chooseNode(node); });
    // Acts only when no mouse button is held. A click is already handled by itemClicked, so it is
    // not chosen twice.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
        // The keyboard chooses a topic as a click does.
        if (node && QApplication::mouseButtons() == Qt::NoButton)
            chooseNode(node);
    });
    // Children are sorted ascending each time a node is expanded.
    connect(m_tree, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem* node) {
        setNodeIcon(node, QStringLiteral("open"));
        node->sortChildren(0, Qt::AscendingOrder);
    });
    connect(m_tree, &QTreeWidget::itemCollapsed, this,
            [](QTreeWidgetItem* node) { setNodeIcon(node, QStringLiteral("closed")); });

    m_cmdOpen = new QToolButton(this);
    m_cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    m_cmdOpen->setText(QStringLiteral("±"));
    m_cmdOpen->setToolTip(tr(" Click to Open or Close the List "));
    m_cmdOpen->setAccessibleName(tr("Click to Open or Close the List"));
    m_cmdOpen->setAutoRaise(true);
    Look::setFaceless(m_cmdOpen);
    m_cmdOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    m_cmdOpen->setFixedSize(twipsToPixelsX(300), twipsToPixelsY(300));
    connect(m_cmdOpen, &QToolButton::clicked, this, &Navigator::openOrCloseAll);

    // The topic panel starts right of the tree: 200 + 3630 + 150 = 3980 twips. Its width leaves a
    // 150-twip margin on the right.
    const int panelLeft = twipsToPixelsX(200 + 3630 + 150);
    const int panelWidth = width() - panelLeft - twipsToPixelsX(150);
    m_picture1 = new QLabel(this);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->hide();
    m_lblCategory = new QLabel(this);
    m_lblCategory->setObjectName(QStringLiteral("lblCategory"));
    m_lblCategory->setFont(arialFont(14.25, true));
    m_lblCategory->hide();
    m_lblNew = new LinkLabel(tr("Click here to create a New Entry"), this);
    m_lblNew->setObjectName(QStringLiteral("lblNew"));
    m_lblView = new LinkLabel(tr("Click here to View or Edit existing Entries"), this);
    m_lblView->setObjectName(QStringLiteral("lblView"));
    // The two links sit at 900 and 1800 twips, each 800 twips high. Both stay hidden until a topic
    // is chosen.
    int top = twipsToPixelsY(900);
    for (LinkLabel* l : { m_lblNew, m_lblView }) {
        l->setFont(arialFont(12, true, true));
        l->setWordWrap(true);
        l->setGeometry(panelLeft, top, panelWidth, twipsToPixelsY(800));
        l->hide();
        top += twipsToPixelsY(900);
    }
    connect(m_lblNew, &LinkLabel::clicked, this, &Navigator::newClicked);
    connect(m_lblView, &LinkLabel::clicked, this, &Navigator::viewClicked);

    // The footer: how to switch the navigator off, with a link to Setup.
    m_panInfo2 = new QWidget(this);
    m_panInfo2->setObjectName(QStringLiteral("panInfo2"));
    Look::setBackground(m_panInfo2, QColor(255, 255, 225));
    auto* footerLayout = new QHBoxLayout(m_panInfo2);
    footerLayout->setContentsMargins(6, 2, 6, 2);
    auto* icon = new QLabel(m_panInfo2);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
    footerLayout->addWidget(icon);
    auto* info
        = new QLabel(tr(" You can disable this Prompt Menu on start up by changing the option in the "
                                    "setup screen. If you wish to go the setup screen please click "),
                     m_panInfo2);
    info->setWordWrap(true);
    footerLayout->addWidget(info, 1);
    m_lblHere = new LinkLabel(tr("here"), m_panInfo2);
    m_lblHere->setObjectName(QStringLiteral("lblHere"));
    QFont hereFont = m_lblHere->font();
    hereFont.setUnderline(true);
    m_lblHere->setFont(hereFont);
    m_lblHere->setAccessibleName(tr("Open the setup screen"));
    footerLayout->addWidget(m_lblHere);
    connect(m_lblHere, &LinkLabel::clicked, this, &Navigator::hereClicked);

    // Load.
    Translucency(this, 235);
    // Without a main window the navigator stays where the system puts it.
    if (m_main)
        placeOver(m_main, m_main->leftPanel());
    BuildTree();
}

void Navigator::placeOver(QWidget* mainWindow, QWidget* leftPanel)
{
    if (!mainWindow)
        return;
    const QRect main = mainWindow->frameGeometry();
    const QRect panel = leftPanel ? leftPanel->geometry() : QRect();
    // Moves left by half the panel's width and half of the main window's width from the panel's
    // left edge, plus 50 twips, then centres on that point. With the main window at x 0 and 1000
    // px wide, and a panel 200 px wide at x 0, that is 50 twips + 100 + 500 minus half the
    // navigator's width.
    const int left = main.left() + twipsToPixelsX(50) + panel.width() / 2 + (main.width() - panel.left()) / 2
        - frameGeometry().width() / 2;
    const int top = main.top() + twipsToPixelsY(720) + panel.top() + panel.height() / 2 - frameGeometry().height() / 2;
    // Clamped so the window never starts off the top or left of the screen.
    move(std::max(0, left), std::max(0, top));
}

void Navigator::BuildTree()
{
    // The tree is hidden while rebuilt. clear() drops every old item, so a rebuild after Setup
    // starts from scratch.
    m_tree->hide();
    m_tree->clear();
    AddRootNode(m_tree, tr("Dates By Month"), QString(), Red, true, true, QStringLiteral("open"));
    AddChildNode(m_tree, tr("Dates"), QStringLiteral("Dates"), Blue, true, QString());
    AddRootNode(m_tree, tr("Utilities"), QString(), Red, true, true, QStringLiteral("open"));
    AddChildNode(m_tree, tr("Calculator"), QStringLiteral("Calculator"), Blue, true, QString());
    AddChildNode(m_tree, tr("Calendar"), QStringLiteral("Calendar"), Blue, true, QString());
    if (QTreeWidgetItem* first = m_tree->topLevelItem(0)) {
        first->setExpanded(true);
        // NoUpdate makes the first root current without selecting it.
        m_tree->setCurrentItem(first, 0, QItemSelectionModel::NoUpdate);
    }
    m_tree->show();
}

void Navigator::chooseNode(QTreeWidgetItem* node)
{
    // The tag is kept for the links. Every panel control is hidden and the title cleared first, so
    // a node without a topic leaves the panel empty.
    m_tag = nodeTag(node);
    const NavigatorTopic topic = navigatorTopic(m_tag);
    m_picture1->hide();
    m_lblNew->hide();
    m_lblView->hide();
    m_lblCategory->hide();
    m_lblCategory->clear();
    if (topic.name.isEmpty())
        return; // a top-level topic: the panel stays empty
    const int panelLeft = twipsToPixelsX(200 + 3630 + 150);
    // Picture words starting with "cmd" are button names; others are category words. Dates shows
    // the DatesByMonth category icon.
    const QIcon icon = topic.picture.startsWith(QLatin1String("cmd")) ? MainWindowPictures::buttonIcon(topic.picture)
                                                                      : MainWindowPictures::categoryIcon(topic.picture);
    m_picture1->setPixmap(icon.pixmap(32, 32));
    m_picture1->adjustSize();
    m_picture1->move(panelLeft, twipsToPixelsY(250));
    m_lblCategory->setText(topic.name);
    m_lblCategory->adjustSize();
    // The title sits 120 twips right of the picture, centred vertically on it.
    m_lblCategory->move(m_picture1->geometry().right() + twipsToPixelsX(120),
                        m_picture1->y() + (m_picture1->height() - m_lblCategory->height()) / 2);
    m_lblNew->setText(topic.newText);
    m_lblNew->setAccessibleName(topic.newText);
    m_lblView->setText(topic.viewText);
    m_lblView->setAccessibleName(topic.viewText);
    m_picture1->show();
    m_lblCategory->show();
    // The "new" link shows only when the topic has a "new" text, which only Dates has.
    m_lblNew->setVisible(!topic.newText.isEmpty());
    m_lblView->show();
}

void Navigator::openOrCloseAll()
{
    // Decides by the first root alone: if it is missing or collapsed, everything expands;
    // otherwise everything collapses.
    QTreeWidgetItem* first = m_tree->topLevelItem(0);
    if (!first || !first->isExpanded())
        m_tree->expandAll();
    else
        m_tree->collapseAll();
}

void Navigator::recordWord()
{
    // Copies the chosen tag so the link handlers act on the topic current at click time.
    m_word = m_tag;
}

void Navigator::newClicked()
{
    recordWord();
    // Hidden before opening, so the screen or tool that opens is not left under the navigator.
    hide();
    if (openWord)
        openWord(m_word, true);
}

void Navigator::viewClicked()
{
    recordWord();
    hide();
    if (openWord)
        openWord(m_word, false);
}

void Navigator::hereClicked()
{
    if (showSetup)
        showSetup();
    // The tree is rebuilt once Setup returns.
    BuildTree();
}

void Navigator::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // 645 twips high, or more when the footer's wrapped text needs it (larger fonts).
    int footerH = twipsToPixelsY(645);
    if (QLayout* footer = m_panInfo2->layout(); footer && footer->hasHeightForWidth())
        footerH = std::max(footerH, footer->totalHeightForWidth(width()));
    m_panInfo2->setGeometry(0, height() - footerH, width(), footerH);
    // The tree ends 50 twips above the footer and is never less than 10 px high.
    m_tree->resize(m_tree->width(), std::max(10, height() - footerH - twipsToPixelsY(50) - m_tree->y()));
    // The ± button sits on the tree's top edge, 250 twips in from its right edge. It is raised so
    // the tree does not cover it.
    m_cmdOpen->move(m_tree->x() + m_tree->width() - m_cmdOpen->width() - twipsToPixelsX(250), m_tree->y());
    m_cmdOpen->raise();
    m_cmdOpen->show();
}

void Navigator::mouseReleaseEvent(QMouseEvent* event)
{
    // A click on the window's own background (not on one of its controls) puts it away.
    if (event->button() == Qt::LeftButton && childAt(event->position().toPoint()) == nullptr) {
        hide();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void Navigator::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // The background picture: a soft wash behind the topic panel.
    QPainter p(this);
    // The gradient runs from 55% of the width at the top to the bottom-right corner. It is painted
    // only right of the tree.
    QLinearGradient wash(width() * 0.55, 0, width(), height());
    wash.setColorAt(0, QColor(255, 255, 255));
    wash.setColorAt(1, QColor(222, 235, 250));
    p.fillRect(QRect(m_tree->geometry().right() + 1, 0, width(), height()), wash);
}

Navigator* showNavigator(MainWindow* mainWindow)
{
    // The navigator is built once. Later calls show, raise and activate the same window.
    if (!g_navigator)
        g_navigator = new Navigator(mainWindow);
    g_navigator->show();
    g_navigator->raise();
    g_navigator->activateWindow();
    return g_navigator;
}

Navigator* prepareNavigator(MainWindow* mainWindow)
{
    // Builds the navigator if needed but leaves it hidden.
    if (!g_navigator)
        g_navigator = new Navigator(mainWindow);
    return g_navigator;
}

void closeNavigator()
{
    if (g_navigator) {
        g_navigator->hide();
        // The pointer is cleared immediately, so a show before the deferred deletion builds a new
        // navigator.
        g_navigator->deleteLater();
        g_navigator = nullptr;
    }
}

Navigator* currentNavigator()
{
    return g_navigator;
}

bool navigatorVisible()
{
    // False when no navigator exists.
    return g_navigator && g_navigator->isVisible();
}
