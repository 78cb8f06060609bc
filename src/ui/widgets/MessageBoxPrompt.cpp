#include "MessageBoxPrompt.h"

#include "Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>
#include <QPushButton>
#include <cstdio>

namespace {

QMessageBox::StandardButton standardButton(PromptAnswer answer)
{
    switch (answer) {
    case PromptAnswer::Ok:
        return QMessageBox::Ok;
    case PromptAnswer::Cancel:
        return QMessageBox::Cancel;
    case PromptAnswer::Yes:
        return QMessageBox::Yes;
    case PromptAnswer::No:
        return QMessageBox::No;
    case PromptAnswer::Retry:
        return QMessageBox::Retry;
    case PromptAnswer::YesToAll:
        return QMessageBox::YesToAll;
    case PromptAnswer::NoToAll:
        return QMessageBox::NoToAll;
    }
    return QMessageBox::NoButton;
}

class MessageBoxPrompt : public Prompt {
public:
    PromptAnswer ask(const QString& text, const QString& title, PromptButtons buttons, PromptIcon icon) override
    {
        return show(text, title, buttons, icon, std::nullopt);
    }

    PromptAnswer askWithDefault(const QString& text, const QString& title, PromptButtons buttons, PromptIcon icon,
                                PromptAnswer defaultAnswer) override
    {
        return show(text, title, buttons, icon, defaultAnswer);
    }

private:
    static PromptAnswer show(const QString& text, const QString& title, PromptButtons buttons, PromptIcon icon,
                             std::optional<PromptAnswer> defaultAnswer)
    {
        // Without widgets, or when told to run unattended, nobody is asked: the message goes to stderr.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || qEnvironmentVariableIsSet("OSTREL_UNATTENDED")) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
            return promptSafeAnswer(buttons);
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
        case PromptButtons::YesNoAll:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll);
            box.setDefaultButton(QMessageBox::Yes);
            box.setEscapeButton(QMessageBox::No);
            break;
        }
        if (defaultAnswer) {
            if (QAbstractButton* b = box.button(standardButton(*defaultAnswer)))
                box.setDefaultButton(qobject_cast<QPushButton*>(b));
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
        case QMessageBox::YesToAll:
            return PromptAnswer::YesToAll;
        case QMessageBox::NoToAll:
            return PromptAnswer::NoToAll;
        default:
            return promptSafeAnswer(buttons);
        }
    }

public:
    std::optional<PasswordAnswer> askPassword(const QString& text, const QString& title, bool offerRemember) override
    {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || qEnvironmentVariableIsSet("OSTREL_UNATTENDED"))
            return Prompt::askPassword(text, title, offerRemember);
        QDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(title);
        auto* label = new QLabel(text, &dialog);
        auto* edit = new QLineEdit(&dialog);
        edit->setEchoMode(QLineEdit::Password);
        label->setBuddy(edit);
        edit->setAccessibleName(text);
        auto* remember = new QCheckBox(QStringLiteral("Remember"), &dialog);
        remember->setAccessibleName(QStringLiteral("Remember"));
        remember->setToolTip(QStringLiteral("Keep the password in the desktop's password store"));
        remember->setVisible(offerRemember);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(label);
        layout->addWidget(edit);
        layout->addWidget(remember);
        layout->addWidget(buttons);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return PasswordAnswer{edit->text(), offerRemember && remember->isChecked()};
    }
};

MessageBoxPrompt g_messageBoxPrompt;

} // namespace

void installMessageBoxPrompt()
{
    Prompt::setDefault(&g_messageBoxPrompt);
}
