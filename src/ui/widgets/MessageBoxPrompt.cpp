// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageBoxPrompt.h"

#include "Prompt.h"
#include "WindowShapes.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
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

// The window a question belongs to: the dialog or window the user is in. The box is its child, so the
// window manager keeps it above that window and gives that window the focus back when it closes.
QWidget* askingWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// After the box: the window that asked is the active one again (a window manager may hand the focus to
// the main window instead, which would close the tool windows that asked).
void returnTo(QWidget* owner)
{
    if (owner && owner->isVisible()) {
        owner->raise();
        owner->activateWindow();
    }
}

// A message box is only as wide as its text: a short text with a long title ("Invalid Date") would cut
// the title. Room for the title and the window buttons is added to its layout.
void keepTitleInSight(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const int titleWidth = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 160;
    grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0,
                  1, grid->columnCount());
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
        QWidget* owner = askingWindow();
        QMessageBox box(owner);
        // A message has no minimise or maximise buttons, whatever the window manager would give a window.
        box.setWindowFlags(DialogFrame);
        box.setWindowModality(Qt::ApplicationModal);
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
        keepTitleInSight(box);
        const int result = box.exec();
        returnTo(owner);
        switch (result) {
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
        QWidget* owner = askingWindow();
        QDialog dialog(owner);
        dialog.setWindowFlags(DialogFrame);
        dialog.setWindowTitle(title);
        auto* label = new QLabel(text, &dialog);
        auto* edit = new QLineEdit(&dialog);
        edit->setEchoMode(QLineEdit::Password);
        label->setBuddy(edit);
        edit->setAccessibleName(text);
        auto* remember = new QCheckBox(QCoreApplication::translate("MessageBoxPrompt", "Remember"), &dialog);
        remember->setAccessibleName(QCoreApplication::translate("MessageBoxPrompt", "Remember"));
        remember->setToolTip(QCoreApplication::translate("MessageBoxPrompt", "Keep the password in the desktop's password store"));
        remember->setVisible(offerRemember);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(label);
        layout->addWidget(edit);
        layout->addWidget(remember);
        layout->addWidget(buttons);
        const bool accepted = dialog.exec() == QDialog::Accepted;
        returnTo(owner);
        if (!accepted)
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
