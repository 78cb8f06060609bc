#pragma once
// The settings file: classic INI, read and written one key at a time, no cache.

#include <QString>

inline constexpr int MaxSettingLength = 254;

// The value stored for `key` in `section`, or `def` when the file, section or key is missing.
// Names match without regard to case; blanks around the value are dropped; at most 254 characters.
QString ReadSetting(const QString& file, const QString& section, const QString& key, const QString& def);

// Stores `value` (line breaks become blanks) under `key`, creating the file and section when needed
// and leaving every other line as it was. The file is replaced atomically. Returns false when the file
// could not be written (callers are free to ignore it).
bool WriteSetting(const QString& file, const QString& section, const QString& key, const QString& value);

// "True" in any case or a number other than 0 is true; "False" in any case or 0 is false;
// anything else is `def`.
bool SettingTrue(const QString& value, bool def = false);

// One entry of the table of OL.ini keys: its name and the value it reads as when missing.
struct SettingKey {
    const char* name;
    const char* defaultValue;
};

// The default of a key of section "Settings" from the table (empty for keys not in it).
QString settingDefault(const QString& key);

// Shorthands on section "Settings" of IniFile, with the table's default unless one is given.
QString readSetting(const QString& key);
QString readSetting(const QString& key, const QString& def);
bool writeSetting(const QString& key, const QString& value);
