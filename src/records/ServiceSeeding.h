// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The services directory's preset list and the seeding that adds the presets that are missing.

#include <QString>
#include <QStringList>

// The 29 preset service types, in the order they are added.
const QStringList& presetServices();

struct SeedResult {
    bool ok = false;
    int added = 0;
    QString error; // why nothing was added, when !ok
};

// Adds to the table SERVICES each preset whose name is not there yet (compared without regard to case),
// with only SERVICE set. Nothing is changed or deleted. All or nothing: on an error no row is added.
SeedResult seedServices(const QString& databasePath);

// The distinct services of the table, sorted (a missing value as ""), read through its own connection.
QStringList distinctServices(const QString& databasePath, QString* error = nullptr);
