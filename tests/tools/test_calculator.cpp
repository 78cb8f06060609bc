// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's state machine, the number texts it shows and the unit converter's table.

#include "Calculator.h"
#include "NumberText.h"
#include "Prompt.h"
#include "TestSupport.h"
#include "UnitConversion.h"

#include <QtTest>

#include <cmath>

namespace {

// Presses the buttons of `keys`: digits, ".", "+", "-", "X", "/", "=", "%", "E" for CE and "C".
void press(Calculator& calc, const QString& keys)
{
    // Each character becomes exactly one call. Any character not caught by the earlier branches
    // reaches operatorKey as a one-character string, including "+", "-", "X", "/" and "=". A
    // mistyped key string therefore presses an operator instead of being skipped.
    for (QChar k : keys) {
        if (k.isDigit())
            calc.digit(k.digitValue());
        else if (k == QLatin1Char('.'))
            calc.point();
        else if (k == QLatin1Char('%'))
            calc.percent();
        else if (k == QLatin1Char('E'))
            calc.clearEntry();
        else if (k == QLatin1Char('C'))
            calc.clear();
        else
            calc.operatorKey(QString(k));
    }
}

// Every conversion pair with a typed value and the result shown, worked out with exact decimal
// arithmetic from the definitions (inch 2.54 cm, mile 1,609.344 m, pound 0.45359237 kg), to 15
// significant digits and then each row's display pattern.
struct ConversionCase {
    // The unit names must match the converter's own spellings exactly, "Farenheight" included,
    // because everyPairIsChecked compares them as plain strings against unitConversions().
    const char* from;
    const char* to;
    // The raw text, as a user would type it in the converter's input box, passed to convertedText
    // unchanged.
    const char* typed;
    // The exact display string expected, after the pair's own rounding or significant-digit
    // pattern has been applied.
    const char* shown;
};
// The row patterns differ per pair. For example, Feet to Miles with 1 is 1/5280 = 0.000189..., and
// that pair rounds to four places, giving "0.0002". Centimetres to Yards keeps three places
// (1.0936... gives "1.094"). Feet to Yards keeps 15 significant digits (4/3 gives
// "1.33333333333333"). everyPairIsChecked compares the set of pairs here with the converter's
// table, so a table pair with no row, or a row with no table pair, fails.
const ConversionCase ConversionCases[] = {
    { "Celsius", "Farenheight", "100", "212" },
    { "Centimetres", "Feet", "100", "3.28" },
    { "Centimetres", "Inches", "30", "11.81" },
    { "Centimetres", "Metres", "250", "2.5" },
    { "Centimetres", "Millimetres", "2.5", "25" },
    { "Centimetres", "Yards", "100", "1.094" },
    { "Farenheight", "Celsius", "212", "100" },
    { "Feet", "Centimetres", "3", "91.44" },
    { "Feet", "Inches", "2.5", "30" },
    { "Feet", "Metres", "10", "3.048" },
    { "Feet", "Miles", "1", "0.0002" },
    { "Feet", "Millimetres", "1", "304.8" },
    { "Feet", "Yards", "4", "1.33333333333333" },
    { "Inches", "Centimetres", "12", "30.48" },
    { "Inches", "Feet", "7", "0.58" },
    { "Inches", "Metres", "100", "2.54" },
    { "Inches", "Millimetres", "3", "76.2" },
    { "Inches", "Yards", "10", "0.28" },
    { "Gallons", "Pints", "3", "24" },
    { "Gallons", "Quarts", "3", "12" },
    { "Kilograms", "Ounces", "1", "35.2739619495804" },
    { "Kilograms", "Pounds", "1", "2.20462262184878" },
    { "Kilograms", "Stones", "70", "11.023" },
    { "Kilometres", "Centimetres", "1.5", "150000" },
    { "Kilometres", "Feet", "1", "3280.83989501312" },
    { "Kilometres", "Metres", "2.5", "2500" },
    { "Kilometres", "Miles", "10", "6.21371192237334" },
    { "Kilometres", "Millimetres", "3", "3000000" },
    { "Kilometres", "Yards", "1", "1093.61329833771" },
    { "Metres", "Centimetres", "1.5", "150" },
    { "Metres", "Feet", "1", "3.28083989501312" },
    { "Metres", "Kilometres", "1500", "1.5" },
    { "Metres", "Miles", "1609.344", "1" },
    { "Metres", "Millimetres", "2", "2000" },
    { "Metres", "Yards", "1", "1.09361329833771" },
    { "Miles", "Centimetres", "1", "160934" },
    { "Miles", "Feet", "2", "10560" },
    { "Miles", "Kilometres", "26.2", "42.1648128" },
    { "Miles", "Metres", "1", "1609.344" },
    { "Miles", "Millimetres", "1.5", "2414016" },
    { "Miles", "Yards", "0.001", "1.76" },
    { "Millimetres", "Centimetres", "25", "2.5" },
    { "Millimetres", "Feet", "1000", "3.28083989501312" },
    { "Millimetres", "Metres", "25", "0.025" },
    { "Millimetres", "Miles", "1", "0.000000621371192237334" },
    { "Millimetres", "Yards", "1000", "1.09361329833771" },
    { "Ounces", "Kilograms", "10", "0.283" },
    { "Ounces", "Pounds", "8", "0.5" },
    { "Ounces", "Stones", "100", "0.446" },
    { "Pints", "Gallons", "4", "0.5" },
    { "Pints", "Quarts", "3", "1.5" },
    { "Quarts", "Gallons", "6", "1.5" },
    { "Quarts", "Pints", "3", "6" },
    { "Pounds", "Kilograms", "10", "4.54" },
    { "Pounds", "Ounces", "2.5", "40" },
    { "Pounds", "Stones", "150", "10.71" },
    { "Stones", "Kilograms", "11", "69.85" },
    { "Stones", "Ounces", "2", "448" },
    { "Stones", "Pounds", "11", "154" },
    { "Yards", "Centimetres", "1", "91.44" },
    { "Yards", "Feet", "5", "15" },
    { "Yards", "Metres", "100", "91.44" },
    { "Yards", "Miles", "1000", "0.568" },
    { "Yards", "Millimetres", "1", "914.4" },
};

// Gives a run of n '9' characters. The tests use 14 or 15, at or just under the 15-digit entry
// limit, so products and inputs sit near the edge of double precision.
QString nines(int n)
{
    return QString(n, QLatin1Char('9'));
}

} // namespace

