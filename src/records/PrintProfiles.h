// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Print profiles: which fields a printed copy (the booklet, the emergency page, the wallet cards, an export)
// shows, shows masked, or leaves out. "Everything", "Family", "Babysitter" and "Executor" are built in; the
// user adds and edits others, kept in the settings.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Print {

enum class FieldRule { Shown, Masked, Left };

// A field that holds something a copy may need to hide, and how masking shows it.
struct SensitiveField {
    QString table;   // "BankCards"
    QString field;   // "CARDNUMBER"
    QString caption; // "Card numbers"
    enum Mask { LastFour, Hidden } mask;
};
// Every such field, in the order the profile dialog lists them.
const QList<SensitiveField>& sensitiveFields();

struct PrintProfile {
    QString name;
    QHash<QString, FieldRule> rules; // "BANKCARDS.CARDNUMBER" -> rule; a field not named is shown
    bool builtIn = false;
    FieldRule rule(const QString& table, const QString& field) const;
    void setRule(const QString& table, const QString& field, FieldRule rule);
    // The value as this profile prints it: as it is, masked, or nullopt when the field is left out.
    std::optional<QString> apply(const QString& table, const QString& field, const QString& value) const;
};

// "1234 5678 9012 3456" -> "•••• 3456"; fewer than 4 digits: "••••". No other character of the value is kept.
QString maskLastFour(const QString& value);
// Masked beyond recognition: "(hidden)" whatever the value, nothing when it is empty.
QString maskHidden(const QString& value);

const QStringList& builtInProfileNames();
// Every profile: the built-in ones, then the user's in the order they were added.
QList<PrintProfile> allProfiles();
// The profile of that name (built-in or the user's); nullopt when there is none.
std::optional<PrintProfile> findProfile(const QString& name);
// Keeps a user's profile (a new name adds it); false for a built-in name or an empty one.
bool saveProfile(const PrintProfile& profile);
bool removeProfile(const QString& name);

// The rules as the settings keep them ("BANKCARDS.CARDNUMBER=masked;FAMILY.SOCIALSECURITY=left") and back.
QString rulesText(const QHash<QString, FieldRule>& rules);
QHash<QString, FieldRule> rulesFromText(const QString& text);

// The profile the printing and the export use now ("Everything" unless one was chosen); its name is printed
// in the footer of every page but the Everything one.
PrintProfile& currentProfile();
void setCurrentProfile(const PrintProfile& profile);

} // namespace Print
