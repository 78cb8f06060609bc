// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four-function pocket calculator behind the calculator window: the display text and the state
// machine of its digit, point, operator, percent, CE and C buttons.

#include <QString>

class Calculator {
public:
    // What the last button was: a digit or the point, an operator, or CE.
    enum class LastInput { None, Nums, Ops, CE };

    // Digits a typed number may hold: more cannot be kept by the running result.
    static constexpr int MaxDigits = 15;

    Calculator() { clear(); }

    // "Number" 0 to 9.
    void digit(int number);
    // ".": starts "0." after anything but a digit; a second point in one number is ignored.
    void point();
    // "Operator": "+", "-", "X", "/" or "=". Division by zero and a result too large for a double tell
    // the user and leave the running result and the display as they were.
    void operatorKey(const QString& caption);
    // "%": the display becomes the running result x the display / 100; nothing else changes.
    void percent();
    // "CE": clears the display only.
    void clearEntry();
    // "C": clears the display and the whole state.
    void clear();

    QString display() const { return m_display; }
    double firstOperand() const { return m_first; }
    double secondOperand() const { return m_second; }
    int operationCount() const { return m_count; }
    LastInput lastInput() const { return m_lastInput; }
    QString pendingOperator() const { return m_pending; }

    // The message of a division by zero and of a result that does not fit.
    static QString divideByZeroText() { return QStringLiteral("Can't divide by zero"); }
    static QString overflowText() { return QStringLiteral("The result is too large for the calculator"); }

private:
    double displayValue() const;

    double m_first = 0;
    double m_second = 0;
    bool m_decimal = false;
    int m_count = 0;
    LastInput m_lastInput = LastInput::None;
    QString m_pending;
    QString m_display;
};
