#include "ComingUpWindow.h"
#include "ScreenDefinitions.h"

#include "DateText.h"
#include "Globals.h"
#include "Prompt.h"
#include "Settings.h"
#include "WindowShapes.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int ItemRole = Qt::UserRole + 1;

} // namespace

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

    lstItems = new QTreeWidget(this);
    lstItems->setObjectName(QStringLiteral("lstItems"));
    lstItems->setAccessibleName(tr("What runs out"));
    lstItems->setRootIsDecorated(false);
    lstItems->setUniformRowHeights(true);
    lstItems->setAllColumnsShowFocus(true);
    lstItems->setHeaderLabels({ tr("Date"), tr("When"), tr("Category"),
                                tr("Name"), tr("Field"), tr("What") });
    lstItems->header()->setStretchLastSection(true);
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
    for (QPushButton* b : { cmdOpen, cmdRemind, close })
        b->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(daysRow);
    layout->addWidget(lstItems, 1);
    layout->addWidget(lblStatus);
    layout->addWidget(buttons);

    connect(spnDays, &QSpinBox::valueChanged, this, [this](int days) {
        writeSetting(QStringLiteral("ComingUpDays"), QString::number(days));
        refresh();
    });
    connect(lstItems, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { openItem(item); });
    connect(lstItems, &QTreeWidget::currentItemChanged, this, [this] {
        const Expiry::Item* item = currentItem();
        cmdOpen->setEnabled(item != nullptr);
        cmdRemind->setEnabled(item && item->readable);
    });
    connect(cmdOpen, &QPushButton::clicked, this, [this] { openItem(lstItems->currentItem()); });
    connect(cmdRemind, &QPushButton::clicked, this, &ComingUpWindow::addReminder);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    refresh();
}

QString ComingUpWindow::whenText(const QDate& date, const QDate& today)
{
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
    lstItems->clear();
    if (!Expiry::comingUp(Ostrel::DataPath, m_today, days, &m_items, &error)) {
        m_items.clear();
        lblStatus->setText(tr("The book could not be read: %1").arg(error));
        cmdOpen->setEnabled(false);
        cmdRemind->setEnabled(false);
        return;
    }
    const QColor pastColour(0xb0, 0x00, 0x00);
    QList<QTreeWidgetItem*> rows;
    for (int i = 0; i < m_items.size(); ++i) {
        const Expiry::Item& it = m_items[i];
        const QString date = it.readable ? DateText::format(it.date, Ostrel::DateDisplayFormat)
                                         : tr("cannot be read");
        const QString when = it.readable ? whenText(it.date, m_today) : QStringLiteral("\"%1\"").arg(it.text());
        // The words of the tables in the user's language; the record's own name as it is.
        auto* row = new QTreeWidgetItem({ date, when, screenText(it.category()), it.name(), screenText(it.caption()),
                                          QCoreApplication::translate("Expiry", it.what().toUtf8().constData()) });
        row->setData(0, ItemRole, i);
        if (it.past || !it.readable)
            for (int c = 0; c < row->columnCount(); ++c)
                row->setForeground(c, pastColour);
        if (!it.readable)
            row->setToolTip(1, tr("The date typed here cannot be read: correct it on the record's screen."));
        rows << row;
    }
    lstItems->addTopLevelItems(rows);
    if (!rows.isEmpty())
        lstItems->setCurrentItem(rows.first());
    cmdOpen->setEnabled(!rows.isEmpty());
    cmdRemind->setEnabled(!rows.isEmpty() && m_items.first().readable);
    const QString line = Expiry::messageLine(m_items, days).trimmed();
    lblStatus->setText(line.isEmpty()
                           ? tr("Nothing runs out in the next %1 days, and nothing has run out.").arg(days)
                           : line.section(QLatin1Char(':'), 0, 0) + tr(". Enter opens the chosen record."));
}

const Expiry::Item* ComingUpWindow::currentItem() const
{
    const QTreeWidgetItem* row = lstItems->currentItem();
    if (!row)
        return nullptr;
    const int i = row->data(0, ItemRole).toInt();
    return i >= 0 && i < m_items.size() ? &m_items[i] : nullptr;
}

void ComingUpWindow::addReminder()
{
    const Expiry::Item* item = currentItem();
    if (!item || !item->readable)
        return;
    QString error;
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

void ComingUpWindow::openItem(QTreeWidgetItem* row)
{
    if (!row)
        return;
    const int i = row->data(0, ItemRole).toInt();
    if (i < 0 || i >= m_items.size())
        return;
    emit openRecord(m_items[i].category(), m_items[i].id, m_items[i].field());
}

void ComingUpWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openItem(lstItems->currentItem());
        return;
    }
    QDialog::keyPressEvent(event);
}
