// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintProfilesDialog.h"

#include "EmergencyPage.h"
#include "PrintProfiles.h"
#include "Prompt.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Print {

namespace {

// Looks up the field's caption as a translation key in the "PrintProfiles" context, so the rules
// table shows each field in the user's language.
QString shownCaption(const SensitiveField& f)
{
    return QCoreApplication::translate("PrintProfiles", f.caption.toUtf8().constData());
}

// The order of these three captions is the index mapping that showProfile and keepShownRules
// depend on: 0 is Shown, 1 is Masked, 2 is Left out.
QStringList ruleCaptions()
{
    return { QCoreApplication::translate("Print::PrintProfilesDialog", "Shown"),
             QCoreApplication::translate("Print::PrintProfilesDialog", "Masked"),
             QCoreApplication::translate("Print::PrintProfilesDialog", "Left out") };
}

// The profiles being edited, kept until OK.
QList<PrintProfile>& edited()
{
    // A function-local static shared by every dialog; the constructor overwrites it with
    // allProfiles() each time, so edits left from a cancelled dialog are dropped when the next one
    // opens.
    static QList<PrintProfile> list;
    return list;
}

// Matches the name exactly and with case; the returned pointer points into the static list and
// holds only until the list is appended to or shrunk.
PrintProfile* editedProfile(const QString& name)
{
    for (PrintProfile& p : edited()) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

} // namespace

PrintProfilesDialog::PrintProfilesDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrintProfiles"));
    setWindowTitle(tr("Profiles and Emergency Page"));
    // The working copy for every edit; nothing reaches the stored profiles until accept runs.
    edited() = allProfiles();

    auto* layout = new QVBoxLayout(this);
    auto* profileBox = new QGroupBox(tr("Print profile"), this);
    auto* profileLayout = new QVBoxLayout(profileBox);
    auto* row = new QHBoxLayout;
    m_profile = new QComboBox(profileBox);
    m_profile->setObjectName(QStringLiteral("cboProfile"));
    m_profile->setAccessibleName(tr("Print profile"));
    for (const PrintProfile& p : edited())
        m_profile->addItem(p.name);
    m_new = new QPushButton(tr("&New..."), profileBox);
    m_new->setObjectName(QStringLiteral("cmdNewProfile"));
    m_remove = new QPushButton(tr("&Remove"), profileBox);
    m_remove->setObjectName(QStringLiteral("cmdRemoveProfile"));
    auto* label = new QLabel(tr("&Use:"), profileBox);
    label->setBuddy(m_profile);
    row->addWidget(label);
    row->addWidget(m_profile, 1);
    row->addWidget(m_new);
    row->addWidget(m_remove);
    profileLayout->addLayout(row);
    // One row per sensitive field, in the same order as sensitiveFields(), so row i always belongs
    // to sensitiveFields().at(i) in showProfile and keepShownRules.
    m_rules = new QTableWidget(int(sensitiveFields().size()), 2, profileBox);
    m_rules->setObjectName(QStringLiteral("grdRules"));
    m_rules->setHorizontalHeaderLabels({ tr("Field"), tr("In the copy") });
    m_rules->verticalHeader()->hide();
    m_rules->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_rules->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    for (int i = 0; i < sensitiveFields().size(); ++i) {
        auto* caption = new QTableWidgetItem(shownCaption(sensitiveFields().at(i)));
        // Enabled only, neither editable nor selectable, so the caption column stays read-only.
        caption->setFlags(Qt::ItemIsEnabled);
        m_rules->setItem(i, 0, caption);
        auto* rule = new QComboBox(m_rules);
        rule->addItems(ruleCaptions());
        rule->setAccessibleName(shownCaption(sensitiveFields().at(i)));
        m_rules->setCellWidget(i, 1, rule);
    }
    profileLayout->addWidget(m_rules);
    profileLayout->addWidget(new QLabel(tr("A masked number shows its last four digits only. The "
                                                       "profile's name is printed at the foot of each page."),
                                        profileBox));
    layout->addWidget(profileBox);

    auto* fieldsBox = new QGroupBox(tr("On the emergency page"), this);
    auto* fieldsLayout = new QVBoxLayout(fieldsBox);
    m_fields = new QListWidget(fieldsBox);
    m_fields->setObjectName(QStringLiteral("lstEmergencyFields"));
    m_fields->setAccessibleName(tr("Fields on the emergency page"));
    const QStringList on = emergencyFieldsOn();
    for (const EmergencyField& f : emergencyFields()) {
        auto* item = new QListWidgetItem(QCoreApplication::translate("EmergencyPage", f.caption.toUtf8().constData()), m_fields);
        // The untranslated key is kept in UserRole; accept collects these keys, not the shown
        // captions.
        item->setData(Qt::UserRole, f.key);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(on.contains(f.key) ? Qt::Checked : Qt::Unchecked);
    }
    fieldsLayout->addWidget(m_fields);
    layout->addWidget(fieldsBox);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The order matters: the table still holds the rules of the previous profile (m_shown), so
    // they are written back into it before the table is filled for the new name.
    connect(m_profile, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        keepShownRules();
        showProfile(name);
    });
    connect(m_new, &QPushButton::clicked, this, &PrintProfilesDialog::newProfile);
    connect(m_remove, &QPushButton::clicked, this, &PrintProfilesDialog::removeShownProfile);
    // If the profile in use is already the current item, setCurrentText fires no signal, so the
    // explicit showProfile call below makes sure the table is filled; a second fill when the
    // signal did fire is harmless.
    m_profile->setCurrentText(currentProfile().name);
    showProfile(m_profile->currentText());
    resize(520, 600);
}

