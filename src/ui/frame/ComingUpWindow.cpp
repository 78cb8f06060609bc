// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComingUpWindow.h"
#include "ScreenDefinitions.h"

#include "DateText.h"
#include "Globals.h"
#include "Prompt.h"
#include "Settings.h"
#include "WindowShapes.h"

#include <QCoreApplication>
#include <QAbstractTableModel>
#include <QBrush>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeView>
#include <QVBoxLayout>

// The window's list as a table over its items: each cell's text is made when the view asks for it, so a list
// of tens of thousands of lines costs no more than the lines on screen.
class ComingUpModel : public QAbstractTableModel {
public:
    // The model keeps a pointer to the window's item list and reads it on every call, so it holds
    // no copy of its own; today is fixed here and used for every When cell.
    ComingUpModel(const QList<Expiry::Item>* items, QDate today, QObject* parent)
        : QAbstractTableModel(parent)
        , m_items(items)
        , m_today(today)
    {
    }

    // The list was read again.
    void reset()
    {
        // A reset makes the view drop every row and ask rowCount and data again, which is how a
        // reread list of any length reaches the screen; refresh calls it after m_items has been
        // filled.
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A flat table: only the invisible root has children, one row per item, so no line can be
        // expanded.
        return parent.isValid() ? 0 : int(m_items->size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 6; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Rows past the end give nothing, which covers a view asking while the list has just
        // become shorter.
        if (!index.isValid() || index.row() >= m_items->size())
            return {};
        const Expiry::Item& it = m_items->at(index.row());
        switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
            case 0:
                // An unreadable date gets a fixed phrase here, and its typed text goes in the When
                // column, so the user sees what to correct.
                return it.readable ? DateText::format(it.date, Ostrel::DateDisplayFormat)
                                   : ComingUpWindow::tr("cannot be read");
            case 1:
                return it.readable ? ComingUpWindow::whenText(it.date, m_today)
                                   : QStringLiteral("\"%1\"").arg(it.text());
            // The words of the tables in the user's language; the record's own name as it is.
            case 2:
                return screenText(it.category());
            case 3:
                return it.name();
            case 4:
                return screenText(it.caption());
            case 5:
                // The what text is looked up as a source string under the Expiry translation
                // context, so it changes only when a translation holds that exact text.
                return QCoreApplication::translate("Expiry", it.what().toUtf8().constData());
            }
            return {};
        case Qt::ForegroundRole:
            // What has run out and what cannot be read stand out.
            if (it.past || !it.readable)
                return QBrush(QColor(0xb0, 0x00, 0x00));
            return {};
        case Qt::ToolTipRole:
            // Only the When cell of an unreadable line gets a tip, since that cell shows the typed
            // text.
            if (!it.readable && index.column() == 1)
                return ComingUpWindow::tr("The date typed here cannot be read: correct it on the record's screen.");
            return {};
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The titles are only marked for translation here; they are translated each time the
        // header asks for them.
        static const char* const titles[] = { QT_TRANSLATE_NOOP("ComingUpWindow", "Date"),
                                              QT_TRANSLATE_NOOP("ComingUpWindow", "When"),
                                              QT_TRANSLATE_NOOP("ComingUpWindow", "Category"),
                                              QT_TRANSLATE_NOOP("ComingUpWindow", "Name"),
                                              QT_TRANSLATE_NOOP("ComingUpWindow", "Field"),
                                              QT_TRANSLATE_NOOP("ComingUpWindow", "What") };
        // Only the six column titles are supplied; row headers and other roles fall back to the
        // base class.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 6)
            return ComingUpWindow::tr(titles[section]);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    const QList<Expiry::Item>* m_items;
    QDate m_today;
};

ComingUpWindow::ComingUpWindow(QWidget* parent, const QDate& today)
    : QDialog(parent, DialogFrame)
    , m_today(today)
{
    setObjectName(QStringLiteral("frmComingUp"));
    setWindowTitle(tr("Coming Up"));
    setModal(false);
    resize(760, 420);

    auto* daysLabel = new QLabel(tr("&Show what runs out in the next"), this);
    spnDays = new QSpinBox(this);
    spnDays->setObjectName(QStringLiteral("spnDays"));
    // Up to 3650 days; the starting value is the one kept by the valueChanged handler below the
    // last time it ran.
    spnDays->setRange(0, 3650);
    spnDays->setSuffix(tr(" days"));
    spnDays->setValue(Expiry::comingUpDays());
    spnDays->setAccessibleName(tr("Show what runs out in the next"));
    daysLabel->setBuddy(spnDays);
    auto* daysRow = new QHBoxLayout;
    daysRow->addWidget(daysLabel);
    daysRow->addWidget(spnDays);
    daysRow->addWidget(new QLabel(tr("and what has run out already."), this));
    daysRow->addStretch(1);

    lstItems = new QTreeView(this);
    lstItems->setObjectName(QStringLiteral("lstItems"));
    lstItems->setAccessibleName(tr("What runs out"));
    lstItems->setRootIsDecorated(false);
    lstItems->setUniformRowHeights(true);
    lstItems->setAllColumnsShowFocus(true);
    lstItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_model = new ComingUpModel(&m_items, m_today, this);
    lstItems->setModel(m_model);
    lstItems->header()->setStretchLastSection(true);
    // Five widths for the first five columns; the sixth, What, takes the rest through the
    // stretched last section.
    const int widths[] = { 100, 100, 90, 180, 190 };
    for (int c = 0; c < 5; ++c)
        lstItems->setColumnWidth(c, widths[c]);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(this);
    cmdOpen = buttons->addButton(tr("&Open"), QDialogButtonBox::ActionRole);
    cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    cmdRemind = buttons->addButton(tr("Add to &Dates by Month"), QDialogButtonBox::ActionRole);
    cmdRemind->setObjectName(QStringLiteral("cmdRemind"));
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    // No button is an automatic default, so Return and Enter are left to keyPressEvent, which
    // opens the chosen record instead of pressing a button.
    for (QPushButton* b : { cmdOpen, cmdRemind, close })
        b->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(daysRow);
    layout->addWidget(lstItems, 1);
    layout->addWidget(lblStatus);
    layout->addWidget(buttons);

    // Each change of the number is stored at once and the book is read again, so the list always
    // matches the spin box and the next window starts from the same number.
    connect(spnDays, &QSpinBox::valueChanged, this, [this](int days) {
        writeSetting(QStringLiteral("ComingUpDays"), QString::number(days));
        refresh();
    });
    connect(lstItems, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) { openItem(index.row()); });
    // The buttons follow the chosen line: Open needs any line, and Add to Dates by Month needs a
    // line whose date can be read, which is the same test addReminder makes.
    connect(lstItems->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        const Expiry::Item* item = currentItem();
        cmdOpen->setEnabled(item != nullptr);
        cmdRemind->setEnabled(item && item->readable);
    });
    connect(cmdOpen, &QPushButton::clicked, this, [this] { openItem(lstItems->currentIndex().row()); });
    connect(cmdRemind, &QPushButton::clicked, this, &ComingUpWindow::addReminder);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // The first read comes after every widget and connection exists, since refresh uses spnDays,
    // the model and both buttons.
    refresh();
}

