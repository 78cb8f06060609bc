// SPDX-License-Identifier: GPL-3.0-or-later
#include "Booklet.h"

#include "AttachmentsAppendix.h"
#include "ValidAsOf.h"

#include "BookletOptions.h"
#include "BookletSections.h"
#include "Database.h"
#include "DbHelpers.h"
#include "Files.h"
#include "Globals.h"
#include "Player.h"
#include "PrintDevice.h"
#include "PrintProfiles.h"
#include "PrintScriptFolder.h"
#include "ProgramFolder.h"
#include "Progress.h"
#include "Prompt.h"
#include "Recorder.h"
#include "ReportKit.h"
#include "Settings.h"
#include "Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>

namespace Print {

namespace {

    const QString L = QStringLiteral("L");

    QString copyrightLine()
    {
        return QCoreApplication::translate("Booklet", "Ostrel 2006 - household records organiser. All rights reserved.");
    }
    QString productLine()
    {
        return QCoreApplication::translate("Booklet",
                                           "Keep this booklet in a safe place, and bring it up to date now and then.");
    }

    // A margin in twips: between 0 and a third of the page's `extent` (twips), whatever was typed.
    int marginTwips(double cm, double extent)
    {
        // Non-finite or negative input counts as no margin. At 567 twips to the centimetre, 2.5 cm
        // gives 1417.5, which rounds to 1418. On Letter paper the height is 15840 twips, so the
        // cap is 5280 and a top margin of 10 cm (5670) is cut to 5280.
        if (!std::isfinite(cm) || cm < 0)
            cm = 0;
        return int(std::nearbyint(std::min(cm * 567, extent / 3)));
    }

    // Throws away the script being recorded: nothing half made reaches the preview.
    void discardScript()
    {
        // The recording is cancelled only while a script file is open. The printer's pen goes back
        // to 0,0 in every case, so the next document does not start where the abandoned one
        // stopped.
        PreviewRecorder& r = previewRecorder();
        if (r.file)
            cancelRecording();
        Printer().currentX = 0;
        Printer().currentY = 0;
    }

    // The records database for the length of a booklet.
    struct SharedDatabase {
        // Opened read-only on the data path. PrintBook checks isOpen right after construction and
        // gives up if it is false.
        DbConnection conn;
        SharedDatabase()
            : conn(Ostrel::DataPath, DbConnection::ReadOnly)
        {
            // Only an open connection is shared. The destructor clears the shared pointer, so no
            // section can reach the database after the connection closes.
            if (conn.isOpen())
                BookletDatabase::setShared(&conn.db());
        }
        ~SharedDatabase() { BookletDatabase::setShared(nullptr); }
    };

    void runSection(const QString& name)
    {
        // Each name is matched exactly against the captions in BookSectionNames. A name that
        // matches none of them prints nothing.
        if (name == QLatin1String("Emergency"))
            PrintEmergency();
        else if (name == QLatin1String("Family"))
            PrintFamily();
        else if (name == QLatin1String("Bank Cards"))
            PrintBankCards();
        else if (name == QLatin1String("Other"))
            PrintOther();
        else if (name == QLatin1String("Auto"))
            PrintAuto();
        else if (name == QLatin1String("Insurance"))
            PrintInsurance();
        else if (name == QLatin1String("Restaurant"))
            PrintRestaurants();
        else if (name == QLatin1String("Warranties"))
            PrintWarranties();
        else if (name == QLatin1String("Addresses"))
            PrintAddresses();
        else if (name == QLatin1String("Services"))
            PrintServicesSection();
        else if (name == QLatin1String("Dates by Month"))
            PrintDatesSection();
    }

