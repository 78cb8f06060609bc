// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpWindow.h"

#include "Help.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>

#include "StandardKeys.h"
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

// The window does not delete itself on close, so closing only hides it. instance() then hands back
// the same window with its history.
HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(tr("Ostrel Help"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    m_search = new QLineEdit(left);
    m_search->setObjectName(QStringLiteral("txtSearch"));
    m_search->setPlaceholderText(tr("Search the help"));
    m_search->setClearButtonEnabled(true);
    m_search->setAccessibleName(tr("Search the help"));
    m_contents = new QListWidget(left);
    m_contents->setObjectName(QStringLiteral("lstContents"));
    m_contents->setAccessibleName(tr("Contents"));
    leftLayout->addWidget(m_search);
    leftLayout->addWidget(m_contents);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("txtPage"));
    // Page names such as "addresses.html" are looked up in the help's resource folder.
    m_browser->setSearchPaths({ Help::resourceFolder() });
    m_browser->setOpenExternalLinks(true);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(left);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(1, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(splitter);

    addStandardKey(this, QKeySequence::Find, [this] {
        m_search->setFocus(Qt::ShortcutFocusReason);
        m_search->selectAll();
    });
    addStandardKey(this, QKeySequence::Back, [this] { m_browser->backward(); });
    addStandardKey(this, QKeySequence::Forward, [this] { m_browser->forward(); });
    addStandardKey(this, QKeySequence::Close, [this] { close(); });

    // The list starts with the pages Help::search gives for no words.
    fillContents(Help::search({}));
    connect(m_search, &QLineEdit::textChanged, this, &HelpWindow::searchChanged);
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (m_contents->count() > 0) {
            m_contents->setCurrentRow(0);
            // Enter selects the first page; the currentItemChanged handler then loads it. The
            // browser looks for the first typed word, e.g. "print" for "print  labels".
            m_browser->find(m_search->text().simplified().section(QLatin1Char(' '), 0, 0));
        }
    });
    connect(m_contents, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        // Comparing with the shown file name skips reloading the page that is already shown.
        if (item && item->data(Qt::UserRole).toString() != m_browser->source().fileName())
            m_browser->setSource(QUrl(item->data(Qt::UserRole).toString()));
    });
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        const QString file = url.fileName();
        for (int i = 0; i < m_contents->count(); ++i) {
            if (m_contents->item(i)->data(Qt::UserRole).toString() == file) {
                // Blocking the list's signals keeps the handler above from setting the source
                // again. The list only follows the page, for example after a link is clicked.
                const QSignalBlocker block(m_contents);
                m_contents->setCurrentRow(i);
            }
        }
    });

    // The window is at most 820×600 pixels and at most nine tenths of the screen's free area. On
    // an 800×600 screen that gives 720×540. When there is no screen, a 1024×768 area is assumed.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1024, 768);
    resize(qMin(820, screen.width() * 9 / 10), qMin(600, screen.height() * 9 / 10));
}

HelpWindow* HelpWindow::instance()
{
    // A QPointer becomes null when the window is destroyed, so a new window is made then.
    static QPointer<HelpWindow> window;
    if (!window)
        window = new HelpWindow();
    return window;
}

void HelpWindow::fillContents(const QStringList& files)
{
    // Blocking the signals stops clearing and filling the list from changing the page shown.
    const QSignalBlocker block(m_contents);
    m_contents->clear();
    for (const Help::Page& p : Help::pages()) {
        // Pages keep the order of Help::pages(), not the order the search found them in.
        if (!files.contains(p.file))
            continue;
        auto* item = new QListWidgetItem(p.title, m_contents);
        item->setData(Qt::UserRole, p.file);
    }
}

void HelpWindow::searchChanged(const QString& text)
{
    const QStringList found = Help::search(text);
    fillContents(found);
    if (found.isEmpty())
        m_contents->addItem(tr("No page holds these words"));
}

void HelpWindow::showPage(const QString& page)
{
    m_browser->setSource(QUrl(page));
    show();
    // A minimized window is restored; show() alone would leave it minimized.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

QString HelpWindow::currentPage() const
{
    const QUrl url = m_browser->source();
    // For example "categories.html#family"; with no fragment, only the file name.
    return url.fileName() + (url.hasFragment() ? QLatin1Char('#') + url.fragment() : QString());
}

QString HelpWindow::pageForWidget(const QWidget* widget)
{
    // The walk goes from the widget out through its parents. The first page other than
    // "index.html" wins, so a field inside a record screen gets the screen's page. When none
    // matches, the result is "index.html".
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QString page = Help::pageForWindow(w->objectName(), QString::fromLatin1(w->metaObject()->className()));
        if (page != QLatin1String("index.html"))
            return page;
    }
    return QStringLiteral("index.html");
}

void showContextHelp()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        focus = QApplication::activeWindow();
    HelpWindow* help = HelpWindow::instance();
    // F1 pressed inside the help window only brings it to the front and keeps the page the user is
    // reading.
    if (focus && focus->window() == help) {
        help->raise();
        return;
    }
    help->showPage(HelpWindow::pageForWidget(focus));
}
