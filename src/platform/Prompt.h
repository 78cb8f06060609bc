// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every question the program asks the user goes through Prompt, so that tests can answer it.

#include <QList>
#include <functional>
#include <optional>
#include <QString>

// YesNoAll: Yes, Yes to All, No, No to All, for a question asked once for each of many items.
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, YesNoAll };
enum class PromptIcon { None, Information, Question, Exclamation, Critical };
enum class PromptAnswer { Ok, Cancel, Yes, No, Retry, YesToAll, NoToAll };

// A password the user typed, and whether the "Remember" box was ticked.
struct PasswordAnswer {
    QString password;
    bool remember = false;
};

class Prompt {
public:
    virtual ~Prompt() = default;
    virtual PromptAnswer ask(const QString& text, const QString& title, PromptButtons buttons, PromptIcon icon) = 0;
    // Asks for a password (hidden while typed), with a "Remember" box when `offerRemember`. Nothing when
    // the user cancels or nobody can be asked (the default).
    virtual std::optional<PasswordAnswer> askPassword(const QString& text, const QString& title, bool offerRemember);
    // Asks with `defaultAnswer` as the default button (the one Enter presses). A prompt without default
    // buttons asks as ask() does.
    virtual PromptAnswer askWithDefault(const QString& text, const QString& title, PromptButtons buttons,
                                        PromptIcon icon, PromptAnswer defaultAnswer)
    {
        Q_UNUSED(defaultAnswer);
        return ask(text, title, buttons, icon);
    }

    // The prompt in use: an installed one, else the default. The default writes to stderr and takes the
    // safe answer until the window layer sets its message-box prompt as the default.
    static Prompt& current();
    // Installs a prompt (not owned); nullptr restores the default.
    static void install(Prompt* prompt);
    // Sets the default prompt (not owned); nullptr restores the one that writes to stderr.
    static void setDefault(Prompt* prompt);
};

// The answer given when nobody can be asked: the one that changes nothing.
PromptAnswer promptSafeAnswer(PromptButtons buttons);

// The program's title, used for message boxes that name no title of their own.
QString programTitle();

// Shorthands for the common cases.
PromptAnswer ask(const QString& text, PromptButtons buttons = PromptButtons::Ok, PromptIcon icon = PromptIcon::None,
                 const QString& title = QString());
void tell(const QString& text, PromptIcon icon = PromptIcon::Information, const QString& title = QString());
std::optional<PasswordAnswer> askPassword(const QString& text, bool offerRemember = false,
                                          const QString& title = QString());
// A question with its default button named. Every question that deletes or replaces something names No,
// so that Enter keeps what is there.
PromptAnswer ask(const QString& text, PromptButtons buttons, PromptIcon icon, const QString& title,
                 PromptAnswer defaultAnswer);

// A prompt that answers from a queue: for tests. Records every question it is asked.
class ScriptedPrompt : public Prompt {
public:
    struct Question {
        QString text;
        QString title;
        PromptButtons buttons;
        PromptIcon icon;
        std::optional<PromptAnswer> defaultAnswer = std::nullopt; // when the question names one
    };

    ScriptedPrompt();  // installs itself
    ~ScriptedPrompt() override;  // restores the default

    void setNextAnswers(const QList<PromptAnswer>& answers) { m_answers = answers; }
    // Answers to askPassword, in order (nothing = cancelled); asked without one, the password is cancelled.
    void addPasswordAnswer(const std::optional<PasswordAnswer>& answer) { m_passwords.append(answer); }
    void addAnswer(PromptAnswer answer) { m_answers.append(answer); }
    // Called before the answer is returned (for example to release a lock before a Retry).
    void setOnAsk(std::function<void(const Question&)> hook) { m_onAsk = std::move(hook); }
    const QList<Question>& questions() const { return m_questions; }
    void clear() { m_questions.clear(); }

    PromptAnswer ask(const QString& text, const QString& title, PromptButtons buttons, PromptIcon icon) override;
    // Recorded as a question with the buttons OkCancel and the icon Question.
    std::optional<PasswordAnswer> askPassword(const QString& text, const QString& title, bool offerRemember) override;
    PromptAnswer askWithDefault(const QString& text, const QString& title, PromptButtons buttons, PromptIcon icon,
                                PromptAnswer defaultAnswer) override;

private:
    PromptAnswer answer(const Question& q);
    QList<PromptAnswer> m_answers;
    QList<std::optional<PasswordAnswer>> m_passwords;
    QList<Question> m_questions;
    std::function<void(const Question&)> m_onAsk;
};
