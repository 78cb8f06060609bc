// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fonts the program names: Arial (its metric twin stands in where it is missing), at a size in points.

#include <QFont>

QFont arialFont(double points, bool bold, bool underline = false);
