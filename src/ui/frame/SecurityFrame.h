// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Setup's " Security " frame: the book's encryption turned on, its passphrase changed, or turned off. Each
// closes the record screens first, asks the passphrases through the prompt interface and rewrites the book.

#include <QGroupBox>

class QLabel;
class QCheckBox;
class QPushButton;

class SecurityFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit SecurityFrame(QWidget* parent = nullptr);

    QLabel* lblState = nullptr;
    QPushButton* cmdEncrypt = nullptr;
    QPushButton* cmdChange = nullptr;
    QPushButton* cmdDecrypt = nullptr;
    QCheckBox* chkRemember = nullptr;

    void load();

private:
    void turnOn();
    void change();
    void turnOff();
    void rememberToggled(bool on);
};
