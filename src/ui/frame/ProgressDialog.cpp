// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgressDialog.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

ProgressDialogSink::ProgressDialogSink() = default;

// The window is owned here, not by a parent, so the sink deletes it; the QPointer turns null when
// it goes.
ProgressDialogSink::~ProgressDialogSink()
{
    delete m_dialog;
}

void ProgressDialogSink::begin(const QString& title, bool cancellable)
{
    // A second begin without end drops the earlier window first, and the cancel flag and both
    // timers start over for the new work.
    delete m_dialog;
    m_cancelRequested = false;
    m_started.start();
    m_lastEvents.start();
    // Without a widget application no window is made; m_dialog stays null, so update does nothing
    // and cancelRequested stays false.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    m_dialog = new QDialog(QApplication::activeWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_dialog->setObjectName(QStringLiteral("frmProgress"));
    m_dialog->setWindowTitle(title);
    // While it is up, no other window takes input: the work running under it is not re-entered.
    m_dialog->setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(m_dialog);
    m_step = new QLabel(m_dialog);
    m_step->setObjectName(QStringLiteral("lblStep"));
    // A fixed width of 28 "M" widths keeps the window from resizing as step texts of different
    // lengths arrive.
    m_step->setMinimumWidth(m_step->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 28);
    layout->addWidget(m_step);
    m_bar = new QProgressBar(m_dialog);
    m_bar->setObjectName(QStringLiteral("barProgress"));
    m_bar->setAccessibleName(title);
    m_bar->setFormat(QStringLiteral("%v / %m"));
    layout->addWidget(m_bar);
    if (cancellable) {
        auto* row = new QHBoxLayout;
        row->addStretch();
        m_cancel = new QPushButton(QCoreApplication::translate("ProgressDialog", "&Cancel"), m_dialog);
        m_cancel->setObjectName(QStringLiteral("cmdCancel"));
        // The connection's context is the dialog, so it ends when end or the next begin deletes
        // the window.
        QObject::connect(m_cancel, &QPushButton::clicked, m_dialog, [this] {
            m_cancelRequested = true;
            m_cancel->setEnabled(false);
            // This text stays, because update writes step texts only while no cancel is asked.
            m_step->setText(QCoreApplication::translate("ProgressDialog", "Stopping..."));
        });
        row->addWidget(m_cancel);
        layout->addLayout(row);
    } else {
        m_cancel = nullptr;
    }
}

void ProgressDialogSink::update(const QString& step, int value, int total)
{
    if (!m_dialog)
        return;
    if (!m_cancelRequested)
        m_step->setText(total > 0 ? QCoreApplication::translate("ProgressDialog", "%1 (%2 of %3)").arg(step).arg(value).arg(total)
                                  : QStringLiteral("%1 (%2)").arg(step).arg(value));
    if (total > 0) {
        m_bar->setRange(0, total);
        // The value is clamped into the range: with total 10, a value of 12 shows as 10 and -1 as
        // 0.
        m_bar->setValue(qBound(0, value, total));
    } else {
        m_bar->setRange(0, 0); // not known: the bar runs to and fro
    }
    if (!m_dialog->isVisible()) {
        // With the default 500 ms, work that ends sooner never shows the window; the check is
        // repeated on each update until the delay has passed.
        if (m_started.elapsed() < m_showDelay)
            return;
        m_dialog->show();
        m_dialog->raise();
    }
    // Let the window paint and the Cancel button take its click, a few times a second.
    if (m_lastEvents.elapsed() >= 40) {
        // Events are handled at most once every 40 ms (about 25 times a second), so many quick
        // updates cost little.
        QCoreApplication::processEvents();
        m_lastEvents.restart();
    }
}

bool ProgressDialogSink::cancelRequested()
{
    return m_cancelRequested;
}

void ProgressDialogSink::end()
{
    // m_step and m_bar are deleted with the window; update tests m_dialog before touching them.
    delete m_dialog;
    m_cancel = nullptr;
}

void installProgressDialog()
{
    // One sink for the whole run, living until the program ends.
    static ProgressDialogSink sink;
    ProgressSink::install(&sink);
}