// Qt Test runs each private slot as a test function. For a slot with a matching _data slot, it
// runs once per row added there, and each row's columns are read back with QFETCH.
class TestCalculator : public QObject {
    Q_OBJECT

private slots:
    // Each row holds the keys pressed on a fresh Calculator, the display expected afterwards and
    // the prompt texts expected in order. Some worked cases: "2X3+4=" shows 10 because "+"
    // evaluates 2×3 first, left to right with no precedence. "200+10%" shows 20, which is 10% of
    // the running 200, and "=" then adds it to give 220. "5+3E2=" drops the 3, so the sum is 5+2 =
    // 7.
    void keys_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        // The only prompt any row expects. A row given none fails if the calculator raises any
        // prompt at all.
        const QStringList byZero { Calculator::divideByZeroText() };
        // The idle display keeps a trailing point ("0."), while finished results such as "12"
        // carry none.
        QTest::newRow("start") << ""
                               << "0." << none;
        QTest::newRow("add") << "7+5="
                             << "12" << none;
        QTest::newRow("equals twice keeps the result") << "7+5=="
                                                       << "12" << none;
        // After "=", a digit starts a new first number, so the next "+" shows 3 rather than adding
        // to 12.
        QTest::newRow("a new number after equals starts over") << "7+5==3+"
                                                               << "3" << none;
        QTest::newRow("chain without equals") << "2X3+4="
                                              << "10" << none;
        QTest::newRow("repeated operator replaces it") << "5+-3="
                                                       << "2" << none;
        QTest::newRow("subtract below zero") << "3-5="
                                             << "-2" << none;
        QTest::newRow("divide") << "6/4="
                                << "1.5" << none;
        QTest::newRow("thirds show 15 digits") << "1/3="
                                               << "0.333333333333333" << none;
        QTest::newRow("no binary noise") << "0.1+0.2="
                                         << "0.3" << none;
        // Dividing by zero raises one prompt, and the display still shows the first operand, 8.
        QTest::newRow("divide by zero keeps the first operand") << "8/0="
                                                                << "8" << byZero;
        QTest::newRow("second point ignored") << "2..5"
                                              << "2.5" << none;
        QTest::newRow("point first") << ".5"
                                     << "0.5" << none;
        QTest::newRow("percent of the running result") << "200+10%"
                                                       << "20" << none;
        QTest::newRow("percent then equals") << "200+10%="
                                             << "220" << none;
        QTest::newRow("CE clears the entry only") << "5+3E2="
                                                  << "7" << none;
        QTest::newRow("C resets everything") << "5+3C2="
                                             << "2" << none;
        QTest::newRow("C shows 0.") << "5+3C"
                                    << "0." << none;
        QTest::newRow("operator before any number") << "+5="
                                                    << "5" << none;
        QTest::newRow("equals alone") << "="
                                      << "0." << none;
        // With 14 nines already typed, only the "1" fits as the 15th digit, and "2345" is ignored.
        QTest::newRow("at most 15 digits are typed") << nines(14) + "12345" << nines(14) + "1" << none;
        // 99999999999999² = 9999999999999800000000000001, which at 15 significant digits with
        // trailing zeros dropped becomes 9.9999999999998E+27.
        QTest::newRow("large results use an exponent") << nines(14) + "X" + nines(14) + "="
                                                       << "9.9999999999998E+27" << none;
        // 1/999/999 = 1/998001 = 0.000001002003004005006..., which rounds at 15 significant digits
        // to 1.00200300400501, with a two-digit exponent E-06.
        QTest::newRow("small results use an exponent") << "1/" + nines(3) + "/" + nines(3) + "="
                                                       << "1.00200300400501E-06" << none;
        // After an exponent-form result, "+1000000%" keeps it in play, and the digit 7 then
        // replaces the display entirely.
        QTest::newRow("digit after an exponent result starts over") << nines(14) + "X" + nines(14) + "=+1000000%7"
                                                                    << "7" << none;
    }

    // Each question recorded by prompt while the keys are pressed must carry the title
    // "Calculator" and the Exclamation icon. Their texts, in order, must equal messages, so a
    // missing, extra or reordered prompt fails the row.
    void keys()
    {
        QFETCH(QString, keys);
        QFETCH(QString, display);
        QFETCH(QStringList, messages);
        ScriptedPrompt prompt;
        Calculator calc;
        press(calc, keys);
        QCOMPARE(calc.display(), display);
        QStringList asked;
        for (const auto& q : prompt.questions()) {
            asked << q.text;
            QCOMPARE(q.title, QStringLiteral("Calculator"));
            QCOMPARE(q.icon, PromptIcon::Exclamation);
        }
        QCOMPARE(asked, messages);
    }

    // After "7+5=", the first operand holds the result 12 and the second keeps the last typed 5.
    // One operation has been counted, and the pending operator is "=". "C" returns the state to
    // its start: first operand 0, no operations, no last input, and a single space as the pending
    // operator rather than an empty string.
    void stateAfterKeys()
    {
        Calculator calc;
        press(calc, "7+5=");
        QCOMPARE(calc.firstOperand(), 12.0);
        QCOMPARE(calc.secondOperand(), 5.0);
        QCOMPARE(calc.operationCount(), 1);
        QCOMPARE(calc.lastInput(), Calculator::LastInput::Ops);
        QCOMPARE(calc.pendingOperator(), QStringLiteral("="));
        press(calc, "C");
        QCOMPARE(calc.firstOperand(), 0.0);
        QCOMPARE(calc.operationCount(), 0);
        QCOMPARE(calc.lastInput(), Calculator::LastInput::None);
        QCOMPARE(calc.pendingOperator(), QStringLiteral(" "));
    }

    // A result beyond a double is told and never shown as "inf"; the last good result stays.
    void overflowNeverShowsInf()
    {
        // Only the first recorded question is checked, and it must be the overflow text.
        ScriptedPrompt prompt;
        Calculator calc;
        press(calc, nines(14));
        // Each "X" evaluates the product so far. 99999999999999 is just under 1E+14, so the
        // running product stays below the double limit of about 1.8E+308 through 22 factors and
        // passes it on the 23rd.
        for (int i = 0; i < 25; ++i)
            press(calc, "X" + nines(14));
        press(calc, "=");
        QVERIFY(!prompt.questions().isEmpty());
        QCOMPARE(prompt.questions().first().text, Calculator::overflowText());
        QVERIFY(std::isfinite(calc.firstOperand()));
        QVERIFY(!calc.display().contains(QLatin1String("inf"), Qt::CaseInsensitive));
        QVERIFY(!calc.display().contains(QLatin1String("nan"), Qt::CaseInsensitive));
        // The display must parse back to exactly the stored first operand, so the shown value and
        // the kept value agree after the overflow.
        QCOMPARE(numberValue(calc.display()), calc.firstOperand());
    }

    // Each row holds a value, a decimal count for roundedText, the expected roundedText,
    // plainNumber (never an exponent) and generalNumber (an exponent for very small or very large
    // values). 2.675 is stored as a double just below 2.675 (2.67499999...), so rounding the
    // binary value would give 2.67. The expected "2.68" requires rounding half away from zero on
    // the decimal value.
    void numberTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("rounded");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("general");
        QTest::newRow("half away from zero") << 2.675 << 2 << "2.68"
                                             << "2.675"
                                             << "2.675";
        QTest::newRow("negative half") << -0.125 << 2 << "-0.13"
                                       << "-0.125"
                                       << "-0.125";
        // 9.9996 at three places carries to 10.000, and the trailing zeros and point are dropped
        // to give "10".
        QTest::newRow("carry into a new digit") << 9.9996 << 3 << "10"
                                                << "9.9996"
                                                << "9.9996";
        // 0.00004 at four places rounds down to zero and shows as plain "0", with no sign or
        // decimal zeros.
        QTest::newRow("rounds to nothing") << 0.00004 << 4 << "0"
                                           << "0.00004"
                                           << "0.00004";
        QTest::newRow("whole") << 1234.0 << 0 << "1234"
                               << "1234"
                               << "1234";
        // plainNumber writes every digit of 6.21371192237334e-7, while generalNumber switches to
        // the E-07 form.
        QTest::newRow("tiny") << 6.21371192237334e-7 << 2 << "0"
                              << "0.000000621371192237334"
                              << "6.21371192237334E-07";
        QTest::newRow("huge") << 1.5e20 << 2 << "150000000000000000000"
                              << "150000000000000000000"
                              << "1.5E+20";
        QTest::newRow("zero") << 0.0 << 2 << "0"
                              << "0"
                              << "0";
    }

    // Besides comparing the three texts, the general form must parse to the same double as the
    // plain form. An infinity in generalNumber and a NaN in plainNumber must each give an empty
    // string rather than "inf" or "nan".
    void numberTexts()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, rounded);
        QFETCH(QString, plain);
        QFETCH(QString, general);
        QCOMPARE(roundedText(value, decimals), rounded);
        QCOMPARE(plainNumber(value), plain);
        QCOMPARE(generalNumber(value), general);
        QCOMPARE(numberValue(general), numberValue(plain));
        QVERIFY(generalNumber(INFINITY).isEmpty());
        QVERIFY(plainNumber(NAN).isEmpty());
    }

    // fromUnits lists each unit once in alphabetical order. toUnits("KILOMETRES") returns the
    // Kilometres targets, so the name lookup ignores case.
    void lists()
    {
        const QStringList from = fromUnits();
        QCOMPARE(from,
                 QStringList({ "Celsius", "Centimetres", "Farenheight", "Feet", "Gallons", "Inches", "Kilograms",
                               "Kilometres", "Metres", "Miles", "Millimetres", "Ounces", "Pints", "Pounds", "Quarts",
                               "Stones", "Yards" }));
        QCOMPARE(toUnits(QStringLiteral("KILOMETRES")),
                 QStringList({ "Centimetres", "Feet", "Metres", "Miles", "Millimetres", "Yards" }));
        QCOMPARE(toUnits(QStringLiteral("Millimetres")),
                 QStringList({ "Centimetres", "Feet", "Metres", "Miles", "Yards" }));
        QCOMPARE(toUnits(QStringLiteral("Celsius")), QStringList({ "Farenheight" }));
        // Every pair a list offers converts.
        for (const QString& f : from)
            for (const QString& t : toUnits(f))
                QVERIFY2(convertUnits(f, t, QStringLiteral("1")) != 0, qPrintable(f + " to " + t));
    }

    void conversions_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The row tag is "<from> to <to>", and each char* field is turned into a QString with
        // fromLatin1.
        for (const ConversionCase& c : ConversionCases)
            QTest::newRow(qPrintable(QStringLiteral("%1 to %2").arg(c.from, c.to)))
                << QString::fromLatin1(c.from) << QString::fromLatin1(c.to) << QString::fromLatin1(c.typed)
                << QString::fromLatin1(c.shown);
    }

    void conversions()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(convertedText(from, to, typed), shown);
    }

    // The cases above cover every pair of the converter's table, and nothing else.
    void everyPairIsChecked()
    {
        QSet<QString> cases;
        for (const ConversionCase& c : ConversionCases)
            cases.insert(QString::fromLatin1(c.from) + "/" + c.to);
        QSet<QString> table;
        for (const UnitConversion& c : unitConversions())
            table.insert(QString::fromLatin1(c.from) + "/" + c.to);
        QCOMPARE(cases, table);
    }

    // Edge inputs for convertedText. Celsius to Farenheight is ×9/5 plus 32, so -10 gives 14 and
    // -40 gives -40. Farenheight to Celsius turns 0 into -32×5/9 = -17.777..., shown to two places
    // as "-17.78". "1a2" drops the letter and reads as 12 feet, which is 144 inches. "1.5.5" stops
    // at the second point and reads as 1.5 feet, which is 18 inches.
    void converterInput_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Temperatures have an offset: 0 and values below 0 are temperatures like any other.
        QTest::newRow("0 C is 32 F") << "Celsius"
                                     << "Farenheight"
                                     << "0"
                                     << "32";
        QTest::newRow("0 F is -17.78 C") << "Farenheight"
                                         << "Celsius"
                                         << "0"
                                         << "-17.78";
        QTest::newRow("-10 C is 14 F") << "Celsius"
                                       << "Farenheight"
                                       << "-10"
                                       << "14";
        QTest::newRow("-40 F is -40 C") << "Farenheight"
                                        << "Celsius"
                                        << "-40"
                                        << "-40";
        QTest::newRow("a lone minus is nothing typed") << "Celsius"
                                                       << "Farenheight"
                                                       << "-"
                                                       << "0";
        QTest::newRow("empty temperature shows 0") << "Celsius"
                                                   << "Farenheight"
                                                   << ""
                                                   << "0";
        QTest::newRow("zero by a factor shows 0") << "Feet"
                                                  << "Inches"
                                                  << "0"
                                                  << "0";
        QTest::newRow("empty shows 0") << "Feet"
                                       << "Inches"
                                       << ""
                                       << "0";
        QTest::newRow("letters are dropped") << "Feet"
                                             << "Inches"
                                             << "1a2"
                                             << "144";
        QTest::newRow("second point ends the number") << "Feet"
                                                      << "Inches"
                                                      << "1.5.5"
                                                      << "18";
        QTest::newRow("unknown pair") << "Feet"
                                      << "Pints"
                                      << "3"
                                      << "0";
        // 0.1 ft is 0.0000189... miles, and the four-place pattern of this pair turns it into "0".
        QTest::newRow("pattern to nothing") << "Feet"
                                            << "Miles"
                                            << "0.1"
                                            << "0";
        QTest::newRow("degrees to two places like the others") << "Farenheight"
                                                               << "Celsius"
                                                               << "100"
                                                               << "37.78";
        // 999999999999999 km × 1,000,000 = 999999999999999000000 mm, written in full without an
        // exponent.
        QTest::newRow("huge input stays finite") << "Kilometres"
                                                 << "Millimetres" << nines(15) << "999999999999999000000";
    }

    void converterInput()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(convertedText(from, to, typed), shown);
    }

    // Each row holds a key code, its text, the from-unit, the current input text, the cursor
    // position and whether the key is let through. Minus is accepted only for the two temperature
    // units, only at cursor 0, and only when the text does not already start with "-". Backspace
    // and Tab pass, while Delete, comma and letters are refused.
    void keyFilter_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("digit") << int(Qt::Key_7) << "7" << "Feet" << "" << 0 << true;
        QTest::newRow("point") << int(Qt::Key_Period) << "." << "Feet" << "1" << 1 << true;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << "" << "Feet" << "1" << 1 << true;
        QTest::newRow("letter") << int(Qt::Key_A) << "a" << "Feet" << "" << 0 << false;
        QTest::newRow("comma") << int(Qt::Key_Comma) << "," << "Feet" << "" << 0 << false;
        QTest::newRow("delete") << int(Qt::Key_Delete) << "" << "Feet" << "" << 0 << false;
        QTest::newRow("tab still moves the focus") << int(Qt::Key_Tab) << "\t" << "Feet" << "" << 0 << true;
        QTest::newRow("minus for a length") << int(Qt::Key_Minus) << "-" << "Feet" << "" << 0 << false;
        QTest::newRow("minus first for Celsius") << int(Qt::Key_Minus) << "-" << "Celsius" << "10" << 0 << true;
        QTest::newRow("minus first for Fahrenheit")
            << int(Qt::Key_Minus) << "-" << "Farenheight" << "" << 0 << true;
        QTest::newRow("minus inside the number") << int(Qt::Key_Minus) << "-" << "Celsius" << "10" << 1 << false;
        QTest::newRow("second minus") << int(Qt::Key_Minus) << "-" << "Celsius" << "-10" << 0 << false;
    }

    void keyFilter()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QString, from);
        QFETCH(QString, current);
        QFETCH(int, cursor);
        QFETCH(bool, allowed);
        QCOMPARE(convertKeyAllowed(key, text, from, current, cursor), allowed);
    }
};

// Qt Test generates main with a QCoreApplication and no GUI. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCalculator)
#include "test_calculator.moc"