    // A booklet that draws nothing (no cover, no records) is one empty page; the player starts no print job
    // for it, so the page is written here.
    bool writeEmptyPdf(const QString& target, const QPageLayout& page, QString* error)
    {
        // The page is written to "<target>.part" and then renamed over the target, so the target
        // is never left half written.
        const QString temp = target + QStringLiteral(".part");
        {
            // The writer lives in this block, so the PDF is finished and closed before the rename.
            QPdfWriter writer(temp);
            writer.setPageLayout(page);
            QPainter painter;
            // If the painter cannot start, the partial file is removed and the error names the
            // target, not the temporary file.
            if (!painter.begin(&writer)) {
                QFile::remove(temp);
                if (error)
                    *error = QCoreApplication::translate("Booklet", "The file \"%1\" could not be written.").arg(target);
                return false;
            }
            // Ending the painter without drawing anything leaves exactly one blank page in the
            // given layout.
            painter.end();
        }
        QString why;
        // A failed rename also removes the temporary file. The reason from renameOver is added to
        // the message, and trimmed when it is empty.
        if (!renameOver(temp, target, &why)) {
            QFile::remove(temp);
            if (error)
                *error = QCoreApplication::translate("Booklet", "The file \"%1\" could not be written. %2").arg(target, why).trimmed();
            return false;
        }
        return true;
    }

} // namespace

void SetBookPageGeometry(const QString& pageSize)
{
    // Sizes are in twips, at 1440 to the inch. For A4, 8.27 × 1440 = 11908.8, which rounds to
    // 11909, and 11.69 × 1440 = 16833.6, which rounds to 16834.
    double w = 0, h = 0;
    int lines = 0;
    if (pageSize == SizeLetter) {
        w = 8.5 * 1440;
        h = 11 * 1440;
        lines = 48;
    } else if (pageSize == SizeA4) {
        w = 8.27 * 1440;
        h = 11.69 * 1440;
        lines = 52;
    } else if (pageSize == SizeSmall) {
        w = 6 * 1440;
        h = 8.5 * 1440;
        lines = 30;
    } else {
        // An unknown size text returns before the printer or BookLayout is touched, so the
        // previous geometry stays in force.
        return;
    }
    // The drawing area is the whole paper of the booklet's size (not the printer's printable part of it), so
    // that the page number and the page breaks sit where the page geometry puts them.
    Printer().setFullPaper(QSizeF(w / 1440, h / 1440));
    BookLayout.PageWidth = int(std::nearbyint(w));
    BookLayout.PageHeight = int(std::nearbyint(h));
    BookLayout.LinesPerPage = lines;
}

void PrintCoverPage()
{
    const BookLayoutState& b = BookLayout;
    // The picture is tried only when the path is not blank and names a regular file.
    if (!PicturePath.trimmed().isEmpty() && QFileInfo(PicturePath).isFile()) {
        // The picture is decoded once here: a file that is no readable picture, or whose data is damaged
        // behind a sound header, is left out and the cover printed without it.
        QImageReader reader(PicturePath);
        // The orientation stored in the file is applied before measuring, so a rotated photo is
        // sized the way it shows.
        reader.setAutoTransform(true);
        // A failed decode gives a null image, and its size fails the checks below.
        const QSize size = reader.read().size();
        if (size.isValid() && size.width() > 0 && size.height() > 0) {
            const double w = size.width();
            const double h = size.height();
            PictureArgs args;
            // A wide or square picture spans the page width and keeps its proportions. A 1600×1200
            // picture on Letter (12240 wide) is 9180 high.
            if (w >= h) {
                args.width = float(b.PageWidth);
                args.height = float(b.PageWidth * h / w);
            } else {
                // Taller than wide: fitted, proportions kept, into the text area between the top margin
                // and the product lines at the foot of the cover.
                const double boxW = std::max(1, b.PageWidth - 2 * b.LeftMargin);
                // The height of the box uses the same figure that places the product lines below
                // (page width less margin less 400), with another 200 above them. On Letter with 2
                // cm margins, boxW is 9972 and boxH is 9372. A 1000×2000 picture then scales by
                // 4.686 to 4686×9372.
                const double boxH = std::max(1, b.PageWidth - b.LeftMargin - 400 - 200 - b.TopMargin);
                const double scale = std::min(boxW / w, boxH / h);
                args.width = float(w * scale);
                args.height = float(h * scale);
            }
            PreviewPaintPicture(QFileInfo(PicturePath).absoluteFilePath(), b.LeftMargin, b.TopMargin, args);
        }
    }
    // The title is printed at 20 points, 1000 twips from the top. The font then returns to the
    // booklet size for the date line.
    PreviewFontSize(20);
    PreviewCurrentY(1000);
    PreviewAlignPrint(b.LeftMargin, L, QCoreApplication::translate("Booklet", "Ostrel Booklet"), true);
    PreviewFontSize(b.BookFontSize);
    // The "valid as of" line appears only when ValidAsOf found a valid newest time, and it sits
    // 100 twips below the title.
    if (const QDateTime newest = ValidAsOf::newest(); newest.isValid()) {
        PreviewCurrentY(PreviewGetCurrentY() + 100);
        PreviewAlignPrint(b.LeftMargin, L, ValidAsOf::text(newest), true);
    }
    PreviewCurrentY(b.PageWidth - b.LeftMargin - 400);
    // Both lines wrap inside the text area (on the small page they are wider than it).
    const int textWidth = std::max(1, b.PageWidth - 2 * b.LeftMargin);
    for (const QString& line : WrapToWidth(copyrightLine(), textWidth))
        PreviewAlignPrint(b.LeftMargin, L, line, true);
    PreviewForeColor(16711680);
    PreviewCurrentY(PreviewGetCurrentY() + 20);
    for (const QString& line : WrapToWidth(productLine(), textWidth))
        PreviewAlignPrint(b.LeftMargin, L, line, true);
    // The colour goes back to 0 so that later pages do not inherit the cover's colour.
    PreviewForeColor(0);
}

void PrintIndexPage()
{
    BookLayoutState& b = BookLayout;
    const int x0 = b.LeftMargin;
    // This is the right edge of the page numbers. On Letter with a 1134-twip margin, 0.96 × 12240
    // − 1134 = 10616.4, which rounds to 10616.
    const int xp = int(std::nearbyint(0.96 * b.PageWidth - b.LeftMargin));
    PreviewNewPage();
    PageTitleHeading(QCoreApplication::translate("Booklet", "Index"));
    PreviewCurrentY(PreviewGetCurrentY() + 50);
    b.HeadingBottom = int(std::nearbyint(PreviewGetCurrentY()));
    PreviewFontSize(b.BookFontSize);
    b.ColumnTop = int(std::nearbyint(PreviewGetCurrentY()));
    PreviewAlignPrint(x0 + 200, L, QCoreApplication::translate("Booklet", "Topic"), false);
    PreviewAlignPrint(xp, QStringLiteral("R"), QCoreApplication::translate("Booklet", "Page"), true);
    // With no entries, the index page holds only its title and the Topic/Page header row.
    if (BookIndex.count == 0)
        return;
    const QString dots(55, QLatin1Char('.'));
    // Each pass reads the topic and page by index with QList::value, which yields empty text
    // rather than failing for an index outside the lists.
    for (int i = 0; i <= BookIndex.count; ++i) {
        // The entries go on over further pages, without a heading, before they reach the foot of the page.
        if (PastFoot(PreviewTextHeight(QStringLiteral("A")))) {
            PreviewNewPage();
            PreviewCurrentY(b.TopMargin);
        }
        // The topic is cut to fit between x0+200 and a point 1000 twips before the page column.
        const QString topic = FitText(BookIndex.topics.value(i), xp - 1000 - (x0 + 200));
        PreviewAlignPrint(x0 + 200, L, topic, false);
        const double topicEnd = x0 + 200 + PreviewTextWidth(topic);
        const QString page = BookIndex.pages.value(i);
        // The dot leader is drawn only when jetVal gives a non-zero value for the page text.
        // Otherwise the page text stands alone.
        if (jetVal(page) != 0) {
            PreviewFontBold(false);
            // As many of the 55 dots as fit between the topic and the page number.
            QString leader = dots;
            // The leader is right-aligned at xp−900. Dots come off its end until its left edge is
            // at least 100 twips past the end of the topic, or no dots are left.
            while (!leader.isEmpty() && xp - 900 - PreviewTextWidth(leader) < topicEnd + 100)
                leader.chop(1);
            PreviewAlignPrint(xp - 900, QStringLiteral("R"), leader, false);
            // The leader is printed in normal weight, then bold is switched back on for the page
            // number and the topics that follow.
            PreviewFontBold(true);
        }
        PreviewAlignPrint(xp, QStringLiteral("R"), page, true);
    }
}

bool PrintBook(const BookOptions& options)
{
    // If no printer is ready, nothing is changed and no script is started.
    if (!PreviewPrinterReady())
        return false;
    // Queued events are handled before the long recording. This step is skipped when no
    // application object exists.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();

    BookLayoutState& b = BookLayout;
    b.BookSize = options.pageSize;
    b.BookFontSize = options.fontSize;
    b.BookFontName = options.fontName;
    b.WithSettings = options.withSettings;
    BookIndex.clear();
    // Without settings, the top margin is fixed at 2 cm. The left margin always comes from the
    // options.
    const double top = options.withSettings ? options.topMargin : 2.0;

    // The booklet has its own paper; the printer's page setup comes back when the booklet is done.
    struct KeepPageSetup {
        // The page setup is saved when this object is built and restored in its destructor. This
        // happens on every return, including the database-error path.
        PrintDevice::PageSetup saved = Printer().pageSetup();
        ~KeepPageSetup() { Printer().restorePageSetup(saved); }
    } keepPageSetup;

    // Each page's footer and the cover say how recent what they show is.
    ValidAsOf::begin(Ostrel::DataPath);
    struct EndValidAsOf {
        ~EndValidAsOf() { ValidAsOf::end(); }
    } endValidAsOf;

    // Locals are destroyed in reverse order. The shared database is therefore released before
    // ValidAsOf ends and before the page setup is restored.
    SharedDatabase database;
    if (!database.conn.isOpen()) {
        ReportDbError(DbError::make(3024,
                                    QCoreApplication::translate("Booklet", "The records database \"%1\" cannot be opened. %2")
                                        .arg(QDir::toNativeSeparators(Ostrel::DataPath), database.conn.errorText())
                                        .trimmed()),
                      QStringLiteral("PrintBook"));
        return false;
    }

    // Only BookletDbError is caught here. Any other exception leaves PrintBook with the recording
    // still open.
    try {
        double fontSize = b.BookFontSize;
        int scaleMode = 1;
        int orientation = 1;
        PreviewBegin();
        // Whatever ReportSetup leaves in fontSize becomes the booklet's font size.
        ReportSetup(fontSize, scaleMode, orientation);
        b.BookFontSize = fontSize;
        // The booklet geometry is set after ReportSetup, so the booklet's paper size wins over the
        // report setup.
        SetBookPageGeometry(b.BookSize);
        // Margins of a third of the page at most (a typed or stored margin can be anything).
        const double pageWidth = b.PageWidth > 0 ? b.PageWidth : PreviewScaleWidth();
        const double pageHeight = b.PageHeight > 0 ? b.PageHeight : PreviewScaleHeight();
        b.LeftMargin = marginTwips(options.leftMargin, pageWidth);
        b.TopMargin = marginTwips(top, pageHeight);
        // The heading band and heading text colours come from settings, defaulting to 15 and 0.
        // Without settings they are fixed at those same values.
        if (b.WithSettings) {
            b.HeadingColour = readIntSetting(QStringLiteral("AddressHeadingColor"), 15);
            b.HeadingFontColour = readIntSetting(QStringLiteral("AddressHeadingFontColor"), 0);
        } else {
            b.HeadingColour = 15;
            b.HeadingFontColour = 0;
        }
        // Recording can stop between sections, before the preview: the script is then discarded.
        Progress progress(QCoreApplication::translate("Booklet", "Ostrel Booklet"), true);
        // There are 11 progress steps, one for each section slot. The optional pages that follow
        // all report the final value.
        progress.setStep(QCoreApplication::translate("Booklet", "Recording the booklet's sections"), 11);
        if (options.coverPage)
            PrintCoverPage();
        PreviewFontSize(b.BookFontSize);
        // Slots are visited in SectionOrder's order, and empty or unticked slots are skipped. The
        // loop stops at the first setValue that returns false, meaning the user cancelled.
        for (int slot = 1; slot <= 11 && progress.setValue(slot - 1); ++slot) {
            const QString name = SectionOrder.value(slot);
            if (!name.isEmpty() && options.ticked(name))
                runSection(name);
        }
        // Each optional page checks progress again, so a cancel stops it from being recorded.
        if (options.attachments && progress.setValue(11))
            PrintAttachmentsAppendix(options.attachmentPictures);
        if (options.calendar && progress.setValue(11))
            PrintCalendarPage();
        if (options.index && progress.setValue(11))
            PrintIndexPage();
        // This last check catches a cancel during the final pages. The script is thrown away and
        // nothing is shown.
        if (!progress.setValue(11)) {
            discardScript();
            endReportPointer();
            return false;
        }
    } catch (const BookletDbError& e) {
        discardScript();
        endReportPointer();
        // The database error number is passed on, and its description is wrapped in the booklet's
        // own message under the failing procedure's name.
        ReportDbError(DbError::make(e.number, QCoreApplication::translate("Booklet", "The booklet could not be made: %1").arg(e.description)),
                      e.procedure);
        return false;
    }
    // The report pointer is ended on the success path as well as on the failure paths above.
    endReportPointer();
    // What changed since this booklet is counted from now.
    writeSetting(QStringLiteral("LastBookletPrinted"),
                 QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    PreviewEndDoc();
    return true;
}

bool printBookletToPdf(const BookOptions& options, const QString& pdfPath, QString* error)
{
    return printDocumentToPdf([&] { return PrintBook(options); }, pdfPath, error);
}

bool printDocumentToPdf(const std::function<bool()>& make, const QString& pdfPath, QString* error)
{
    // The path is made absolute. The folder must already exist, because this function creates no
    // folders.
    const QString target = QFileInfo(pdfPath).absoluteFilePath();
    const QFileInfo folder(QFileInfo(target).absolutePath());
    if (!folder.isDir()) {
        if (error)
            *error
                = QCoreApplication::translate("Booklet", "The folder \"%1\" does not exist.").arg(QDir::toNativeSeparators(folder.filePath()));
        return false;
    }
    PreviewRecorder& rec = previewRecorder();
    PrintDevice& prn = Printer();
    // The show handler and PDF output are saved here and put back right after make(), whether or
    // not it succeeded.
    const auto savedHandler = rec.showHandler;
    const QString savedTarget = prn.pdfOutput();
    bool played = false;
    PlayResult result;
    QPageLayout bookletPage;
    // Instead of opening the preview, the recorded script is played to the printer with PDF output
    // set to the target. The page layout is kept for the empty-document case.
    rec.showHandler = [&](const QString& script, const QStringList& variables, const QString&) {
        prn.setPdfOutput(target);
        bookletPage = prn.pageSetup().layout;
        PreviewPlayer& pl = previewPlayer();
        pl.PlayVariables = variables;
        PreviewReset();
        QString why;
        if (!PreviewOpenScript(script, &why)) {
            result.ok = false;
            result.message = why;
        } else {
            pl.FromPage = 1;
            pl.ToPage = 0;
            result = playScript(TargetPrinter);
            closePlayerScript();
        }
        // played records that the handler ran. The script file is removed whether or not it could
        // be opened or played.
        played = true;
        removePrintScript(script);
    };
    const bool made = make();
    rec.showHandler = savedHandler;
    prn.setPdfOutput(savedTarget);
    // If make() reported nothing made, or the handler never ran, the result is the generic "could
    // not be made" error.
    if (!made || !played) {
        if (error)
            *error = QCoreApplication::translate("Booklet", "The document could not be made.");
        return false;
    }
    if (result.cancelled) {
        if (error)
            *error = QCoreApplication::translate("Booklet", "The print was cancelled.");
        return false;
    }
    if (!result.ok) {
        if (error)
            *error = result.message.isEmpty() ? QCoreApplication::translate("Booklet", "The file \"%1\" could not be written.").arg(target)
                                              : result.message;
        return false;
    }
    // A script that printed no pages leaves no PDF behind it. One blank page in the booklet's
    // layout is written instead.
    if (result.pagesPrinted == 0)
        return writeEmptyPdf(target, bookletPage, error);
    return true;
}

bool isBookCommand(const QStringList& arguments)
{
    // "--book" is looked for anywhere after the program name in arguments[0].
    return arguments.mid(1).contains(QStringLiteral("--book"));
}

int runBookCommand(const QStringList& arguments)
{
    return runPdfCommand(arguments, QStringLiteral("--book"), QStringLiteral("the booklet"),
                         [] { return PrintBook(savedBookOptions(true)); });
}

int runPdfCommand(const QStringList& arguments, const QString& option, const QString& what,
                  const std::function<bool()>& make)
{
    const QString usage = QStringLiteral("usage: ostrel [--home DIR] %1 OUT.pdf [--profile NAME]\n").arg(option);
    QString pdf;
    QString profileName;
    // Arguments are taken in turn. A --home that takeHomeOption claims but rejects ends the run
    // with exit code 2 and the usage text.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        QString home;
        QString why;
        if (takeHomeOption(arguments, i, &home, &why)) {
            if (!why.isEmpty()) {
                std::fprintf(stderr, "ostrel: %s\n%s", qPrintable(why), qPrintable(usage));
                return 2;
            }
        } else if (a == option || a == QLatin1String("--profile")) {
            // A missing value, or one that starts with "--", is refused with exit code 2. For
            // example, "--book --profile x" is rejected.
            if (i + 1 >= arguments.size() || arguments[i + 1].startsWith(QLatin1String("--"))) {
                std::fprintf(stderr, "ostrel: %s needs a value\n%s", qPrintable(a), qPrintable(usage));
                return 2;
            }
            (a == option ? pdf : profileName) = arguments[++i];
        } else {
            std::fprintf(stderr, "ostrel: unknown argument \"%s\"\n%s", qPrintable(a), qPrintable(usage));
            return 2;
        }
    }
    const QString target = QFileInfo(pdf).absoluteFilePath();
    // An earlier run killed while writing this file left its unfinished copy beside it, under our own name.
    {
        const QFileInfo info(target);
        // Two kinds of leftover file are removed for a target "book.pdf". One is a hidden
        // ".book.pdf.<8 hex digits>.part" copy. The other is the "book.pdf.part" that
        // writeEmptyPdf uses.
        const QRegularExpression part(QStringLiteral("^\\.%1\\.[0-9a-f]{8}\\.part$")
                                          .arg(QRegularExpression::escape(info.fileName())));
        for (const QString& name : info.dir().entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (part.match(name).hasMatch() || name == info.fileName() + QStringLiteral(".part"))
                QFile::remove(info.dir().filePath(name));
    }
    // The program folder, globals and database paths are set up in this order before the databases
    // are checked. A failed check gives exit code 1.
    resolveProgramFolder(arguments);
    InitialiseGlobals();
    ResetDatabasePaths();
    if (!CheckDatabases()) {
        std::fprintf(stderr, "ostrel: the records database could not be checked\n");
        return 1;
    }
    if (!profileName.isEmpty()) {
        const std::optional<PrintProfile> profile = findProfile(profileName);
        // An unknown profile name is reported with the list of existing names, and the exit code
        // is 2.
        if (!profile) {
            QStringList names;
            for (const PrintProfile& p : allProfiles())
                names << p.name;
            std::fprintf(stderr, "ostrel: there is no print profile \"%s\" (there are: %s)\n",
                         qPrintable(profileName), qPrintable(names.join(QStringLiteral(", "))));
            return 2;
        }
        setCurrentProfile(*profile);
    }
    QString error;
    // The print-script folder is removed after the attempt, whether or not the PDF was made.
    const bool ok = printDocumentToPdf(make, target, &error);
    removePrintScriptFolder();
    if (!ok) {
        std::fprintf(stderr, "ostrel: %s\n", qPrintable(error));
        return 1;
    }
    // Exit codes are 0 for a written PDF, 1 for a failure while checking or printing, and 2 for
    // bad arguments.
    std::printf("Printed %s to %s\n", qPrintable(what), qPrintable(target));
    return 0;
}

} // namespace Print
