// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start-up window: shows the title while the databases are checked, then hands over to the main
// window after 75 timer ticks.

#include <QTimer>
#include <QWidget>

class SplashWindow : public QWidget {
    Q_OBJECT

public:
    explicit SplashWindow(QWidget* parent = nullptr);

    // Starts the hand-over timer (1 ms interval, 75 ticks).
    void startHandOver();
    double ticks() const { return m_ticks; }
    const QTimer& handOverTimer() const { return m_timer; }

signals:
    // Emitted once, when the tick count reaches 75.
    void handOver();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Timer1_Timer();

    QTimer m_timer;
    double m_ticks = 0;
};

// LoadOstrel: shows the main window (which closes the splash) and, when "PromptScreen" asks for it, the
// navigator.
class MainWindow;
MainWindow* LoadOstrel(SplashWindow* splash);
