// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "About Ostrel": the version, the build, the licence and the libraries used.

class QWidget;

void showAboutDialog(QWidget* parent);
