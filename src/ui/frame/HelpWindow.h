// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help window: the manual's contents and a search on the left, the page on the right. One window for
// the whole program; F1 opens it at the page of the window that has the keyboard.

#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // The one help window, made on first use.
    static HelpWindow* instance();
    // Shows the page ("addresses.html" or "categories.html#family") and brings the window up.
    void showPage(const QString& page);
    // The page for the widget that has the keyboard (the window it belongs to).
    static QString pageForWidget(const QWidget* widget);
    QString currentPage() const;

private:
    void searchChanged(const QString& text);
    void fillContents(const QStringList& files);

    QLineEdit* m_search = nullptr;
    QListWidget* m_contents = nullptr;
    QTextBrowser* m_browser = nullptr;
};

// Shows the help for the window that has the keyboard now.
void showContextHelp();
