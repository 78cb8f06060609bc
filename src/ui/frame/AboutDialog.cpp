// SPDX-License-Identifier: GPL-3.0-or-later
#include "AboutDialog.h"

#include "About.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

// The dialog lives on the stack, and exec blocks until it closes. The icon, the label and the
// buttons have the dialog as their parent and are destroyed with it on return. The label only lets
// the mouse select text, so the About text can be copied.
void showAboutDialog(QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("frmAbout"));
    dialog.setWindowTitle(QCoreApplication::translate("AboutDialog", "About Ostrel"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* icon = new QLabel(&dialog);
    icon->setPixmap(QApplication::windowIcon().pixmap(64, 64));
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    auto* text = new QLabel(About::html(), &dialog);
    text->setObjectName(QStringLiteral("lblAbout"));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setMinimumWidth(420);
    layout->addWidget(text);
    // The Close button has the reject role, so it emits rejected, and the connection to reject
    // ends exec.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.exec();
}
