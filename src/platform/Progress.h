// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Long work (an upgrade, an import, a booklet, a long print) reports its progress through Progress,
// as questions go through Prompt: the window layer installs a dialog that appears after about half a
// second of work, without windows it goes to standard error when that is a terminal, and tests install
// their own.

#include <QString>

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // The work starts; `cancellable`: a Cancel button is offered.
    virtual void begin(const QString& title, bool cancellable) = 0;
    // The step's text and how far it is: `value` of `total` (`total` 0: not known in advance).
    virtual void update(const QString& step, int value, int total) = 0;
    // Whether the user asked to stop (asked only of cancellable work).
    virtual bool cancelRequested() = 0;
    // The work is over.
    virtual void end() = 0;

    // The sink in use; the default writes to standard error when it is a terminal.
    static ProgressSink& current();
    // Installs a sink (not owned); nullptr restores the default.
    static void install(ProgressSink* sink);
};

// One piece of long work, from construction to destruction. Work started inside other work (the
// upgrade inside the start-up checks, the print inside the booklet) reports into the same window.
class Progress {
public:
    Progress(const QString& title, bool cancellable);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // A new step; its count starts at 0.
    void setStep(const QString& step, int total = 0);
    // Reports the count. Returns false once the user has asked to stop cancellable work.
    bool setValue(int value);
    // True once the user has asked to stop (cancellable work only).
    bool cancelled() const { return m_cancelled; }

private:
    QString m_step;
    int m_total = 0;
    bool m_cancellable;
    bool m_cancelled = false;
    bool m_outermost;
};
