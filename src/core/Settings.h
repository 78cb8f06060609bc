// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings file: classic INI, read and written one key at a time. Each file is read once and kept; every
// read checks its size, modification time and inode first, so an edit from outside is seen at once, and
// every write goes straight to the file and into the kept copy.

#include <QString>

inline constexpr int MaxSettingLength = 254;

// The value stored for `key` in `section`, or `def` when the file, section or key is missing.
// Names match without regard to case; blanks around the value are dropped; at most 254 characters.
QString ReadSetting(const QString& file, const QString& section, const QString& key, const QString& def);

// Stores `value` (line breaks become blanks) under `key`, creating the file and section when needed
// and leaving every other line as it was. The file is replaced atomically. Returns false when the file
// could not be written (callers are free to ignore it).
bool WriteSetting(const QString& file, const QString& section, const QString& key, const QString& value);

// Drops every kept settings file (the next read reads from disk).
void forgetSettingsFiles();

// "True" in any case or a number other than 0 is true; "False" in any case or 0 is false;
// anything else is `def`.
bool SettingTrue(const QString& value, bool def = false);

// One entry of the table of OL.ini keys: its name, the value it reads as when missing and, for a number,
// the range it makes sense in (a key without a range has minimum > maximum).
struct SettingKey {
    const char* name;
    const char* defaultValue;
    double minimum = 0;
    double maximum = -1;
};

// The default of a key of section "Settings" from the table (empty for keys not in it).
QString settingDefault(const QString& key);

// A numeric key of section "Settings": the number stored, clamped into the key's range; the default (the
// table's, or `def`) when what is stored is no number (missing, empty, text, not finite). Every number the
// program reads from OL.ini goes through here, so a hand-edited "99999999" or "-3" cannot break a layout.
double readNumberSetting(const QString& key);
double readNumberSetting(const QString& key, double def);
int readIntSetting(const QString& key);
int readIntSetting(const QString& key, int def);
// The same rule for a text that holds such a key's value (as typed into a list, for example).
double settingNumber(const QString& key, const QString& text, double def);

// Shorthands on section "Settings" of IniFile, with the table's default unless one is given.
QString readSetting(const QString& key);
QString readSetting(const QString& key, const QString& def);
bool writeSetting(const QString& key, const QString& value);
