// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start-up window: shows the title while the databases are checked, then hands over to the main
// window after 75 timer ticks.

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>

class SplashWindow : public QWidget {
    Q_OBJECT

public:
    explicit SplashWindow(QWidget* parent = nullptr);

    // The pause: 75 ticks, each due 13 ms after the one before.
    static constexpr int HandOverTicks = 75;
    static constexpr int TickInterval = 13;

    // Starts the hand-over timer. `meanwhile` (building the main window) runs once while the ticks are
    // counted; a tick held up by it is caught up at once, so the work does not lengthen the pause, and the
    // hand-over waits for the work when it takes longer than the pause.
    void startHandOver(std::function<void()> meanwhile = {});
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
    QElapsedTimer m_clock;
    double m_ticks = 0;
    bool m_workDone = true;
};

class MainWindow;
// PrepareOstrel: builds the main window, and the navigator when "PromptScreen" asks for it, without showing
// them, so that the hand-over only has to show them.
MainWindow* PrepareOstrel();
// LoadOstrel: shows the main window (`prepared`, else a new one), which closes the splash, and, when
// "PromptScreen" asks for it, the navigator.
MainWindow* LoadOstrel(SplashWindow* splash, MainWindow* prepared = nullptr);
