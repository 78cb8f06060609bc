// SPDX-License-Identifier: GPL-3.0-or-later
#include "Calculator.h"

#include "NumberText.h"
#include "Prompt.h"

#include <cmath>

namespace {

void tellCalculator(const QString& text)
{
    tell(text, PromptIcon::Exclamation, QStringLiteral("Calculator"));
}

// Counts only digits, so "-12.5" counts 3; the sign and the point do not count toward MaxDigits.
int digitCount(const QString& text)
{
    int n = 0;
    for (QChar c : text)
        if (c.isDigit())
            ++n;
    return n;
}

} // namespace

double Calculator::displayValue() const
{
    // The display only ever holds numbers written here, so it is read as the number it shows
    // (an exponent included).
    return numberValue(m_display);
}

void Calculator::digit(int number)
{
    if (number < 0 || number > 9)
        return;
    // A result in the exponent form (after "%") is not typed on: a new number starts.
    if (m_lastInput != LastInput::Nums || m_display.contains(QLatin1Char('E'))) {
        m_display.clear();
        m_decimal = false;
    } else if (digitCount(m_display) >= MaxDigits) {
        return;
    }
    // Typing 0 and then 5 gives "5", not "05"; a display of "0." is left alone, so 0, point, 5
    // gives "0.5".
    if (m_display == QLatin1String("0"))
        m_display.clear(); // no leading zero before a whole number
    m_display += QChar(QLatin1Char('0').unicode() + number);
    m_lastInput = LastInput::Nums;
}

void Calculator::point()
{
    // After anything but a digit or point, for example after "+", the new number starts as "0.",
    // and a following 5 gives "0.5".
    if (m_lastInput != LastInput::Nums || m_display.contains(QLatin1Char('E'))) {
        m_display = QStringLiteral("0.");
    } else if (!m_decimal && !m_display.contains(QLatin1Char('.'))) {
        m_display += QLatin1Char('.');
    }
    m_decimal = true;
    m_lastInput = LastInput::Nums;
}

void Calculator::operatorKey(const QString& caption)
{
    // m_count counts operands; it grows only when a number was typed since the last key, so
    // pressing "+" then "X" just replaces the pending operator.
    if (m_lastInput == LastInput::Nums)
        ++m_count;
    if (m_count == 1) {
        m_first = displayValue();
    } else if (m_count == 2) {
        // Example: 2 + 3 X. At "+", count is 1 and m_first is 2; at "X", count is 2, m_second is 3
        // and the pending "+" gives 5, which is shown with count back at 1 and "X" pending.
        m_second = displayValue();
        double result = m_first;
        if (m_pending == QLatin1String("+")) {
            result = m_first + m_second;
        } else if (m_pending == QLatin1String("-")) {
            result = m_first - m_second;
        } else if (m_pending == QLatin1String("X")) {
            result = m_first * m_second;
        } else if (m_pending == QLatin1String("/")) {
            // On division by zero, result stays m_first, so the running result is unchanged.
            if (m_second != 0)
                result = m_first / m_second;
            else
                tellCalculator(divideByZeroText());
        } else if (m_pending == QLatin1String("=")) {
            // After "=", a newly typed number becomes the running result.
            result = m_second;
        }
        if (std::isfinite(result))
            m_first = result;
        else
            tellCalculator(overflowText());
        m_display = generalNumber(m_first);
        m_count = 1;
    }
    m_lastInput = LastInput::Ops;
    m_pending = caption;
}

void Calculator::percent()
{
    // Example: a running result of 200 with 15 shown gives 30. m_first, m_count and m_lastInput
    // are left unchanged.
    const double value = m_first * displayValue() / 100;
    if (!std::isfinite(value)) {
        tellCalculator(overflowText());
        return;
    }
    m_display = generalNumber(value);
}

void Calculator::clearEntry()
{
    m_display = QStringLiteral("0.");
    m_decimal = false;
    // m_lastInput becomes CE, so the next digit starts a new number, and an operator pressed right
    // after CE does not add an operand.
    m_lastInput = LastInput::CE;
}

void Calculator::clear()
{
    m_display = QStringLiteral("0.");
    m_first = 0;
    m_second = 0;
    m_decimal = false;
    m_count = 0;
    m_lastInput = LastInput::None;
    // A single space matches none of the operator captions.
    m_pending = QStringLiteral(" ");
}
