// SPDX-License-Identifier: GPL-3.0-or-later
// The booklet print options window: its controls, settings, presets, SectionOrder and print buttons; and
// the picture display it uses for the cover picture.

#include "BookletOptions.h"
#include "PictureUtilities.h"
#include "PrintOptionsWindow.h"
#include "PrintTestSupport.h"
#include "Settings.h"
#include "TestSupport.h"
#include "Units.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace Print;

namespace {

QString savePicture(const QString& path, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    image.save(path);
    return path;
}

QStringList orderSlots()
{
    return SectionOrder.mid(1);
}

} // namespace

class TestBookletOptions : public QObject {
    Q_OBJECT

private slots:
    // First use: the settings' defaults, every box ticked, and every control named.
    void firstOpen()
    {
        TestHome home;
        PrintOptionsWindow w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Ostrel Book - Printout"));
        QCOMPARE(w.cboBooksize->currentText(), SizeLetter);
        QCOMPARE(w.cboBooksize->count(), 3);
        QCOMPARE(w.lblFontName->text(), QStringLiteral("Arial"));
        QCOMPARE(w.lblFontSize->text(), QStringLiteral("10"));
        // A fresh install starts with the presets' margins.
        QCOMPARE(w.cboLeftMargin->currentText(), QStringLiteral("2"));
        QCOMPARE(w.cboTopMargin->currentText(), QStringLiteral("2"));
        QCOMPARE(w.cboLeftMargin->count(), 7);
        QCOMPARE(w.cboLeftMargin->itemText(1), QStringLiteral("1.5"));
        QCOMPARE(w.cboLinesPerPage->count(), 26);
        QVERIFY(w.cboLinesPerPage->isHidden());
        QCOMPARE(w.cboAddressHeadingColor->count(), 16);
        QCOMPARE(w.cboAddressHeadingColor->currentText(), QStringLiteral("Light Yellow"));
        QCOMPARE(w.cboAddressHeadingFontColor->currentText(), QStringLiteral("Black"));
        QCOMPARE(w.lblExample->palette().color(QPalette::Window), QColor(255, 255, 0));
        QCOMPARE(w.SSFrame1->title(), QStringLiteral(" Booking Print Options"));
        for (const BookletBox& box : bookletBoxes()) {
            QCOMPARE(w.chkBookPrintOptions[box.index]->text(), box.caption);
            QVERIFY(w.chkBookPrintOptions[box.index]->isChecked());
            if (!box.orderKey.isEmpty()) {
                QComboBox* order = w.cboDisplayNum[box.index];
                QCOMPARE(order->count(), 13);
                QCOMPARE(order->currentText(), box.defaultOrder);
                QCOMPARE(order->toolTip(),
                         QStringLiteral(" This determines the maximum number of lines to be printed per page "));
            }
        }
        QCOMPARE(w.cmdPrintStandardWith->text(), QStringLiteral("Print Standard Page Book - &with settings"));
        QCOMPARE(w.cmdStandardWithout->toolTip(),
                 QStringLiteral(" This option prints the a standard page book with single page printing"));
        QCOMPARE(w.picImage->toolTip(), QStringLiteral(" Click to Locate a Picture "));
        for (QWidget* child : w.findChildren<QWidget*>()) {
            if (qobject_cast<QLabel*>(child) && !child->accessibleName().isEmpty())
                continue;
            if (qobject_cast<QComboBox*>(child) || qobject_cast<QPushButton*>(child) || qobject_cast<QCheckBox*>(child))
                QVERIFY2(!child->accessibleName().trimmed().isEmpty(),
                         qPrintable(child->objectName() + child->metaObject()->className()));
        }
    }

