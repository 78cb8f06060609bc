// SPDX-License-Identifier: GPL-3.0-or-later
#include "BookletOptions.h"

#include "Database.h"
#include "Settings.h"

#include <QFileInfo>
#include <QHash>

namespace Print {

const QList<BookletBox>& bookletBoxes()
{
    // Position in this list equals each box's index, so code here uses an index both as the box
    // number and as a position. The caption of each box is also the section name that SectionOrder
    // and sectionOfScreen use.
    static const QList<BookletBox> boxes {
        { 0, QStringLiteral(QT_TRANSLATE_NOOP("Booklet", "Cover Page")), QString(), QString() },
        { 1, QStringLiteral(QT_TRANSLATE_NOOP("Booklet", "Dates by Month")), QStringLiteral("DatesByMonthNum"), QStringLiteral("10") },
        { 2, QStringLiteral(QT_TRANSLATE_NOOP("Booklet", "Addresses")), QStringLiteral("AddressesNum"), QStringLiteral("11") },
        { 3, QStringLiteral(QT_TRANSLATE_NOOP("Booklet", "Bank Cards")), QStringLiteral("BankcardNum"), QStringLiteral("4") },
        { 4, QStringLiteral(QT_TRANSLATE_NOOP("Booklet", "Insurance")), QStringLiteral("InsuranceNum"), QStringLiteral("7") },
        { 5, QStringLiteral(QT_TRANSLATE_NOOP("Booklet", "Services")), QStringLiteral("ServicesNum"), QStringLiteral("3") },
        { 6, QStringLiteral(QT_TRANSLATE_NOOP("Booklet", "Family")), QStringLiteral("FamilyNum"), QStringLiteral("2") },
        { 7, QStringLiteral(QT_TRANSLATE_NOOP("Booklet", "Auto")), QStringLiteral("AutoNum"), QStringLiteral("6") },
        { 8, QStringLiteral(QT_TRANSLATE_NOOP("Booklet", "Warranties")), QStringLiteral("WarrantyNum"), QStringLiteral("9") },
        { 9, QStringLiteral(QT_TRANSLATE_NOOP("Booklet", "Restaurant")), QStringLiteral("RestaurantNum"), QStringLiteral("8") },
        { 10, QStringLiteral(QT_TRANSLATE_NOOP("Booklet", "Other")), QStringLiteral("OtherNum"), QStringLiteral("5") },
        { 11, QStringLiteral(QT_TRANSLATE_NOOP("Booklet", "Calendar")), QString(), QString() },
        { 12, QStringLiteral(QT_TRANSLATE_NOOP("Booklet", "Emergency")), QStringLiteral("EmergencyNum"), QStringLiteral("1") },
        { 13, QStringLiteral(QT_TRANSLATE_NOOP("Booklet", "Index")), QString(), QString() },
    };
    return boxes;
}

QString tickKey(int index)
{
    // For example, box 3 (Bank Cards) is remembered under "BookPrintOption3".
    return QStringLiteral("BookPrintOption%1").arg(index);
}

double textValue(const QString& text)
{
    return jetVal(text);
}

void applyBookSizePreset(const QString& pageSize, BookletFields& f)
{
    // Each preset overwrites only the fields it names; the others keep their saved text. An
    // unrecognised page size changes nothing here except the font clamp below.
    if (pageSize == SizeLetter) {
        f.topMargin = QStringLiteral("2");
        f.lines = QStringLiteral("48");
    } else if (pageSize == SizeA4) {
        f.leftMargin = QStringLiteral("2");
        f.topMargin = QStringLiteral("2");
        f.lines = QStringLiteral("50");
    } else if (pageSize == SizeSmall) {
        f.leftMargin = QStringLiteral("2");
        f.topMargin = QStringLiteral("2");
        f.lines = QStringLiteral("36");
        f.fontSize = QStringLiteral("8");
    }
    // This runs after the presets, whatever the page size, so a saved "12" becomes "10" even for a
    // size with no preset.
    if (textValue(f.fontSize) > 10)
        f.fontSize = QStringLiteral("10");
}

QString savedFontSize(const QString& text)
{
    const double v = textValue(text);
    // For example, "14" becomes "10", an empty or unreadable text (value 0) becomes "8", and " 9 "
    // is saved as "9".
    if (v > 10)
        return QStringLiteral("10");
    if (v == 0)
        return QStringLiteral("8");
    return text.trimmed();
}

QString savedLines(const QString& text)
{
    const double v = textValue(text);
    // For example, "60" and "0" both become "50", while "36" is kept.
    if (v > 50 || v == 0)
        return QStringLiteral("50");
    return text.trimmed();
}

QStringList buildSectionOrder(const QStringList& orderTexts)
{
    // Position 0 stays empty, so a section's slot number is its position in the list.
    QStringList order(12, QString());
    for (int slot = 1; slot <= 11; ++slot) {
        // Boxes 0 and 13 fall outside this scan and Calendar is skipped, so only the boxes that
        // have order keys take part. A later box overwrites an earlier one with the same number:
        // if both Family (6) and Auto (7) hold "2", slot 2 gets Auto.
        for (int j = 1; j <= 12; ++j) {
            if (j == CalendarBox || j >= orderTexts.size())
                continue;
            // A number outside 1 to 11, or an empty text, matches no slot, so that section gets no
            // place in the order.
            if (textValue(orderTexts[j]) == slot)
                order[slot] = bookletBoxes()[j].caption;
        }
    }
    return order;
}

BookOptions savedBookOptions(bool withSettings)
{
    BookOptions o;
    const int sizeIndex = readIntSetting(QStringLiteral("OstrelBookSize"));
    // An index outside the list of sizes falls back to Letter.
    o.pageSize = BookSizes.value(sizeIndex, SizeLetter);
    auto number = [](const char* key) { return QString::number(readNumberSetting(QString::fromLatin1(key))); };
    BookletFields f { number("AddressLeftMargin"), number("AddressTopMargin"), number("AddressLinesPerPage"),
                      number("AddressBookSize") };
    // The preset runs after the saved numbers are read, so for a known size its values replace the
    // saved ones.
    applyBookSizePreset(o.pageSize, f);
    o.fontName = readSetting(QStringLiteral("AddressBookFont")).trimmed();
    if (o.fontName.isEmpty())
        o.fontName = QStringLiteral("Arial");
    // The size is tidied after the preset, so a saved 0 ends up as 8.
    o.fontSize = textValue(savedFontSize(f.fontSize));
    o.leftMargin = textValue(f.leftMargin);
    o.topMargin = textValue(f.topMargin);
    o.withSettings = withSettings;

    // There are fourteen entries, one for each box index, so orders[box.index] is always in range.
    QStringList orders(14, QString());
    for (const BookletBox& box : bookletBoxes()) {
        // A box that has never been saved counts as ticked, so a new setup prints every section.
        const bool ticked = SettingTrue(readSetting(tickKey(box.index), QStringLiteral("1")), true);
        if (box.index == CoverBox)
            o.coverPage = ticked;
        else if (box.index == CalendarBox)
            o.calendar = ticked;
        else if (box.index == IndexBox)
            o.index = ticked;
        else if (ticked)
            o.sections << box.caption;
        // An unticked box's order list is blank.
        if (!box.orderKey.isEmpty() && ticked)
            orders[box.index] = readSetting(box.orderKey);
    }
    // This sets the shared SectionOrder as a side effect that the caller relies on.
    SectionOrder = buildSectionOrder(orders);
    PicturePath = readSetting(QStringLiteral("BookCoverPicture"));
    o.attachments = SettingTrue(readSetting(QString::fromLatin1(AttachmentsSettingKey), QStringLiteral("0")), false);
    // Pictures count only when attachments themselves are on.
    o.attachmentPictures = o.attachments
        && SettingTrue(readSetting(QString::fromLatin1(AttachmentPicturesSettingKey), QStringLiteral("0")), false);
    return o;
}

QString sectionOfScreen(const QString& selectionWord)
{
    // The keys are screen names and the values are captions from bookletBoxes, so the result
    // matches SectionOrder entries.
    static const QHash<QString, QString> sections = {
        { QStringLiteral("Emergency"), QStringLiteral("Emergency") },
        { QStringLiteral("Family"), QStringLiteral("Family") },
        { QStringLiteral("Bankcards"), QStringLiteral("Bank Cards") },
        { QStringLiteral("Other"), QStringLiteral("Other") },
        { QStringLiteral("Auto"), QStringLiteral("Auto") },
        { QStringLiteral("Insurance"), QStringLiteral("Insurance") },
        { QStringLiteral("Restaurants"), QStringLiteral("Restaurant") },
        { QStringLiteral("Warranty"), QStringLiteral("Warranties") },
        { QStringLiteral("Addresses"), QStringLiteral("Addresses") },
        { QStringLiteral("QuickReference"), QStringLiteral("Services") },
        { QStringLiteral("DatesByMonth"), QStringLiteral("Dates by Month") },
    };
    // An unknown screen name yields an empty string.
    return sections.value(selectionWord);
}

std::optional<BookOptions> screenBookOptions(const QString& selectionWord)
{
    const QString section = sectionOfScreen(selectionWord);
    if (section.isEmpty())
        return std::nullopt;
    // This must come before SectionOrder is replaced below, because savedBookOptions also writes
    // SectionOrder.
    BookOptions o = savedBookOptions();
    o.coverPage = false;
    o.calendar = false;
    o.index = false;
    o.attachments = false;
    o.sections = { section };
    // Only slot 1 is filled, so the booklet prints just this one section.
    SectionOrder = QStringList(12, QString());
    SectionOrder[1] = section;
    return o;
}

} // namespace Print
