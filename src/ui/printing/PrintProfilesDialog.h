// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Print ▸ Profiles and Emergency Page...: which print profile the booklet, the emergency page, the wallet cards
// and Export use; the user's own profiles made, edited and removed (the built-in ones are shown, not edited);
// and which fields go on the emergency page.

#include <QDialog>

class QComboBox;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace Print {

class PrintProfilesDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrintProfilesDialog(QWidget* parent = nullptr);

    // OK: the chosen profile becomes the one in use, the user's profiles and the emergency fields are kept.
    void accept() override;

private:
    void showProfile(const QString& name);
    void newProfile();
    void removeShownProfile();
    void keepShownRules();

    QComboBox* m_profile = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_remove = nullptr;
    QTableWidget* m_rules = nullptr;
    QListWidget* m_fields = nullptr;
    QString m_shown;
};

} // namespace Print
