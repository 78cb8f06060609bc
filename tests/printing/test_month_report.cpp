// SPDX-License-Identifier: GPL-3.0-or-later
// The Dates by Month list as the recorder writes it: its size, margins, column rules and one-line rows, and
// the printer's own page after a booklet.

#include "Booklet.h"
#include "BookletFixture.h"
#include "DatesByMonthReport.h"
#include "Globals.h"
#include "Player.h"
#include "PrintDevice.h"
#include "Prompt.h"

#include <QPageSize>
#include <QRegularExpression>

using namespace Print;

namespace {

// The month's list recorded, as script commands (nothing shown).
QStringList recordMonth(int month)
{
    QStringList commands;
    previewRecorder().showHandler
        = [&](const QString& script, const QStringList&, const QString&) { commands = scriptCommands(script); };
    const DatesByMonth::ReportResult r = DatesByMonth::printRecords(Ostrel::DataPath, month, QStringLiteral("May"));
    previewRecorder().resetShowHandler();
    return r.printed ? commands : QStringList();
}

const QRegularExpression TextLine(QStringLiteral("^([LCR])PRINT ([-\\d.]+),([-\\d.]+), \"(.*)\"$"));
const QRegularExpression
    LineCommand(QStringLiteral("^LINE \\(([-\\d.]+),([-\\d.]+)\\)-(STEP)?\\(([-\\d.]+),([-\\d.]+)\\)"));

} // namespace

class TestMonthReport : public QObject {
    Q_OBJECT

private slots:
    void init() { Ostrel::DateDisplayFormat = Ostrel::ShortDateFormat = QStringLiteral("dd/mm/yyyy"); }

    // Rows and the count line in the heading's size 10; everything inside the margins; a name wider than its
    // column cut with "…" before the rule; the middle column rule down to the last row.
    void layout()
    {
        BookletFixture f;
        const QString wide = QStringLiteral("Wellington ").repeated(9).trimmed();
        f.insert(QStringLiteral("DATES"),
                 { { QStringLiteral("DATE"), QStringLiteral("2026-05-02") },
                   { QStringLiteral("NAME"), wide },
                   { QStringLiteral("OCCASION"), QStringLiteral("Birthday") } });
        f.insert(QStringLiteral("DATES"),
                 { { QStringLiteral("DATE"), QStringLiteral("2026-05-09") },
                   { QStringLiteral("NAME"), QStringLiteral("Ann") },
                   { QStringLiteral("OCCASION"), QStringLiteral("Anniversary") } });
        const QStringList commands = recordMonth(5);
        QVERIFY(!commands.isEmpty());

        double size = 0;
        double lowest = 0; // the lowest horizontal rule of the table: under the count line
        double lastRow = 0; // y of the rule under the last row
        QList<double> ruleYs;
        QString cutName;
        for (const QString& c : commands) {
            if (c.startsWith(QLatin1String("FONTSIZE = ")))
                size = c.mid(11).toDouble();
            const QRegularExpressionMatch text = TextLine.match(c);
            if (text.hasMatch()) {
                QVERIFY2(text.captured(2).toDouble() >= 567 && text.captured(3).toDouble() >= 567, qPrintable(c));
                if (!text.captured(4).trimmed().isEmpty() && !text.captured(4).startsWith(QLatin1String("Dates by")))
                    QVERIFY2(size == 10, qPrintable(c + QStringLiteral(" at size %1").arg(size)));
                if (text.captured(4).startsWith(QLatin1String("Wellington")))
                    cutName = text.captured(4);
            }
            const QRegularExpressionMatch line = LineCommand.match(c);
            if (line.hasMatch() && line.captured(3) == QLatin1String("STEP") && line.captured(5).toDouble() == 0) {
                QVERIFY2(line.captured(1).toDouble() >= 567, qPrintable(c));
                ruleYs << line.captured(2).toDouble();
            }
        }
        QVERIFY(commands.join(QLatin1Char('\n')).contains(QLatin1String("NUMBER OF RECORDS LISTED:2")));
        QVERIFY2(cutName.endsWith(QChar(0x2026)) && cutName.size() < wide.size(), qPrintable(cutName));
        // Rules: top, under the heads, under row 1, under row 2, above and under the count line.
        QCOMPARE(ruleYs.size(), 6);
        lastRow = ruleYs[3];
        lowest = ruleYs[5];
        QVERIFY(lowest > lastRow);
        // The four column rules run from the table's top to the last row's rule.
        int columnRules = 0;
        for (const QString& c : commands) {
            const QRegularExpressionMatch line = LineCommand.match(c);
            if (line.hasMatch() && line.captured(3).isEmpty()) {
                ++columnRules;
                QCOMPARE(line.captured(2).toDouble(), ruleYs[0]);
                QCOMPARE(line.captured(5).toDouble(), lastRow);
            }
        }
        QCOMPARE(columnRules, 4);
    }

    // A booklet prints on its own paper; the month's list printed afterwards is laid out and sent on the
    // printer's own page again.
    void printerPageComesBack()
    {
        BookletFixture f;
        f.insert(QStringLiteral("DATES"),
                 { { QStringLiteral("DATE"), QStringLiteral("2026-05-02") },
                   { QStringLiteral("NAME"), QStringLiteral("Ann") },
                   { QStringLiteral("OCCASION"), QStringLiteral("Birthday") } });
        const double a4Height = PreviewScaleHeight();
        BookOptions o = f.options({ QStringLiteral("Dates by Month") }, SizeSmall);
        const QString book = f.pdf(o);
        QVERIFY(!book.isEmpty());
        QCOMPARE(pdfPageSize(book).toSize(), QSize(432, 612));
        QCOMPARE(PreviewScaleHeight(), a4Height);

        const QString month = f.folder.file(QStringLiteral("month.pdf"));
        Printer().setPdfOutput(month);
        previewRecorder().showHandler = [&](const QString& script, const QStringList&, const QString&) {
            previewPlayer().PlayVariables = QStringList { QString() };
            PreviewReset();
            QString error;
            QVERIFY2(PreviewOpenScript(script, &error), qPrintable(error));
            previewPlayer().FromPage = 1;
            previewPlayer().ToPage = 0;
            QVERIFY(playScript(TargetPrinter).ok);
            closePlayerScript();
        };
        QVERIFY(DatesByMonth::printRecords(Ostrel::DataPath, 5, QStringLiteral("May")).printed);
        previewRecorder().resetShowHandler();
        Printer().setPdfOutput(QString());
        QCOMPARE(pdfPageSize(month).toSize(), QSize(595, 842));
        QVERIFY(pdfText(month, 1).contains(QStringLiteral("Ann")));
    }
};

QTEST_MAIN(TestMonthReport)
#include "test_month_report.moc"
