// SPDX-License-Identifier: GPL-3.0-or-later
// The manual shipped inside the program and the About text: every page loads, every link and window leads
// to a page and anchor that exist, the search folds case and accents, and About names real versions.

#include "About.h"
#include "Help.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

bool hasAnchor(const QString& html, const QString& anchor)
{
    // Only a double-quoted name="anchor" attribute counts; an id attribute alone would not.
    return html.contains(QStringLiteral("name=\"%1\"").arg(anchor));
}

bool pageExists(const QString& file)
{
    // A page exists when its file name exactly matches one listed by Help::pages.
    const auto& pages = Help::pages();
    return std::any_of(pages.begin(), pages.end(), [&](const Help::Page& p) { return p.file == file; });
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT

private slots:
    void everyPageLoadsWithATitle()
    {
        // More than ten pages must be listed.
        QVERIFY(Help::pages().size() > 10);
        for (const Help::Page& p : Help::pages()) {
            const QString html = Help::pageHtml(p.file);
            QVERIFY2(html.contains(QLatin1String("<h1>")), qPrintable(p.file));
            // The title must be set and must not be just the file name.
            QVERIFY2(!p.title.isEmpty() && p.title != p.file, qPrintable(p.file));
        }
        // A path that leaves the manual's folder and an unknown page both give empty HTML.
        QVERIFY(Help::pageHtml(QStringLiteral("../hints.txt")).isEmpty());
        QVERIFY(Help::pageHtml(QStringLiteral("missing.html")).isEmpty());
    }

    // A link to a page that is not shipped, or to an anchor that page does not have, is a dead end.
    void everyLinkLeadsSomewhere()
    {
        // Capture 1 is the file before any '#', capture 2 the anchor after it; href="#x" leaves
        // capture 1 empty.
        static const QRegularExpression href(QStringLiteral("href=\"([^\"#]*)(?:#([^\"]*))?\""));
        for (const Help::Page& p : Help::pages()) {
            const QString html = Help::pageHtml(p.file);
            for (auto it = href.globalMatch(html); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                // An empty file part means an anchor on the same page.
                const QString target = m.captured(1).isEmpty() ? p.file : m.captured(1);
                QVERIFY2(pageExists(target), qPrintable(p.file + " -> " + target));
                if (!m.captured(2).isEmpty())
                    QVERIFY2(hasAnchor(Help::pageHtml(target), m.captured(2)),
                             qPrintable(p.file + " -> " + target + "#" + m.captured(2)));
            }
        }
    }

    void windowsOpenTheirPage_data()
    {
        // Each row gives a window's object name and class and the page, with optional anchor, it
        // must open.
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("page");
        QTest::newRow("main window") << "frmOstrel" << "MainWindow" << "main-window.html";
        QTest::newRow("addresses") << "frmAddresses" << "AddressesScreen" << "addresses.html";
        QTest::newRow("bank cards") << "frmBankcards" << "CategoryScreen" << "categories.html#bankcards";
        QTest::newRow("family") << "frmFamily" << "CategoryScreen" << "categories.html#family";
        QTest::newRow("services") << "frmQuickReference" << "CategoryScreen" << "categories.html#quickreference";
        QTest::newRow("dates") << "frmDatesByMonth" << "DatesByMonthScreen" << "dates.html";
        QTest::newRow("calculator") << "frmCalculator" << "CalculatorWindow" << "tools.html#calculator";
        QTest::newRow("preview") << "frmPreview" << "PreviewWindow" << "booklet.html#preview";
        // With no object name the class alone chooses the page.
        QTest::newRow("print options by class") << "" << "PrintOptionsWindow" << "booklet.html";
        QTest::newRow("reminders") << "frmBackupReminders" << "QDialog" << "backup.html#reminders";
        // An unknown window falls back to index.html.
        QTest::newRow("unknown") << "frmSomethingNew" << "QWidget" << "index.html";
    }

    void windowsOpenTheirPage()
    {
        QFETCH(QString, objectName);
        QFETCH(QString, className);
        QFETCH(QString, page);
        const QString found = Help::pageForWindow(objectName, className);
        QCOMPARE(found, page);
        // The part before '#' must be a shipped page and the part after it an anchor on that page.
        const QString file = found.section(QLatin1Char('#'), 0, 0);
        QVERIFY(pageExists(file));
        if (found.contains(QLatin1Char('#')))
            QVERIFY(hasAnchor(Help::pageHtml(file), found.section(QLatin1Char('#'), 1)));
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("mustFind");
        QTest::addColumn<QString>("mustNotFind");
        QTest::newRow("one word") << "passphrase" << "security.html" << "auto.html";
        QTest::newRow("case ignored") << "PASSPHRASE" << "security.html" << "auto.html";
        // Every word must appear on a page; no page has both, so security.html is not listed.
        QTest::newRow("every word needed") << "passphrase tyres" << "" << "security.html";
        QTest::newRow("accents ignored") << "pässphräse" << "security.html" << "";
        QTest::newRow("blanks around") << "  backup   reminders " << "backup.html" << "auto.html";
        QTest::newRow("nothing") << "zzyzx" << "" << "index.html";
    }

    void search()
    {
        QFETCH(QString, query);
        QFETCH(QString, mustFind);
        QFETCH(QString, mustNotFind);
        const QStringList found = Help::search(query);
        if (!mustFind.isEmpty())
            QVERIFY2(found.contains(mustFind), qPrintable(found.join(' ')));
        if (!mustNotFind.isEmpty())
            QVERIFY2(!found.contains(mustNotFind), qPrintable(found.join(' ')));
        // Only the "nothing" row demands an empty result.
        if (mustFind.isEmpty() && mustNotFind == QLatin1String("index.html"))
            QVERIFY(found.isEmpty());
    }

    void emptySearchListsEveryPageInOrder()
    {
        QStringList all;
        for (const Help::Page& p : Help::pages())
            all << p.file;
        // A blank query lists every page in Help::pages order, index.html first.
        QCOMPARE(Help::search(QStringLiteral("  ")), all);
        QCOMPARE(all.first(), QStringLiteral("index.html"));
    }

    // About names the licence and a version for every library, taken from the build or the library itself.
    void aboutNamesVersionsAndLicences()
    {
        QVERIFY(!About::version().isEmpty());
        QCOMPARE(About::licence(), QStringLiteral("GPL-3.0-or-later"));
        // A version must start with digits, a dot and digits, as in "6.5" or "3.45.1".
        static const QRegularExpression versionForm(QStringLiteral("^\\d+\\.\\d+"));
        for (const About::Library& l : About::libraries()) {
            QVERIFY2(versionForm.match(l.version).hasMatch(), qPrintable(l.name + ": " + l.version));
            QVERIFY2(!l.licence.isEmpty(), qPrintable(l.name));
        }
        const QString html = About::html();
        QVERIFY(html.contains(QLatin1String("GPL-3.0-or-later")));
        // The About HTML must show the running Qt version and the escaped build string.
        QVERIFY(html.contains(QString::fromLatin1(qVersion())));
        QVERIFY(html.contains(About::build().toHtmlEscaped()));
    }
};

QTEST_MAIN(TestHelp)
#include "test_help.moc"
