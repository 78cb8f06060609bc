#pragma once
// "About Ostrel": the version, the build, the licence and the libraries used.

class QWidget;

void showAboutDialog(QWidget* parent);
