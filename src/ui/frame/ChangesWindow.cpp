// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChangesWindow.h"
#include "ScreenDefinitions.h"

#include "DateText.h"
#include "Globals.h"
#include "WindowShapes.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The same role serves two purposes in different columns. On a category row, column 0 holds the
// category word. On a record row, column 1 holds the index into m_lines.
constexpr int LineRole = Qt::UserRole + 1;

} // namespace

ChangesWindow::ChangesWindow(QWidget* parent)
    : QDialog(parent, DialogFrame)
{
    setObjectName(QStringLiteral("frmChanges"));
    setWindowTitle(tr("Changes Since the Last Booklet"));
    resize(640, 420);
    lblSince = new QLabel(this);
    lblSince->setObjectName(QStringLiteral("lblSince"));
    lblSince->setWordWrap(true);
    lstChanges = new QTreeWidget(this);
    lstChanges->setObjectName(QStringLiteral("lstChanges"));
    lstChanges->setAccessibleName(tr("Changes"));
    lstChanges->setHeaderLabels({ tr("Category and record"), tr("What"), tr("When") });
    lstChanges->setColumnWidth(0, 300);
    lstChanges->setColumnWidth(1, 100);
    lstChanges->setAllColumnsShowFocus(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close never becomes the default button, so Return and Enter reach keyPressEvent and open the
    // current row.
    buttons->button(QDialogButtonBox::Close)->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(lstChanges, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { openItem(item); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSince);
    layout->addWidget(lstChanges, 1);
    layout->addWidget(buttons);
    // The list is filled when the window is built; refresh can be called again to reread the
    // changes.
    refresh();
}

void ChangesWindow::refresh()
{
    // m_lines is replaced before the items are rebuilt, because every record row stores an index
    // into it.
    const QDateTime since = ChangesSince::lastBooklet();
    QString error;
    m_lines = ChangesSince::list(Ostrel::DataPath, since, &error);
    lstChanges->clear();
    // Formats a time in local time with the user's date format and a 24-hour "HH:mm" time.
    const auto day = [](const QDateTime& t) {
        const QDateTime local = t.toLocalTime();
        return DateText::format(local.date(), Ostrel::DateDisplayFormat) + QLatin1Char(' ')
            + local.time().toString(QStringLiteral("HH:mm"));
    };
    QString said = since.isValid() ? tr("Since the booklet made on %1:").arg(day(since))
                                   : tr("No booklet has been made yet: every change known is listed.");
    // A read error replaces the heading entirely. An empty result is added to the heading instead,
    // e.g. "Since the booklet made on …: nothing has changed."
    if (!error.isEmpty())
        said = tr("The changes could not be read: %1").arg(error);
    else if (m_lines.isEmpty())
        said += tr(" nothing has changed.");
    lblSince->setText(said);
    QTreeWidgetItem* group = nullptr;
    for (int i = 0; i < m_lines.size(); ++i) {
        const ChangesSince::Line& l = m_lines[i];
        // A new category row starts whenever the word differs from the previous line's. Lines of
        // one category must therefore arrive together; a word that comes back later gets a second
        // row with the same title.
        if (!group || group->data(0, LineRole).toString() != l.word) {
            group = new QTreeWidgetItem(lstChanges, { screenText(l.category) });
            group->setData(0, LineRole, l.word);
            group->setExpanded(true);
            group->setFirstColumnSpanned(true);
        }
        auto* row = new QTreeWidgetItem(group, { l.name.isEmpty() ? tr("(no name)") : l.name, l.kind,
                                                 day(l.when) });
        row->setData(1, LineRole, i);
    }
    for (int i = 0; i < lstChanges->topLevelItemCount(); ++i) {
        QTreeWidgetItem* g = lstChanges->topLevelItem(i);
        // Once all records are in place, each category title gets its record count, e.g. "title
        // (3)".
        g->setText(0, QStringLiteral("%1 (%2)").arg(g->text(0)).arg(g->childCount()));
    }
    // The first record is selected, so Return opens it straight away.
    if (lstChanges->topLevelItemCount() > 0 && lstChanges->topLevelItem(0)->childCount() > 0)
        lstChanges->setCurrentItem(lstChanges->topLevelItem(0)->child(0));
}

void ChangesWindow::openItem(QTreeWidgetItem* item)
{
    // Category rows have no parent and open nothing.
    if (!item || !item->parent())
        return;
    const int i = item->data(1, LineRole).toInt();
    // A row is skipped when it is a deletion, matched by comparing its kind with the translated
    // "Deleted", or when its stored index no longer fits m_lines.
    if (i < 0 || i >= m_lines.size() || m_lines[i].kind == tr("Deleted"))
        return;
    // The window stays open after asking for the record by its word and id.
    emit openRecord(m_lines[i].word, m_lines[i].id);
}

void ChangesWindow::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter open the current row. Every other key, Escape included, gets the dialog's
    // usual handling, so Escape still closes the window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openItem(lstChanges->currentItem());
        return;
    }
    QDialog::keyPressEvent(event);
}
