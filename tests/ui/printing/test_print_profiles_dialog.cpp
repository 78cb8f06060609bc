// SPDX-License-Identifier: GPL-3.0-or-later
// The profiles dialog: a profile chosen becomes the one in use, a new one starts from the shown one and keeps
// its edited rules, the built-in ones cannot be edited, and the emergency page's fields follow the ticks.

#include "EmergencyPage.h"
#include "PrintProfiles.h"
#include "PrintProfilesDialog.h"
#include "Prompt.h"
#include "TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace Print;

class TestPrintProfilesDialog : public QObject {
    Q_OBJECT

private slots:
    // Each slot changes the profile in use, so putting Everything back after every slot lets the
    // next one start from the state that its first check expects. The dereference assumes that a
    // profile named Everything can always be found.
    void cleanup() { setCurrentProfile(*findProfile(QStringLiteral("Everything"))); }

    // Choosing a built-in profile shows its rules as read-only and blocks its removal. Accepting
    // the dialog then makes that profile the one in use.
    void chosenProfileIsUsedAndBuiltInsAreReadOnly()
    {
        TestHome home;
        PrintProfilesDialog dialog;
        auto* profile = dialog.findChild<QComboBox*>(QStringLiteral("cboProfile"));
        auto* rules = dialog.findChild<QTableWidget*>(QStringLiteral("grdRules"));
        QCOMPARE(profile->currentText(), QStringLiteral("Everything"));
        profile->setCurrentText(QStringLiteral("Babysitter"));
        // Row 0, column 1 holds the setting of the first rule. It is fetched after the profile
        // changes, because the grid shows the rules of the profile chosen at that moment.
        auto* cardRule = static_cast<QComboBox*>(rules->cellWidget(0, 1));
        QCOMPARE(cardRule->currentText(), QStringLiteral("Left out"));
        QVERIFY(!cardRule->isEnabled());
        QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("cmdRemoveProfile"))->isEnabled());
        // The check below relies on accepting the dialog to turn the choice in the combo box into
        // the current profile.
        dialog.accept();
        QCOMPARE(currentProfile().name, QStringLiteral("Babysitter"));
    }

    // A profile copied from Family and named Lodger keeps its one edited rule and the rest of
    // Family's rules, and it becomes current. A second dialog then removes it once the question is
    // answered Yes.
    void newProfileKeepsItsRules()
    {
        TestHome home;
        {
            // The inner block destroys this dialog before the stored profiles are read back and
            // before the second dialog is built.
            PrintProfilesDialog dialog;
            dialog.findChild<QComboBox*>(QStringLiteral("cboProfile"))->setCurrentText(QStringLiteral("Family"));
            // The name prompt is modal and blocks inside click(). A zero-delay timer queued before
            // the click runs from the prompt's own event loop, where it fills in the name and
            // accepts it.
            QTimer::singleShot(0, [] {
                auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
                QVERIFY(input);
                input->setTextValue(QStringLiteral("Lodger"));
                input->accept();
            });
            dialog.findChild<QPushButton*>(QStringLiteral("cmdNewProfile"))->click();
            auto* profile = dialog.findChild<QComboBox*>(QStringLiteral("cboProfile"));
            QCOMPARE(profile->currentText(), QStringLiteral("Lodger"));
            auto* rules = dialog.findChild<QTableWidget*>(QStringLiteral("grdRules"));
            auto* cardRule = static_cast<QComboBox*>(rules->cellWidget(0, 1));
            // Family's first rule is Masked, so the copy is shown with that value, and the rule
            // can be edited because the profile is not built in.
            QCOMPARE(cardRule->currentText(), QStringLiteral("Masked")); // started from Family
            QVERIFY(cardRule->isEnabled());
            // Index 2 is the setting that is read back later as FieldRule::Left for
            // BankCards/CARDNUMBER.
            cardRule->setCurrentIndex(2); // left out
            // Untick the first emergency field.
            auto* fields = dialog.findChild<QListWidget*>(QStringLiteral("lstEmergencyFields"));
            // Only the first field is unticked. The checks afterwards expect its key to be gone
            // from emergencyFieldsOn() while Family.ALLERGIES stays on.
            fields->item(0)->setCheckState(Qt::Unchecked);
            dialog.accept();
        }
        const std::optional<PrintProfile> lodger = findProfile(QStringLiteral("Lodger"));
        QVERIFY(lodger);
        QCOMPARE(lodger->rule(QStringLiteral("BankCards"), QStringLiteral("CARDNUMBER")), FieldRule::Left);
        // This rule was never touched, so it still holds the value copied from Family.
        QCOMPARE(lodger->rule(QStringLiteral("Family"), QStringLiteral("SOCIALSECURITY")), FieldRule::Masked);
        QCOMPARE(currentProfile().name, QStringLiteral("Lodger"));
        QVERIFY(!emergencyFieldsOn().contains(emergencyFields().first().key));
        QVERIFY(emergencyFieldsOn().contains(QStringLiteral("Family.ALLERGIES")));

        // Removed on the next visit (the question answered Yes), gone once OK is pressed.
        ScriptedPrompt prompt;
        // The scripted Yes answers the removal question asked by cmdRemoveProfile.
        prompt.addAnswer(PromptAnswer::Yes);
        PrintProfilesDialog dialog;
        auto* profile = dialog.findChild<QComboBox*>(QStringLiteral("cboProfile"));
        profile->setCurrentText(QStringLiteral("Lodger"));
        dialog.findChild<QPushButton*>(QStringLiteral("cmdRemoveProfile"))->click();
        // The removal question defaults to No, so pressing Enter alone would keep the profile.
        QCOMPARE(prompt.questions().value(0).defaultAnswer, std::optional<PromptAnswer>(PromptAnswer::No));
        dialog.accept();
        QVERIFY(!findProfile(QStringLiteral("Lodger")));
    }
};

QTEST_MAIN(TestPrintProfilesDialog)
#include "test_print_profiles_dialog.moc"