void PrintProfilesDialog::showProfile(const QString& name)
{
    // Remembers whose rules the table now shows; keepShownRules writes the table back into this
    // profile.
    m_shown = name;
    const PrintProfile* p = editedProfile(name);
    // Built-in profiles and names missing from the list are shown read-only; for a missing name
    // every field shows as Shown.
    const bool editable = p && !builtInProfileNames().contains(p->name);
    for (int i = 0; i < sensitiveFields().size(); ++i) {
        auto* rule = static_cast<QComboBox*>(m_rules->cellWidget(i, 1));
        const SensitiveField& f = sensitiveFields().at(i);
        const FieldRule r = p ? p->rule(f.table, f.field) : FieldRule::Shown;
        // Maps the rule to its combo index in ruleCaptions order; any rule other than Shown or
        // Masked lands on index 2.
        rule->setCurrentIndex(r == FieldRule::Shown ? 0 : r == FieldRule::Masked ? 1 : 2);
        rule->setEnabled(editable);
    }
    m_remove->setEnabled(editable);
}

void PrintProfilesDialog::keepShownRules()
{
    PrintProfile* p = editedProfile(m_shown);
    // Nothing is written when no profile is shown (m_shown empty after a removal) or when the
    // shown one is built-in.
    if (!p || builtInProfileNames().contains(p->name))
        return;
    for (int i = 0; i < sensitiveFields().size(); ++i) {
        const int index = static_cast<QComboBox*>(m_rules->cellWidget(i, 1))->currentIndex();
        const SensitiveField& f = sensitiveFields().at(i);
        // Index 1 gives Masked, 2 gives Left, and 0 or anything else falls back to Shown.
        p->setRule(f.table, f.field, index == 1 ? FieldRule::Masked : index == 2 ? FieldRule::Left : FieldRule::Shown);
    }
}

void PrintProfilesDialog::newProfile()
{
    bool ok = false;
    const QString name = QInputDialog::getText(this, tr("New Profile"),
                                               tr("Name of the new profile (its rules start as those of "
                                                              "\"%1\"):")
                                                   .arg(m_profile->currentText()),
                                               QLineEdit::Normal, QString(), &ok)
                             .trimmed();
    // Cancelling, or a name that is empty after trimming, adds nothing.
    if (!ok || name.isEmpty())
        return;
    for (const PrintProfile& p : edited()) {
        // Names clash regardless of case: with "Home" in the list, "home" is refused.
        if (p.name.compare(name, Qt::CaseInsensitive) == 0 || name.contains(QLatin1Char('|'))) {
            tell(tr("There is a profile named \"%1\" already, or the name holds a \"|\".").arg(name),
                 PromptIcon::Exclamation, windowTitle());
            return;
        }
    }
    // Saves the table into the shown profile first, so the new profile copies the rules as they
    // stand on screen, not as they were before this session's edits.
    keepShownRules();
    // When the current name is not in the list, the copy starts from a default-constructed
    // profile.
    PrintProfile copy = editedProfile(m_profile->currentText()) ? *editedProfile(m_profile->currentText())
                                                                : PrintProfile {};
    copy.name = name;
    copy.builtIn = false;
    edited() << copy;
    m_profile->addItem(name);
    // Changing the current text fires currentTextChanged, which shows the new profile; its name is
    // not built-in, so its rules and Remove are enabled.
    m_profile->setCurrentText(name);
}

void PrintProfilesDialog::removeShownProfile()
{
    const QString name = m_profile->currentText();
    // Built-in profiles are never removed, even if this is reached with Remove enabled.
    if (builtInProfileNames().contains(name))
        return;
    if (ask(tr("Remove the profile \"%1\"?").arg(name), PromptButtons::YesNo, PromptIcon::Question,
            windowTitle(), PromptAnswer::No)
        != PromptAnswer::Yes)
        return;
    edited().removeIf([&](const PrintProfile& p) { return p.name == name; });
    // Clearing m_shown makes the currentTextChanged fired by removeItem skip writing rules back;
    // the combo then moves to a neighbouring item, which showProfile displays.
    m_shown.clear();
    m_profile->removeItem(m_profile->currentIndex());
}

void PrintProfilesDialog::accept()
{
    // Rules still sitting in the table are saved into the shown profile before anything is stored.
    keepShownRules();
    // The user's profiles as edited: removed ones go, the others are kept.
    for (const PrintProfile& p : allProfiles()) {
        // A user profile stored earlier but absent from the edited list was removed in this
        // dialog, so it is deleted from storage.
        if (!p.builtIn && !editedProfile(p.name))
            removeProfile(p.name);
    }
    for (const PrintProfile& p : edited()) {
        if (!builtInProfileNames().contains(p.name))
            saveProfile(p);
    }
    // If the chosen name is not in the edited list, the profile in use is left unchanged.
    if (const PrintProfile* chosen = editedProfile(m_profile->currentText()))
        setCurrentProfile(*chosen);
    QStringList on;
    for (int i = 0; i < m_fields->count(); ++i) {
        if (m_fields->item(i)->checkState() == Qt::Checked)
            on << m_fields->item(i)->data(Qt::UserRole).toString();
    }
    // The keys are saved in list order, which is the order of emergencyFields().
    setEmergencyFieldsOn(on);
    QDialog::accept();
}

} // namespace Print
