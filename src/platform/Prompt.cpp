// SPDX-License-Identifier: GPL-3.0-or-later
#include "Prompt.h"

#include <cstdio>

// Returns the answer that changes nothing for the given buttons. Ok-only gives Ok, and yes/no
// questions give No. YesNoAll also gives plain No rather than NoToAll, so each later item is still
// asked. Anything that offers Cancel gives Cancel.
PromptAnswer promptSafeAnswer(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok:
        return PromptAnswer::Ok;
    case PromptButtons::YesNo:
    case PromptButtons::YesNoAll:
        return PromptAnswer::No;
    case PromptButtons::OkCancel:
    case PromptButtons::YesNoCancel:
    case PromptButtons::RetryCancel:
        return PromptAnswer::Cancel;
    }
    // Reached only for a value outside the enumerators, for example an integer cast to
    // PromptButtons.
    return PromptAnswer::Cancel;
}

namespace {

// Nobody can be asked without windows: the message goes to stderr and the answer is the safe one.
class ConsolePrompt : public Prompt {
public:
    // Prints "title: text" on stderr and never waits for input; for example, YesNoCancel comes
    // back as Cancel.
    PromptAnswer ask(const QString& text, const QString& title, PromptButtons buttons, PromptIcon) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        return promptSafeAnswer(buttons);
    }
};

ConsolePrompt g_consolePrompt;
// The default starts as the console prompt, and setDefault replaces it. An installed prompt in
// g_prompt takes precedence over the default while it is set.
Prompt* g_default = &g_consolePrompt;
Prompt* g_prompt = nullptr;

} // namespace

Prompt& Prompt::current()
{
    return g_prompt ? *g_prompt : *g_default;
}

void Prompt::install(Prompt* prompt)
{
    g_prompt = prompt;
}

void Prompt::setDefault(Prompt* prompt)
{
    g_default = prompt ? prompt : &g_consolePrompt;
}

QString programTitle()
{
    return QStringLiteral("Ostrel");
}

PromptAnswer ask(const QString& text, PromptButtons buttons, PromptIcon icon, const QString& title)
{
    // An empty title is replaced by programTitle(), so every prompt receives a title.
    return Prompt::current().ask(text, title.isEmpty() ? programTitle() : title, buttons, icon);
}

PromptAnswer ask(const QString& text, PromptButtons buttons, PromptIcon icon, const QString& title,
                 PromptAnswer defaultAnswer)
{
    // Goes through askWithDefault; a prompt that does not override it ignores defaultAnswer and
    // asks as ask() does.
    return Prompt::current().askWithDefault(text, title.isEmpty() ? programTitle() : title, buttons, icon,
                                            defaultAnswer);
}

void tell(const QString& text, PromptIcon icon, const QString& title)
{
    // A tell is an Ok-only question whose answer is thrown away.
    ask(text, PromptButtons::Ok, icon, title);
}

std::optional<PasswordAnswer> Prompt::askPassword(const QString& text, const QString& title, bool)
{
    // The base version only reports the question; nullopt reads to callers as a cancelled
    // password.
    std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
    return std::nullopt;
}

std::optional<PasswordAnswer> askPassword(const QString& text, bool offerRemember, const QString& title)
{
    return Prompt::current().askPassword(text, title.isEmpty() ? programTitle() : title, offerRemember);
}

ScriptedPrompt::ScriptedPrompt()
{
    Prompt::install(this);
}

ScriptedPrompt::~ScriptedPrompt()
{
    // Uninstalls only while still current, so a prompt installed after this one stays in place.
    if (&Prompt::current() == this)
        Prompt::install(nullptr);
}

PromptAnswer ScriptedPrompt::ask(const QString& text, const QString& title, PromptButtons buttons, PromptIcon icon)
{
    return answer(Question { text, title, buttons, icon });
}

PromptAnswer ScriptedPrompt::askWithDefault(const QString& text, const QString& title, PromptButtons buttons,
                                            PromptIcon icon, PromptAnswer defaultAnswer)
{
    return answer(Question { text, title, buttons, icon, defaultAnswer });
}

PromptAnswer ScriptedPrompt::answer(const Question& q)
{
    // The question is recorded and the hook runs before an answer is chosen, so both happen even
    // when the queue is empty; an empty queue gives the safe answer.
    m_questions.append(q);
    if (m_onAsk)
        m_onAsk(q);
    if (m_answers.isEmpty())
        return promptSafeAnswer(q.buttons);
    return m_answers.takeFirst();
}

std::optional<PasswordAnswer> ScriptedPrompt::askPassword(const QString& text, const QString& title, bool)
{
    Question q{text, title, PromptButtons::OkCancel, PromptIcon::Question};
    m_questions.append(q);
    if (m_onAsk)
        m_onAsk(q);
    // An empty queue cancels, and a queued nullopt cancels as well.
    if (m_passwords.isEmpty())
        return std::nullopt;
    return m_passwords.takeFirst();
}
