// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The manual shipped inside the program: its pages in contents order, the page for each window, and a
// search over the pages' text. The help window shows them; nothing here needs a window.

#include <QList>
#include <QString>
#include <QStringList>

namespace Help {

struct Page {
    QString file;  // "addresses.html"
    QString title; // from the page's <title>
};

// Every page, in the order of the contents.
const QList<Page>& pages();
// The folder of the pages among the program's resources (for a text browser's search path).
QString resourceFolder();
// The HTML of a page (empty when there is no such page).
QString pageHtml(const QString& file);
// The page, with its anchor, that describes a window: looked up by the window's object name, then by its
// class name; the contents page when neither is known.
QString pageForWindow(const QString& objectName, const QString& className = {});
// The pages whose text holds every word of `query` (case and accents ignored), in contents order; every
// page when the query has no word.
QStringList search(const QString& query);

} // namespace Help
