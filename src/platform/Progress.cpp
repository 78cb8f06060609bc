// SPDX-License-Identifier: GPL-3.0-or-later
#include "Progress.h"

#include <QElapsedTimer>

#include <cstdio>
#include <unistd.h>

namespace {

// Without windows: one line on standard error, rewritten in place, only when it is a terminal
// (a script that redirects it gets no progress lines among its messages).
class ConsoleProgress : public ProgressSink {
public:
    void begin(const QString& title, bool) override
    {
        m_title = title;
        m_active = isatty(STDERR_FILENO) != 0;
        m_written = false;
        m_clock.start();
    }
    void update(const QString& step, int value, int total) override
    {
        if (!m_active || (m_written && m_clock.elapsed() < 100 && value != total))
            return;
        m_clock.restart();
        const QString count = total > 0 ? QStringLiteral("%1 of %2").arg(value).arg(total) : QString::number(value);
        std::fprintf(stderr, "\r\033[K%s: %s %s", qPrintable(m_title), qPrintable(step), qPrintable(count));
        std::fflush(stderr);
        m_written = true;
    }
    bool cancelRequested() override { return false; }
    void end() override
    {
        if (m_active && m_written) {
            std::fputs("\r\033[K", stderr);
            std::fflush(stderr);
        }
        m_active = false;
    }

private:
    QString m_title;
    bool m_active = false;
    bool m_written = false;
    QElapsedTimer m_clock;
};

ConsoleProgress g_console;
ProgressSink* g_sink = nullptr;
int g_depth = 0; // work in progress, nested
bool g_outerCancellable = false;

} // namespace

ProgressSink& ProgressSink::current()
{
    return g_sink ? *g_sink : g_console;
}

void ProgressSink::install(ProgressSink* sink)
{
    g_sink = sink;
}

Progress::Progress(const QString& title, bool cancellable)
    : m_cancellable(cancellable)
    , m_outermost(g_depth == 0)
{
    ++g_depth;
    if (m_outermost) {
        g_outerCancellable = cancellable;
        ProgressSink::current().begin(title, cancellable);
    }
    // Inner work can be stopped only when the window around it offers Cancel.
    m_cancellable = cancellable && g_outerCancellable;
}

Progress::~Progress()
{
    --g_depth;
    if (m_outermost)
        ProgressSink::current().end();
}

void Progress::setStep(const QString& step, int total)
{
    m_step = step;
    m_total = total;
    ProgressSink::current().update(m_step, 0, m_total);
}

bool Progress::setValue(int value)
{
    ProgressSink::current().update(m_step, value, m_total);
    if (m_cancellable && !m_cancelled && ProgressSink::current().cancelRequested())
        m_cancelled = true;
    return !m_cancelled;
}
