#include "Prompt.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

namespace {

// The answer a prompt gives when nobody can be asked: the one that changes nothing.
PromptAnswer safeAnswer(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok:
        return PromptAnswer::Ok;
    case PromptButtons::YesNo:
        return PromptAnswer::No;
    case PromptButtons::OkCancel:
    case PromptButtons::YesNoCancel:
    case PromptButtons::RetryCancel:
        return PromptAnswer::Cancel;
    }
    return PromptAnswer::Cancel;
}

class DefaultPrompt : public Prompt {
public:
    PromptAnswer ask(const QString& text, const QString& title, PromptButtons buttons, PromptIcon icon) override
    {
        // Without widgets, or when told to run unattended, nobody is asked: the message goes to stderr.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || qEnvironmentVariableIsSet("OSTREL_UNATTENDED")) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
            return safeAnswer(buttons);
        }
        QMessageBox box;
        box.setWindowTitle(title);
        box.setText(text);
        switch (icon) {
        case PromptIcon::None:
            break;
        case PromptIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case PromptIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case PromptIcon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case PromptIcon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        }
        switch (buttons) {
        case PromptButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case PromptButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case PromptButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case PromptButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        case PromptButtons::RetryCancel:
            box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
            break;
        }
        switch (box.exec()) {
        case QMessageBox::Ok:
            return PromptAnswer::Ok;
        case QMessageBox::Yes:
            return PromptAnswer::Yes;
        case QMessageBox::No:
            return PromptAnswer::No;
        case QMessageBox::Retry:
            return PromptAnswer::Retry;
        default:
            return safeAnswer(buttons);
        }
    }
};

DefaultPrompt g_defaultPrompt;
Prompt* g_prompt = nullptr;

} // namespace

Prompt& Prompt::current()
{
    return g_prompt ? *g_prompt : g_defaultPrompt;
}

void Prompt::install(Prompt* prompt)
{
    g_prompt = prompt;
}

QString programTitle()
{
    return QStringLiteral("Ostrel");
}

PromptAnswer ask(const QString& text, PromptButtons buttons, PromptIcon icon, const QString& title)
{
    return Prompt::current().ask(text, title.isEmpty() ? programTitle() : title, buttons, icon);
}

void tell(const QString& text, PromptIcon icon, const QString& title)
{
    ask(text, PromptButtons::Ok, icon, title);
}

ScriptedPrompt::ScriptedPrompt()
{
    Prompt::install(this);
}

ScriptedPrompt::~ScriptedPrompt()
{
    if (&Prompt::current() == this)
        Prompt::install(nullptr);
}

PromptAnswer ScriptedPrompt::ask(const QString& text, const QString& title, PromptButtons buttons, PromptIcon icon)
{
    Question q{text, title, buttons, icon};
    m_questions.append(q);
    if (m_onAsk)
        m_onAsk(q);
    if (m_answers.isEmpty())
        return safeAnswer(buttons);
    return m_answers.takeFirst();
}
