// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress window of long work: the step, a bar with the count, and Cancel where stopping is safe.
// It appears only when the work has run for a while (half a second), so short work shows nothing.

#include "Progress.h"

#include <QElapsedTimer>
#include <QPointer>

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;

class ProgressDialogSink : public ProgressSink {
public:
    ProgressDialogSink();
    ~ProgressDialogSink() override;

    void begin(const QString& title, bool cancellable) override;
    void update(const QString& step, int value, int total) override;
    bool cancelRequested() override;
    void end() override;

    // How long work runs before the window appears (milliseconds).
    void setShowDelay(int ms) { m_showDelay = ms; }
    // The window while it is there (for tests), else nullptr.
    QDialog* dialog() const { return m_dialog; }

private:
    QPointer<QDialog> m_dialog;
    QLabel* m_step = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
    QElapsedTimer m_started;
    QElapsedTimer m_lastEvents;
    int m_showDelay = 500;
    bool m_cancelRequested = false;
};

// Makes the progress window the way long work reports (without a widget application, progress goes to
// standard error when it is a terminal).
void installProgressDialog();