    // Default numbers give the standard order; two sections on one number: the later box wins.
    void defaultOrder()
    {
        TestHome home;
        PrintOptionsWindow w;
        w.cmdClear_Click();
        for (QComboBox* order : w.cboDisplayNum)
            if (order)
                QCOMPARE(order->currentText(), QString());
        w.cmdDefault_Click();
        w.SaveSettings();
        QCOMPARE(orderSlots(),
                 QStringList({ "Emergency", "Family", "Services", "Bank Cards", "Other", "Auto", "Insurance",
                               "Restaurant", "Warranties", "Dates by Month", "Addresses" }));
        QCOMPARE(readSetting(QStringLiteral("ServicesNum")), QStringLiteral("3"));
        // Services (box 5) and Other (box 10) both on 5: Other wins, slot 3 stays empty.
        w.cboDisplayNum[5]->setCurrentText(QStringLiteral("5"));
        w.SaveSettings();
        QCOMPARE(SectionOrder[3], QString());
        QCOMPARE(SectionOrder[5], QStringLiteral("Other"));
        QVERIFY(!orderSlots().contains(QStringLiteral("Services")));
        // Renumbered alone from 3 to 5, a section is in place 5 once.
        w.cmdClear_Click();
        w.cboDisplayNum[5]->setCurrentText(QStringLiteral("3"));
        w.SaveSettings();
        QCOMPARE(SectionOrder[3], QStringLiteral("Services"));
        w.cboDisplayNum[5]->setCurrentText(QStringLiteral("5"));
        w.SaveSettings();
        QCOMPARE(orderSlots(), QStringList({ "", "", "", "", "Services", "", "", "", "", "", "" }));
    }

    // Unticking blanks the order list; ticking again enables it but leaves it blank.
    void untickBlanksOrder()
    {
        TestHome home;
        PrintOptionsWindow w;
        QCheckBox* services = w.chkBookPrintOptions[5];
        services->click();
        QVERIFY(!w.cboDisplayNum[5]->isEnabled());
        QCOMPARE(w.cboDisplayNum[5]->currentText(), QString());
        services->click();
        QVERIFY(w.cboDisplayNum[5]->isEnabled());
        QCOMPARE(w.cboDisplayNum[5]->currentText(), QString());
        w.SaveSettings();
        QVERIFY(!orderSlots().contains(QStringLiteral("Services")));
        // Cover, Calendar and Index have no order list; their ticks are remembered.
        w.chkBookPrintOptions[CoverBox]->click();
        w.close();
        PrintOptionsWindow again;
        QVERIFY(!again.chkBookPrintOptions[CoverBox]->isChecked());
        QVERIFY(again.chkBookPrintOptions[CalendarBox]->isChecked());
        QCOMPARE(again.cboDisplayNum[5]->currentText(), QString());
    }

