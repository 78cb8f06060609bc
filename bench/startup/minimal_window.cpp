// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the start-up benchmark: a widgets program that shows one window and ends once it is shown
// and every pending event has run.

#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(800, 600);
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
