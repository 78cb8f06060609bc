// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frmCalculator: "Calculator and Metric Converter". A four-function calculator, the unit converter and
// a picture of the user's choice; the main window opens it and closes it when it becomes active again.

#include "Calculator.h"

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

class CalculatorWindow : public QWidget {
    Q_OBJECT

public:
    explicit CalculatorWindow(QWidget* parent = nullptr);

    // The open calculator, or nullptr.
    static CalculatorWindow* current();
    // Shows the calculator (opening it over the main window, right of its left panel, when it is not
    // open) and brings it up.
    static void showCalculator(QWidget* mainWindow, QWidget* leftPanel = nullptr);
    // Closes the open calculator, if any.
    static void closeCalculator();

    // The window's named steps.
    void DisplayPicture();
    void QuitMe();
    void GetFilePath();
    void GetList();
    void Convert();
    void chooseColour();

    const Calculator& calculator() const { return m_calc; }
    QString pictureFile() const;

    // The controls.
    QFrame* panCalculator = nullptr;
    QLabel* Readout = nullptr;
    QPushButton* Number[10] = {};
    QPushButton* Operator[5] = {}; // "/", "+", "X", "-", "="
    QPushButton* cmdPoint = nullptr;
    QPushButton* cmdPercent = nullptr;
    QPushButton* cmdCE = nullptr;
    QPushButton* cmdC = nullptr;
    QFrame* panConversion = nullptr;
    QListWidget* lstFrom = nullptr;
    QListWidget* lstTo = nullptr;
    QLineEdit* txtConvert = nullptr;
    QLabel* lblResult = nullptr;
    QPushButton* cmdConvert = nullptr;
    QLabel* picImage = nullptr;
    QLabel* lblPictureFile = nullptr;
    QToolButton* cmdColor = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildCalculator();
    void buildConversion();
    void showDisplay();
    void setBackColour(const QColor& colour);
    void layoutWindow();

    Calculator m_calc;
};