    // Page size presets, applied when the size changes and before every save.
    void bookSizePresets_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("lines");
        QTest::newRow("6 x 8.5") << SizeSmall << "8"
                                 << "2"
                                 << "2"
                                 << "36";
        QTest::newRow("A4") << SizeA4 << "10"
                            << "2"
                            << "2"
                            << "50";
        QTest::newRow("letter") << SizeLetter << "10"
                                << "5"
                                << "2"
                                << "48";
    }
    void bookSizePresets()
    {
        QFETCH(QString, size);
        QFETCH(QString, font);
        QFETCH(QString, left);
        QFETCH(QString, top);
        QFETCH(QString, lines);
        TestHome home;
        // A margin stored by an earlier version (not in the list) is kept as it is.
        writeSetting(QStringLiteral("AddressLeftMargin"), QStringLiteral("5"));
        writeSetting(QStringLiteral("AddressBookSize"), QStringLiteral("12"));
        PrintOptionsWindow w;
        QCOMPARE(w.cboLeftMargin->currentText(), QStringLiteral("5"));
        w.cboBooksize->setCurrentText(size);
        w.SaveSettings();
        QCOMPARE(readSetting(QStringLiteral("AddressBookSize")), font);
        QCOMPARE(readSetting(QStringLiteral("AddressLeftMargin")), left);
        QCOMPARE(readSetting(QStringLiteral("AddressTopMargin")), top);
        QCOMPARE(readSetting(QStringLiteral("AddressLinesPerPage")), lines);
        QCOMPARE(readSetting(QStringLiteral("OstrelBookSize")), QString::number(BookSizes.indexOf(size)));
    }

    // Saved values are tidied: font size 0 -> 8, above 10 -> 10; lines 0 or above 50 -> 50.
    void savedValueRules()
    {
        QCOMPARE(savedFontSize(QStringLiteral("0")), QStringLiteral("8"));
        QCOMPARE(savedFontSize(QStringLiteral("abc")), QStringLiteral("8"));
        QCOMPARE(savedFontSize(QStringLiteral("14")), QStringLiteral("10"));
        QCOMPARE(savedFontSize(QStringLiteral("9")), QStringLiteral("9"));
        QCOMPARE(savedLines(QStringLiteral("0")), QStringLiteral("50"));
        QCOMPARE(savedLines(QStringLiteral("60")), QStringLiteral("50"));
        QCOMPARE(savedLines(QStringLiteral("36")), QStringLiteral("36"));
    }

    // The font dialog: a 14-point font shows 14 in 9-point type and is saved as 10; cancelling changes nothing.
    void fontDialog()
    {
        TestHome home;
        PrintOptionsWindow w;
        QFont asked;
        w.chooseFont = [&](const QFont& initial) -> std::optional<QFont> {
            asked = initial;
            return std::nullopt;
        };
        w.cmdContactsFont_Click();
        QCOMPARE(asked.family(), QStringLiteral("Arial"));
        QCOMPARE(asked.pointSize(), 10);
        QCOMPARE(w.lblFontName->text(), QStringLiteral("Arial"));
        w.chooseFont = [](const QFont&) -> std::optional<QFont> { return QFont(QStringLiteral("DejaVu Serif"), 14); };
        w.cmdContactsFont_Click();
        QCOMPARE(w.lblFontName->text(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(w.lblFontSize->text(), QStringLiteral("14"));
        QCOMPARE(w.lblFontSize->font().pointSize(), 9);
        QCOMPARE(w.lblExample->font().family(), QStringLiteral("DejaVu Serif"));
        w.close(); // closing saves
        QCOMPARE(readSetting(QStringLiteral("AddressBookSize")), QStringLiteral("10"));
        QCOMPARE(readSetting(QStringLiteral("AddressBookFont")), QStringLiteral("DejaVu Serif"));
    }

    // A window taken down with its parent, without being closed, saves its settings too.
    void savedWhenDestroyed()
    {
        TestHome home;
        {
            QWidget main;
            auto* w = new PrintOptionsWindow(&main);
            w->cboBooksize->setCurrentText(SizeA4);
        }
        QCOMPARE(readSetting(QStringLiteral("OstrelBookSize")), QStringLiteral("1"));
        QCOMPARE(readSetting(QStringLiteral("AddressLeftMargin")), QStringLiteral("2"));
    }

    // The cover picture: chosen, saved at once and shown fitted; a wide one brings the hint; a file that is
    // no picture shows nothing and harms nothing.
    void coverPicture()
    {
        TestHome home;
        PrintOptionsWindow w;
        w.show();
        const QString wide = savePicture(home.file(QStringLiteral("wide.jpg")), QSize(800, 400));
        w.choosePicture = [&](const QString&) { return wide; };
        w.cmdPic_Click();
        QCOMPARE(readSetting(QStringLiteral("BookCoverPicture")), wide);
        QCOMPARE(PicturePath, wide);
        const QPixmap shown = w.picImage->pixmap();
        QVERIFY(!shown.isNull());
        QVERIFY(shown.width() <= twipsToPixelsX(1800));
        QCOMPARE(qRound(double(shown.width()) / shown.height()), 2);
        QVERIFY(w.lblInfo->text().startsWith(
            QStringLiteral("A picture where the height is greater than the width is recommended.")));
        // The button sits under the picture, centred on it as far as the window's edge allows.
        QVERIFY(w.cmdPic->geometry().top() > w.picImage->geometry().bottom());
        QVERIFY(w.cmdPic->geometry().left() <= w.picImage->geometry().center().x());
        QVERIFY(w.cmdPic->geometry().right() >= w.picImage->geometry().center().x());
        QVERIFY(w.cmdPic->geometry().right() < w.width());

        const QString tall = savePicture(home.file(QStringLiteral("tall.png")), QSize(30, 60));
        w.choosePicture = [&](const QString&) { return tall; };
        w.cmdPic_Click();
        QCOMPARE(w.picImage->pixmap().size(), QSize(30, 60)); // smaller than the box: kept as it is
        QVERIFY(!w.lblInfo->text().startsWith(QStringLiteral("A picture where")));

        const QString broken = home.file(QStringLiteral("broken.jpg"));
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        f.close();
        w.choosePicture = [&](const QString&) { return broken; };
        w.cmdPic_Click();
        QVERIFY(w.picImage->pixmap().isNull());

        w.choosePicture = [](const QString&) { return QString(); };
        w.cmdPic_Click();
        QCOMPARE(readSetting(QStringLiteral("BookCoverPicture")), broken);
    }

    // FitPicture shrinks with proportions kept and never enlarges.
    void fitPicture_data()
    {
        QTest::addColumn<QSizeF>("source");
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<QSizeF>("fitted");
        QTest::newRow("wide into box") << QSizeF(400, 200) << QSizeF(120, 147) << QSizeF(120, 60);
        QTest::newRow("tall into box") << QSizeF(200, 400) << QSizeF(120, 147) << QSizeF(73.5, 147);
        QTest::newRow("smaller") << QSizeF(50, 40) << QSizeF(120, 147) << QSizeF(50, 40);
        QTest::newRow("empty source") << QSizeF(0, 0) << QSizeF(120, 147) << QSizeF(0, 0);
    }
    void fitPicture()
    {
        QFETCH(QSizeF, source);
        QFETCH(QSizeF, box);
        QFETCH(QSizeF, fitted);
        QCOMPARE(fittedSize(source, box), fitted);
    }

    // The print buttons save, then print with or without settings; the section ticks go with them.
    void printButtons()
    {
        TestHome home;
        PrintOptionsWindow w;
        QList<BookOptions> printed;
        w.printBook = [&](const BookOptions& o) { printed << o; };
        w.chkBookPrintOptions[7]->click(); // Auto unticked
        w.cmdPrintStandardWith->click();
        w.cmdStandardWithout->click();
        QCOMPARE(printed.size(), 2);
        QVERIFY(printed[0].withSettings);
        QVERIFY(!printed[1].withSettings);
        QCOMPARE(printed[0].pageSize, SizeLetter);
        QCOMPARE(printed[0].fontSize, 10.0);
        QCOMPARE(printed[0].topMargin, 2.0); // the preset of 8.5'' X 11''
        QCOMPARE(printed[0].leftMargin, 2.0); // a fresh install's margin
        QVERIFY(printed[0].coverPage && printed[0].calendar && printed[0].index);
        QVERIFY(!printed[0].ticked(QStringLiteral("Auto")));
        QVERIFY(printed[0].ticked(QStringLiteral("Dates by Month")));
        QCOMPARE(printed[0].sections.size(), 10);
        QCOMPARE(readSetting(QStringLiteral("AddressTopMargin")), QStringLiteral("2"));
        // The command line reads the same options back from the settings.
        const BookOptions saved = savedBookOptions(true);
        QCOMPARE(saved.sections, printed[0].sections);
        QCOMPARE(saved.fontSize, printed[0].fontSize);
        QCOMPARE(saved.topMargin, printed[0].topMargin);
        QCOMPARE(saved.pageSize, printed[0].pageSize);
        QVERIFY(!orderSlots().contains(QStringLiteral("Auto")));
    }

    // The appendix of attached files: off at first, its pictures only with it, kept for the command line.
    void attachmentsAppendixTicks()
    {
        TestHome home;
        {
            PrintOptionsWindow w;
            QList<BookOptions> printed;
            w.printBook = [&](const BookOptions& o) { printed << o; };
            QVERIFY(!w.chkAttachments->isChecked());
            QVERIFY(!w.chkAttachmentPictures->isEnabled());
            w.cmdPrintStandardWith->click();
            QVERIFY(!printed.last().attachments);
            w.chkAttachments->click();
            QVERIFY(w.chkAttachmentPictures->isEnabled());
            w.chkAttachmentPictures->click();
            w.cmdPrintStandardWith->click();
            QVERIFY(printed.last().attachments && printed.last().attachmentPictures);
            // Pictures without the list are not asked for.
            w.chkAttachments->click();
            w.cmdPrintStandardWith->click();
            QVERIFY(!printed.last().attachments && !printed.last().attachmentPictures);
            w.chkAttachments->click();
        }
        const BookOptions saved = savedBookOptions(true);
        QVERIFY(saved.attachments && saved.attachmentPictures);
        PrintOptionsWindow again;
        QVERIFY(again.chkAttachments->isChecked() && again.chkAttachmentPictures->isChecked());
        // Printing one screen never adds the appendix.
        QVERIFY(!screenBookOptions(QStringLiteral("Warranty"))->attachments);
    }

    // A look at the window as it is drawn.
    void grabWindow()
    {
        TestHome home;
        PrintOptionsWindow w;
        const QString tall = savePicture(home.file(QStringLiteral("tall.jpg")), QSize(300, 450));
        w.choosePicture = [&](const QString&) { return tall; };
        w.cmdPic_Click();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.picImage->isVisible());
        QVERIFY(w.cmdPic->isVisible());
        QVERIFY(!w.grab().isNull());
        if (qEnvironmentVariableIsSet("OSTREL_GRAB"))
            w.grab().save(qEnvironmentVariable("OSTREL_GRAB"));
    }
};

QTEST_MAIN(TestBookletOptions)
#include "test_booklet_options.moc"