QString ComingUpWindow::whenText(const QDate& date, const QDate& today)
{
    // daysTo counts whole calendar days from today, negative for the past: a date 5 days ahead
    // gives "in 5 days", one 3 days back gives "3 days ago", and 0, 1 and -1 have their own words.
    const qint64 days = today.daysTo(date);
    if (days == 0)
        return tr("today");
    if (days == 1)
        return tr("tomorrow");
    if (days == -1)
        return tr("yesterday");
    return days > 0 ? tr("in %1 days").arg(days) : tr("%1 days ago").arg(-days);
}

void ComingUpWindow::refresh()
{
    QString error;
    const int days = spnDays->value();
    // m_today stays the date given to the constructor, so a window kept open measures the When
    // column from that day.
    const bool read = Expiry::comingUp(Ostrel::DataPath, m_today, days, &m_items, &error);
    // On a failed read the list is emptied rather than left with the old lines, and the reset
    // below runs in both cases so the view matches m_items.
    if (!read)
        m_items.clear();
    m_model->reset();
    if (!read) {
        lblStatus->setText(tr("The book could not be read: %1").arg(error));
        cmdOpen->setEnabled(false);
        cmdRemind->setEnabled(false);
        return;
    }
    // The first line is made current so that Enter and the buttons act at once, without a click.
    if (!m_items.isEmpty())
        lstItems->setCurrentIndex(m_model->index(0, 0));
    // The buttons are set here too, for an empty list where no line becomes current.
    cmdOpen->setEnabled(!m_items.isEmpty());
    cmdRemind->setEnabled(!m_items.isEmpty() && m_items.first().readable);
    // Only the part of the summary line before its first colon is kept, and then the hint is
    // added: a line such as "3 dates run out: ..." shows as "3 dates run out. Enter opens the
    // chosen record."
    const QString line = Expiry::messageLine(m_items, days).trimmed();
    lblStatus->setText(line.isEmpty()
                           ? tr("Nothing runs out in the next %1 days, and nothing has run out.").arg(days)
                           : line.section(QLatin1Char(':'), 0, 0) + tr(". Enter opens the chosen record."));
}

const Expiry::Item* ComingUpWindow::currentItem() const
{
    const QModelIndex current = lstItems->currentIndex();
    // The row is checked against the list as well, since the view's current row may not match a
    // list that has been read again.
    const int i = current.isValid() ? current.row() : -1;
    return i >= 0 && i < m_items.size() ? &m_items[i] : nullptr;
}

void ComingUpWindow::addReminder()
{
    const Expiry::Item* item = currentItem();
    // The same test that enables the button, so a call with no line or with an unreadable date
    // does nothing.
    if (!item || !item->readable)
        return;
    QString error;
    // A reminder that is already there is reported, not written a second time; only a failure
    // opens a message box, and the other two results change just the status line.
    switch (Expiry::addReminder(Ostrel::DataPath, *item, &error)) {
    case Expiry::ReminderResult::Added:
        lblStatus->setText(tr("\"%1\" was added to Dates by Month on %2.")
                               .arg(Expiry::reminderOccasion(*item), DateText::format(item->date, Ostrel::DateDisplayFormat)));
        break;
    case Expiry::ReminderResult::AlreadyThere:
        lblStatus->setText(tr("Dates by Month already holds \"%1\" for %2 on %3.")
                               .arg(Expiry::reminderOccasion(*item), item->name(),
                                    DateText::format(item->date, Ostrel::DateDisplayFormat)));
        break;
    case Expiry::ReminderResult::Failed:
        tell(tr("The reminder could not be added to Dates by Month.\n\n%1").arg(error),
             PromptIcon::Exclamation, tr("Coming Up"));
        break;
    }
}

void ComingUpWindow::openItem(int i)
{
    // Row -1 from an invalid current index, or any row past the end, does nothing.
    if (i < 0 || i >= m_items.size())
        return;
    // The record's category, id and field are sent as they are; opening the screen is left to
    // whatever is connected.
    emit openRecord(m_items[i].category(), m_items[i].id, m_items[i].field());
}

void ComingUpWindow::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter open the current line in place of the dialog's own handling; every other
    // key goes to QDialog, so Escape still closes the window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openItem(lstItems->currentIndex().row());
        return;
    }
    QDialog::keyPressEvent(event);
}
