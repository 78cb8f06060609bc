// SPDX-License-Identifier: GPL-3.0-or-later
#include "IceCards.h"

#include "Booklet.h"
#include "BookletOptions.h"
#include "Database.h"
#include "Globals.h"
#include "PrintDevice.h"
#include "PrintScriptFolder.h"
#include "Prompt.h"
#include "Recorder.h"
#include "ReportKit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QSqlError>
#include <QSqlQuery>

#include <qrencode.h>

#include <cmath>

namespace Print {

namespace {

// Twips are 1/1440 inch, so with 25.4 mm to the inch one millimetre is about 56.69 twips; for
// example, 3 mm comes to about 170 twips.
constexpr double TwipsPerMm = 1440.0 / 25.4;

QString escaped(QString value)
{
    // vCard 3.0 text escaping: backslash, comma, semicolon and line breaks.
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    // The backslash is doubled first, so the backslashes these lines add are not doubled again:
    // "A;B" becomes "A\;B", not "A\\;B".
    value.replace(QLatin1Char(','), QLatin1String("\\,"));
    value.replace(QLatin1Char(';'), QLatin1String("\\;"));
    value.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    // Line breaks are already the two characters \n by now, so they survive; simplified() trims
    // the value and folds any remaining tabs or carriage returns into single spaces.
    return value.simplified();
}

} // namespace

// Both queries share one QSqlQuery, and the contacts are read first because every card carries
// them. If either query fails, the result is an empty list with `error` set, so a caller can tell
// "could not be read" (error set) from "nothing to print" (empty list, no error).
QList<IceCard> iceCards(QSqlDatabase& db, const PrintProfile& profile, QString* error)
{
    QSqlQuery q(db);
    // Each query's rows are read once, in order, so the query need not keep them for scrolling
    // back.
    q.setForwardOnly(true);
    QList<IceContact> contacts;
    // The order the user entered them: the first is the one to call first.
    if (!q.exec(QStringLiteral("SELECT [NAME], [SERVICE], [PHONE] FROM [Emergency] ORDER BY [ID]"))) {
        if (error)
            *error = q.lastError().text();
        return {};
    }
    while (q.next()) {
        // The phone goes through the profile before anything else. If the profile leaves it out
        // (no value) or masks it to empty, the whole contact is dropped, as it is when the name is
        // blank; the relation is not passed through the profile.
        const std::optional<QString> phone
            = profile.apply(QStringLiteral("Emergency"), QStringLiteral("PHONE"), q.value(2).toString().simplified());
        const QString name = q.value(0).toString().simplified();
        if (!phone || phone->isEmpty() || name.isEmpty())
            continue;
        contacts.append({ name, q.value(1).toString().simplified(), *phone });
    }
    QList<IceCard> cards;
    // Cards come out in name order, ignoring case, and not in the order the members were entered.
    if (!q.exec(QStringLiteral("SELECT [NAME], [BLOODTYPE], [ALLERGIES], [MEDICATION], [IMMUNIZATIONS] FROM [Family] "
                               "ORDER BY [NAME] COLLATE NOCASE"))) {
        if (error)
            *error = q.lastError().text();
        return {};
    }
    // Entry i labels column i + 1 of the SELECT above, so the two lists must keep the same order.
    static const struct {
        const char* field;
        const char* label;
    } Medical[] = { { "BLOODTYPE", "Blood type" },
                    { "ALLERGIES", "Allergies" },
                    { "MEDICATION", "Medication" },
                    { "IMMUNIZATIONS", "Immunizations" } };
    while (q.next()) {
        IceCard card;
        card.name = q.value(0).toString().simplified();
        // Every card gets the same first contacts, up to three; mid() returns fewer when fewer
        // exist, and none when there are none.
        card.contacts = contacts.mid(0, 3);
        for (int i = 0; i < 4; ++i) {
            const std::optional<QString> v = profile.apply(QStringLiteral("Family"), QString::fromLatin1(Medical[i].field),
                                                           q.value(i + 1).toString().simplified());
            // A field the profile leaves out or masks to empty gets no line at all, so a card
            // lists only the medical fields that have a value.
            if (v && !v->isEmpty())
                card.medical << QString::fromLatin1(Medical[i].label) + QStringLiteral(": ") + *v;
        }
        // A Family row with neither a name nor any medical line makes no card.
        if (!card.name.isEmpty() || !card.medical.isEmpty())
            cards << card;
    }
    // With no card but at least one contact, one unnamed household card still carries whom to
    // call; with neither, the list is empty and `error` is untouched.
    if (cards.isEmpty() && !contacts.isEmpty())
        cards.append({ QString(), contacts.mid(0, 3), {} });
    return cards;
}

// A contact named Ann, relation Sister, gives BEGIN:VCARD, VERSION:3.0, FN:Ann, NOTE:ICE Sister,
// TEL;TYPE=VOICE: followed by the escaped phone, then END:VCARD.
QString iceContactVCard(const IceContact& contact)
{
    QStringList lines { QStringLiteral("BEGIN:VCARD"), QStringLiteral("VERSION:3.0"),
                        QStringLiteral("FN:") + escaped(contact.name) };
    // The NOTE line appears only when a relation is recorded.
    if (!contact.relation.isEmpty())
        lines << QStringLiteral("NOTE:ICE ") + escaped(contact.relation);
    lines << QStringLiteral("TEL;TYPE=VOICE:") + escaped(contact.phone) << QStringLiteral("END:VCARD");
    // join() puts CR LF between the lines, and the appended CR LF ends the last one too.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QImage qrImage(const QString& text, int moduleSize)
{
    const QByteArray utf8 = text.toUtf8();
    // Version 0 lets libqrencode choose the smallest symbol that holds the text; 8-bit mode stores
    // the UTF-8 bytes as they are, at error-correction level M.
    QRcode* code = QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M);
    if (!code)
        return {};
    const int quiet = 4;
    // For example, a 25-module symbol at the default moduleSize of 8 gives (25 + 2 × 4) × 8 = 264
    // pixels a side.
    const int side = (code->width + 2 * quiet) * moduleSize;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                p.fillRect((x + quiet) * moduleSize, (y + quiet) * moduleSize, moduleSize, moduleSize, Qt::black);
    // The painter is ended before the image is returned, and the symbol is freed only once its
    // data has been read.
    p.end();
    QRcode_free(code);
    return image;
}

CardGrid cardGrid(bool letterPaper)
{
    // That is 2 × 5 = 10 cards to an A4 sheet and 2 × 4 = 8 to a Letter one.
    return letterPaper ? CardGrid { 2, 4 } : CardGrid { 2, 5 };
}

namespace {

// Short marks outside the card's corners, where the scissors go.
void cutMarks(double x, double y, double w, double h)
{
    // Each mark is 3 mm long and starts 1 mm from the corner, so it does not touch the card's
    // edge.
    const double m = 3 * TwipsPerMm;
    const double gap = 1 * TwipsPerMm;
    for (const double cx : { x, x + w })
        for (const double cy : { y, y + h }) {
            // dx and dy point away from the card: −1 at the left or top edge, +1 at the right or
            // bottom one.
            const double dx = cx == x ? -1 : 1;
            const double dy = cy == y ? -1 : 1;
            PreviewLine(cx + dx * gap, cy, QString(), cx + dx * (gap + m), cy, QStringLiteral("0"));
            PreviewLine(cx, cy + dy * gap, QString(), cx, cy + dy * (gap + m), QStringLiteral("0"));
        }
    // A hairline outline, light grey, shows the card's edge.
    PreviewLine(x, y, QStringLiteral("STEP"), w, h, qint64(0xC0C0C0), QStringLiteral("B"));
}

// Prints each text wrapped to `width` and moves `y` down by the height of "Ag" per line; `y` is
// passed by reference so the caller carries on below. It stops after `maxLines` lines counted
// across all the texts, so a maxLines of 0 or less prints nothing.
void printLines(double x, double& y, double width, const QStringList& lines, double size, bool bold, int maxLines)
{
    PreviewFontSize(size);
    PreviewFontBold(bold);
    int used = 0;
    for (const QString& text : lines) {
        const QStringList wrapped = WrapToWidth(text, width);
        for (const QString& l : wrapped) {
            if (used >= maxLines)
                return;
            PreviewCurrentY(y);
            PreviewAlignPrint(int(x), QStringLiteral("L"),
                              used + 1 == maxLines && &l != &wrapped.last() ? FitText(l + QStringLiteral(" …"), width) : l,
                              false);
            // Measuring "Ag" counts both the tall letters and the descenders in the line height.
            y += PreviewTextHeight(QStringLiteral("Ag"));
            ++used;
        }
    }
}

void cardFront(const IceCard& card, double x, double y, double w, double h)
{
    // All positions here are in twips, and the card's inner padding is 3 mm.
    const double pad = 3 * TwipsPerMm;
    // A red band across the top.
    PreviewLine(x, y, QStringLiteral("STEP"), w, 9 * TwipsPerMm, QStringLiteral("12"), QStringLiteral("BF"));
    // The title prints in white on the band; the colour goes back to 0 afterwards so that the
    // later lines print dark.
    PreviewForeColor(0xFFFFFF);
    PreviewFontSize(9);
    PreviewFontBold(true);
    PreviewCurrentY(y + 1.8 * TwipsPerMm);
    PreviewAlignPrint(int(x + w / 2), QStringLiteral("C"), QCoreApplication::translate("Booklet", "IN CASE OF EMERGENCY"), false);
    PreviewForeColor(0);
    // Text starts 11 mm below the card's top, that is 2 mm under the 9 mm band.
    double ty = y + 11 * TwipsPerMm;
    if (!card.name.isEmpty())
        printLines(x + pad, ty, w - 2 * pad, { card.name }, 9, true, 1);
    ty += 0.8 * TwipsPerMm;
    QStringList calls;
    for (const IceContact& c : card.contacts)
        calls << c.name + (c.relation.isEmpty() ? QString() : QStringLiteral(" (") + c.relation + QLatin1Char(')'))
                     + QStringLiteral(": ") + c.phone;
    if (calls.isEmpty())
        calls << QCoreApplication::translate("Booklet", "No emergency contact in the book");
    printLines(x + pad, ty, w - 2 * pad, { QCoreApplication::translate("Booklet", "Please call:") }, 7, true, 1);
    // The contact line count is the height left divided by an estimated line of 7.5 pt × 20 twips
    // per point × 1.2 = 180 twips. For example, 1000 twips left gives int(5.55) = 5 lines, and the
    // later contacts are cut.
    printLines(x + pad, ty, w - 2 * pad, calls, 7.5, false, int((y + h - pad - ty) / (7.5 * 20 * 1.2)));
}

void cardBack(const IceCard& card, const QString& qrFile, double x, double y, double w, double h)
{
    const double pad = 3 * TwipsPerMm;
    // The QR square is the card's height less both paddings: 54 − 6 = 48 mm, set against the right
    // edge.
    const double qrSide = h - 2 * pad;
    double textWidth = w - 2 * pad;
    if (!qrFile.isEmpty()) {
        PictureArgs size;
        size.width = qrSide;
        size.height = qrSide;
        PreviewPaintPicture(qrFile, x + w - pad - qrSide, y + pad, size);
        // Without a QR file, the text keeps the card's whole inner width.
        textWidth -= qrSide + pad;
    }
    double ty = y + pad;
    printLines(x + pad, ty, textWidth, { QCoreApplication::translate("Booklet", "Medical") }, 8, true, 1);
    ty += 0.5 * TwipsPerMm;
    // The medical lines get the remaining height divided by 7 × 20 × 1.2 = 168 twips per line.
    printLines(x + pad, ty, textWidth,
               card.medical.isEmpty() ? QStringList { QCoreApplication::translate("Booklet", "Nothing recorded") } : card.medical, 7, false,
               int((y + h - pad - ty) / (7 * 20 * 1.2)));
}

} // namespace

// Reads the cards, sets an 8-point page for the grid, then writes each sheet as two pages: the
// fronts, then the mirrored backs.
bool PrintIceCards()
{
    if (!PreviewPrinterReady())
        return false;
    DbConnection conn(Ostrel::DataPath, DbConnection::ReadOnly);
    QString error;
    QList<IceCard> cards;
    if (conn.isOpen())
        cards = iceCards(conn.db(), currentProfile(), &error);
    else
        error = conn.errorText();
    // An empty list without an error is information (nothing entered yet); an error is shown as
    // critical, with its text.
    if (!error.isEmpty() || cards.isEmpty()) {
        tell(error.isEmpty() ? QCoreApplication::translate("Booklet", "There is nothing to put on a card yet: fill in Emergency (whom to call) "
                                              "and Family (the medical lines).")
                             : QCoreApplication::translate("Booklet", "The records could not be read, so the cards cannot be printed.\n\n%1")
                                   .arg(error),
             error.isEmpty() ? PromptIcon::Information : PromptIcon::Critical);
        return false;
    }

    // BookLayout is changed below (font, top margin) and put back whole before the document ends.
    const BookLayoutState savedLayout = BookLayout;
    BookLayout.BookFontName = QStringLiteral("Arial");
    double fontSize = 8;
    int scaleMode = 1;
    int orientation = 1;
    PreviewBegin();
    ReportSetup(fontSize, scaleMode, orientation);
    const QString booklet = savedBookOptions().pageSize;
    // Letter is used when the booklet page size is Letter, or when it is neither Letter nor A4 and
    // the locale measures in US units.
    const bool letter = booklet == SizeLetter
        || (booklet != SizeA4 && QLocale().measurementSystem() == QLocale::ImperialUSSystem);
    SetBookPageGeometry(letter ? SizeLetter : SizeA4);
    const CardGrid grid = cardGrid(letter);
    const double w = CardWidthMm * TwipsPerMm;
    const double h = CardHeightMm * TwipsPerMm;
    // The grid is centred: left is half of the width the two cards leave free. On a page 210 mm
    // wide, that is (210 − 171.2) / 2 = 19.4 mm.
    const double left = (BookLayout.PageWidth - grid.columns * w) / 2;
    const double top = (BookLayout.PageHeight - grid.rows * h) / 2;
    BookLayout.TopMargin = int(top / 2);

    // The QR codes go beside the print script, in the program's private folder, and leave with it.
    const QString folder = QFileInfo(printScriptPath()).absolutePath();
    // Cards whose first contact gives the same vCard share one PNG file. A failed encode or save
    // is stored as an empty name, so those backs print without a code and the file is not tried
    // again.
    QHash<QString, QString> qrFiles; // vCard -> file
    const auto qrFor = [&](const IceCard& card) -> QString {
        if (card.contacts.isEmpty() || folder.isEmpty())
            return {};
        const QString vcard = iceContactVCard(card.contacts.first());
        if (!qrFiles.contains(vcard)) {
            // Files are numbered ice-qr-1.png, ice-qr-2.png and so on, from the count of vCards
            // met so far, failed ones included.
            const QString file = QDir(folder).filePath(QStringLiteral("ice-qr-%1.png").arg(qrFiles.size() + 1));
            const QImage image = qrImage(vcard);
            qrFiles.insert(vcard, !image.isNull() && image.save(file, "PNG") ? file : QString());
        }
        return qrFiles.value(vcard);
    };

    const int perSheet = grid.columns * grid.rows;
    // Each pass makes one sheet, perSheet cards wide; every sheet after the first starts on a new
    // page.
    for (int first = 0; first < cards.size(); first += perSheet) {
        if (first > 0)
            PreviewNewPage();
        for (int side = 0; side < 2; ++side) {
            if (side == 1)
                PreviewNewPage();
            for (int i = first; i < std::min<int>(first + perSheet, int(cards.size())); ++i) {
                const int slot = i - first;
                const int row = slot / grid.columns;
                // The backs are mirrored left to right, so that each meets its front on paper turned on its long edge.
                const int column = side == 0 ? slot % grid.columns : grid.columns - 1 - slot % grid.columns;
                const double x = left + column * w;
                const double y = top + row * h;
                cutMarks(x, y, w, h);
                if (side == 0)
                    cardFront(cards[i], x, y, w, h);
                else
                    cardBack(cards[i], qrFor(cards[i]), x, y, w, h);
            }
            // The footer is written at 8 points on every page, fronts and backs alike.
            PreviewFontSize(8);
            PageFooter();
        }
    }
    BookLayout = savedLayout;
    endReportPointer();
    PreviewEndDoc();
    return true;
}

bool isIceCardsCommand(const QStringList& arguments)
{
    // mid(1) skips the program name, and the option may stand anywhere among the arguments.
    return arguments.mid(1).contains(QStringLiteral("--ice-cards"));
}

int runIceCardsCommand(const QStringList& arguments)
{
    // Shares the PDF command plumbing; PrintIceCards' result decides whether anything was written.
    return runPdfCommand(arguments, QStringLiteral("--ice-cards"), QStringLiteral("the wallet ICE cards"),
                         [] { return PrintIceCards(); });
}

} // namespace Print
