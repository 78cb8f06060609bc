// SPDX-License-Identifier: GPL-3.0-or-later
// The whole booklet on "8.5'' X 11''": 10,000 addresses and 1,000 records in every other category, all
// sections, calendar and index. Measures PrintBook to the first preview page, and PrintBook to a finished
// PDF, against the floor of drawing the same text and lines with QPainter straight into a QPdfWriter.
//
// bench_booklet [--scale F] [--keep DIR] [--output DIR]   F scales the record counts (default 1); --keep leaves
// the program folder with its filled database in DIR (for looking at the booklet by hand); --output copies the
// print script and the booklet's PDF into DIR (for comparing what two builds print).

#include "Booklet.h"
#include "BookletOptions.h"
#include "Database.h"
#include "Globals.h"
#include "Player.h"
#include "PrintUnits.h"
#include "ProgramFolder.h"
#include "Recorder.h"
#include "Schema.h"
#include "Settings.h"

#include "PeakMemory.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

using namespace Print;

namespace {

// Twenty-six first names, and personName passes 26 as the count, so the list and that count must
// change together.
const char* const First[] = { "Anna", "Ben",   "Clara", "David",  "Emma",  "Frank",  "Grace", "Henry", "Iris",
                              "Jack", "Karen", "Liam",  "Maria",  "Noah",  "Olga",   "Paul",  "Quinn", "Rosa",
                              "Sam",  "Tara",  "Uma",   "Victor", "Wendy", "Xavier", "Yara",  "Zoe" };
// Twenty last names, matching the 20 that personName passes.
const char* const Last[]
    = { "Abbott", "Baker",  "Carter", "Dixon",  "Ellis", "Foster", "Graham", "Hughes", "Irwin",  "Jones",
        "Keller", "Lawson", "Mason",  "Newton", "Owens", "Parker", "Reid",   "Shaw",   "Turner", "Walsh" };
// Eight streets, matching the 8 that address passes.
const char* const Streets[] = { "High Street", "Mill Lane",     "Church Road", "Station Road",
                                "Park Avenue", "Victoria Road", "Green Lane",  "Manor Way" };

// QRandomGenerator::bounded(n) gives 0 to n-1, so n must not exceed the length of the list. Each
// call takes one draw from the shared generator.
QString pick(QRandomGenerator& r, const char* const* list, int n)
{
    return QString::fromLatin1(list[r.bounded(n)]);
}

// Takes two draws, the first name before the last, so each name moves the generator on by two.
QString personName(QRandomGenerator& r)
{
    return pick(r, First, 26) + QLatin1Char(' ') + pick(r, Last, 20);
}

// bounded(lo, hi) leaves out hi, so the three groups run 10–98, 100–998 and 1000–9998, giving text
// such as "(045) 312 4821".
QString phone(QRandomGenerator& r)
{
    return QStringLiteral("(0%1) %2 %3").arg(r.bounded(10, 99)).arg(r.bounded(100, 999)).arg(r.bounded(1000, 9999));
}

// Yields text such as "17 Mill Lane, Springfield 4821". It takes three draws from the generator.
QString address(QRandomGenerator& r)
{
    return QStringLiteral("%1 %2, Springfield %3")
        .arg(r.bounded(1, 200))
        .arg(pick(r, Streets, 8))
        .arg(r.bounded(1000, 9999));
}

// The year bound is toYear + 1 so that toYear itself can come up. Days stop at 28 so that every
// month gives a valid QDate. A result looks like "07/03/2021".
QString textDate(QRandomGenerator& r, int fromYear, int toYear)
{
    return QDate(r.bounded(fromYear, toYear + 1), r.bounded(1, 13), r.bounded(1, 29))
        .toString(QStringLiteral("dd/MM/yyyy"));
}

// Prepares one INSERT with one "?" per field, then runs it count times. Each time it binds the
// values of row(i) in field order, so row must return exactly fields.size() values. A failed row
// is reported on stderr and the loop goes on with the next one.
void insertRows(QSqlDatabase& db, const QString& table, const QStringList& fields, int count,
                const std::function<QVariantList(int)>& row)
{
    QSqlQuery q(db);
    QStringList marks;
    for (int i = 0; i < fields.size(); ++i)
        marks << QStringLiteral("?");
    // Table and field names go in square brackets; only the values are bound.
    q.prepare(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                  .arg(table, fields.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    for (int i = 0; i < count; ++i) {
        // row(i) is called once per record, in order, so the random draws happen in the same
        // sequence on every run.
        for (const QVariant& v : row(i))
            q.addBindValue(v);
        if (!q.exec())
            std::fprintf(stderr, "insert into %s failed\n", qPrintable(table));
    }
}

// Every table draws from the one generator with a fixed seed, so the same scale gives the same
// records on every run. Adding, removing or reordering a table or a field that draws changes every
// value after it.
void fillDatabase(int addresses, int others)
{
    DbConnection conn(Ostrel::DataPath);
    QSqlDatabase& db = conn.db();
    QRandomGenerator r(20061);
    // All inserts go into one transaction, committed at the end. Without it, each insert would be
    // its own commit.
    db.transaction();
    insertRows(db, QStringLiteral("Address"),
               { "NAME", "EMAIL", "HOMEPHONE", "WORKPHONE", "CELLPHONE", "FAX", "OTHER", "ADDRESS", "PRINT" },
               addresses, [&](int i) -> QVariantList {
                   const QString name = personName(r);
                   // Records 0, 3, 6 and so on get the note, so about a third of the addresses
                   // carry the longer text.
                   const QString notes = i % 3 == 0
                       ? QStringLiteral("Spare key with the neighbours; call before visiting. "
                                        "Birthday card every spring.")
                       : QString();
                   return { name,
                            name.toLower().replace(QLatin1Char(' '), QLatin1Char('.')) + QStringLiteral("@example.org"),
                            phone(r),
                            phone(r),
                            phone(r),
                            i % 4 == 0 ? phone(r) : QString(),
                            notes,
                            address(r),
                            1 };
               });
    insertRows(db, QStringLiteral("Restaurant"), { "NAME", "PHONE", "ADDRESS", "COMMENTS" }, others,
               [&](int i) -> QVariantList {
                   // Gives names such as "Anna's Kitchen 12". The index keeps the names distinct.
                   return { QStringLiteral("%1's Kitchen %2").arg(pick(r, First, 26)).arg(i), phone(r), address(r),
                            QStringLiteral("Booking advised at weekends; good vegetarian menu.") };
               });
    insertRows(
        db, QStringLiteral("Other"), { "NAME", "PHONE", "ADDRESS", "COMMENTS" }, others, [&](int i) -> QVariantList {
            return { QStringLiteral("Tradesman %1").arg(i), phone(r), address(r), QStringLiteral("Quick and tidy") };
        });
    insertRows(db, QStringLiteral("Insurance"),
               { "INSURANCETYPE", "INSURANCECOMPANY", "INSURANCEAGENT", "INSURANCEADDRESS", "POLICYNUMBER",
                 "POLICYDATES", "PHONE", "CUSTOMERSERVICE" },
               others, [&](int i) -> QVariantList {
                   // The type cycles through the five entries by index, with no draw from the
                   // generator.
                   static const char* const types[] = { "Home", "Car", "Life", "Travel", "Pet" };
                   return { QString::fromLatin1(types[i % 5]),
                            QStringLiteral("Safe Harbour Mutual"),
                            personName(r),
                            address(r),
                            QStringLiteral("POL-%1").arg(100000 + i),
                            QStringLiteral("01/01/2026 - 31/12/2026"),
                            phone(r),
                            phone(r) };
               });
    insertRows(db, QStringLiteral("Warranty"), { "NAME", "MODEL", "DATEPURCHASED", "WARRANTYEXPIRES", "TELEPHONE" },
               others, [&](int i) -> QVariantList {
                   // Models repeat every 50 records, from "Model X-0" to "Model X-49". Purchase
                   // dates span 2018–2024 and expiry dates 2022–2030.
                   return { QStringLiteral("Appliance %1").arg(i), QStringLiteral("Model X-%1").arg(i % 50),
                            textDate(r, 2018, 2024), textDate(r, 2022, 2030), phone(r) };
               });
    insertRows(db, QStringLiteral("Emergency"), { "SERVICE", "NAME", "SPECIALTY", "PHONE" }, others,
               [&](int i) -> QVariantList {
                   static const char* const services[]
                       = { "Doctor", "Dentist", "Plumber", "Electrician", "Vet", "Police" };
                   return { QString::fromLatin1(services[i % 6]), personName(r), QStringLiteral("General"), phone(r) };
               });
    insertRows(db, QStringLiteral("BankCards"), { "COMPANYNAME", "CARDNUMBER", "EXPIRYDATE", "CONTACT" }, others,
               [&](int i) -> QVariantList {
                   // The last group is 1000 + i % 9000, so the card numbers stay distinct for up
                   // to 9,000 records.
                   return { QStringLiteral("Bank %1").arg(i), QStringLiteral("4000 1234 5678 %1").arg(1000 + i % 9000),
                            textDate(r, 2026, 2030), phone(r) };
               });
    insertRows(
        db, QStringLiteral("Family"),
        { "NAME", "DOB", "SOCIALSECURITY", "BLOODTYPE", "DRIVERSLICENCE", "ALLERGIES", "MEDICATION", "IMMUNIZATIONS" },
        others, [&](int) -> QVariantList {
            // The index is not used; only the name and the birth date are drawn.
            return { personName(r),
                     textDate(r, 1950, 2020),
                     QStringLiteral("123-45-6789"),
                     QStringLiteral("O+"),
                     QStringLiteral("D1234567"),
                     QStringLiteral("Penicillin"),
                     QStringLiteral("None"),
                     QStringLiteral("Tetanus 2019, influenza every autumn") };
        });
    insertRows(db, QStringLiteral("Services"), { "SERVICE", "NAME", "PHONE" }, others, [&](int i) -> QVariantList {
        static const char* const services[] = { "Chimney Sweep", "Gardener", "Locksmith", "Plumber", "Taxi", "Vet" };
        return { QString::fromLatin1(services[i % 6]), personName(r), phone(r) };
    });
    insertRows(db, QStringLiteral("Dates"), { "DATE", "MONTH", "NAME", "OCCASION" }, others,
               [&](int i) -> QVariantList {
                   // The month is i % 12 + 1, so every month of the year gets dates. DATE is
                   // stored as ISO yyyy-MM-dd and MONTH as the C locale's English month name, for
                   // example "March".
                   const QDate d(r.bounded(1950, 2020), i % 12 + 1, r.bounded(1, 29));
                   return { d.toString(Qt::ISODate), QLocale::c().monthName(d.month()), personName(r),
                            QStringLiteral("Birthday") };
               });
    QStringList autoFields { "NAME",           "PHONE",         "MEMBERSHIPNUM",      "EXPIRATIONDATE",
                             "DRIVERSLICENCE", "AUTO1_YEAR",    "AUTO1_MAKE",         "AUTO1_MODEL",
                             "TYRES1_BRAND",   "REPAIR_DEALER", "OIL1_YEARMAKEMODEL", "REPAIRS1_TYPEOFREPAIR" };
    // Fills one field from each of several groups of Auto columns.
    insertRows(db, QStringLiteral("Auto"), autoFields, others, [&](int i) -> QVariantList {
        return { personName(r),
                 phone(r),
                 QStringLiteral("M%1").arg(i),
                 textDate(r, 2026, 2028),
                 QStringLiteral("D%1").arg(i),
                 QStringLiteral("2019"),
                 QStringLiteral("Ford"),
                 QStringLiteral("Focus"),
                 QStringLiteral("Michelin"),
                 QStringLiteral("Town Garage"),
                 QStringLiteral("2019 Ford Focus"),
                 QStringLiteral("Brakes") };
    });
    // Commits everything at once.
    db.commit();
}

// The floor: the same text and lines, read from the recorded script beforehand, drawn with QPainter into a
// QPdfWriter page by page.
struct Op {
    // Text, Line, Box and NewPage are the kinds that readOps creates.
    enum Kind { Text, Line, Box, NewPage, Font } kind;
    // 0 means x is the left edge of the text, 1 its centre, 2 its right edge.
    int align = 0;
    // These are in script units. For lines and boxes, drawFloor treats dx and dy as offsets from x
    // and y.
    double x = 0, y = 0, dx = 0, dy = 0;
    QString text;
    // The font and colour in force when the text was read.
    QFont font;
    QColor colour;
};

// Reads the script one trimmed line at a time. Font and colour are state that FONTSIZE, FONTBOLD,
// FONTNAME and FORECOLOR change, and each text op takes a copy of that state, so a change applies
// only to the texts after it. Lines of any other form are skipped.
std::vector<Op> readOps(const QString& script)
{
    std::vector<Op> ops;
    QFile f(script);
    f.open(QIODevice::ReadOnly);
    QFont font(QStringLiteral("Arial"), 10);
    QColor colour = Qt::black;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        auto num = [](QStringView v) { return readNumber(v); };
        if (line.startsWith(QLatin1String("LPRINT")) || line.startsWith(QLatin1String("CPRINT"))
            || line.startsWith(QLatin1String("RPRINT"))) {
            Op op { Op::Text };
            // The first letter, L, C or R, chooses left, centre or right alignment.
            op.align = line[0] == QLatin1Char('L') ? 0 : line[0] == QLatin1Char('C') ? 1 : 2;
            const qsizetype comma = line.indexOf(QLatin1Char(','));
            // x is read from character 7, just past the six-letter command and its space. y is
            // read just past the first comma.
            op.x = num(QStringView(line).mid(7));
            op.y = num(QStringView(line).mid(comma + 1));
            const qsizetype q1 = line.indexOf(QLatin1Char('"'));
            // The text runs from after the first double quote up to one character before the end,
            // so the line's last character is dropped.
            op.text = withoutQuotePlaceholder(line.mid(q1 + 1, line.size() - q1 - 2));
            op.font = font;
            op.colour = colour;
            ops.push_back(op);
        } else if (line.startsWith(QLatin1String("LINE"))) {
            // A LINE ending in "BF" becomes a filled box; any other LINE becomes a plain line.
            Op op { line.endsWith(QLatin1String("BF")) ? Op::Box : Op::Line };
            const qsizetype open1 = line.indexOf(QLatin1Char('('));
            const qsizetype comma1 = line.indexOf(QLatin1Char(','), open1);
            const qsizetype open2 = line.indexOf(QLatin1Char('('), comma1);
            const qsizetype comma2 = line.indexOf(QLatin1Char(','), open2);
            // The first bracketed pair gives x and y, the second gives dx and dy.
            op.x = num(QStringView(line).mid(open1 + 1));
            op.y = num(QStringView(line).mid(comma1 + 1));
            op.dx = num(QStringView(line).mid(open2 + 1));
            op.dy = num(QStringView(line).mid(comma2 + 1));
            // A box's colour is the palette index that starts two characters past the second
            // closing bracket. Plain lines are always black.
            op.colour = op.kind == Op::Box
                ? PaletteColour(int(num(QStringView(line).mid(line.indexOf(QLatin1Char(')'), comma2) + 2))))
                : QColor(Qt::black);
            ops.push_back(op);
        } else if (line == QLatin1String("NEWPAGE")) {
            ops.push_back(Op { Op::NewPage });
        } else if (line.startsWith(QLatin1String("FONTSIZE"))) {
            // The size is held to at least 1 point, so a zero or negative size cannot reach QFont.
            font.setPointSizeF(std::max(1.0, num(QStringView(line).mid(line.indexOf(QLatin1Char('=')) + 1))));
        } else if (line.startsWith(QLatin1String("FONTBOLD"))) {
            font.setBold(line.contains(QLatin1String("TRUE")));
        } else if (line.startsWith(QLatin1String("FONTNAME"))) {
            // The family is the text between the first pair of double quotes.
            font.setFamily(line.section(QLatin1Char('"'), 1, 1));
        } else if (line.startsWith(QLatin1String("FORECOLOR"))) {
            // Only later texts take this colour; boxes carry their own palette colour and lines
            // stay black.
            colour = rgbColour(qint64(num(QStringView(line).mid(line.indexOf(QLatin1Char('=')) + 1))));
        }
    }
    return ops;
}

// Times everything from creating the writer to p.end(), so the finished PDF file is part of the
// floor's time. Reading the script is not.
double drawFloor(const std::vector<Op>& ops, const QString& pdf)
{
    QElapsedTimer t;
    t.start();
    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter);
    // At 1200 dpi, s = 1200 / 1440 ≈ 0.833. That makes 1440 script units one inch: x = 1440
    // becomes 1200 device units.
    writer.setResolution(1200);
    QPainter p(&writer);
    const double s = writer.resolution() / 1440.0;
    QFont current;
    bool haveFont = false;
    for (const Op& op : ops) {
        switch (op.kind) {
        case Op::NewPage:
            writer.newPage();
            break;
        case Op::Text: {
            // The painter's font changes only when the op's font differs from the last one set.
            if (!haveFont || op.font != current) {
                p.setFont(op.font);
                current = op.font;
                haveFont = true;
            }
            // Metrics against the writer give widths in the same device units that the text is
            // drawn in.
            const QFontMetricsF fm(p.font(), &writer);
            double x = op.x * s;
            if (op.align != 0) {
                const double w = fm.horizontalAdvance(op.text);
                // Centred text moves left by half its width and right-aligned text by its whole
                // width. For example, a width of 600 puts centred text at x - 300.
                x -= op.align == 1 ? w / 2 : w;
            }
            p.setPen(op.colour);
            // The script's y is the top of the text, but drawText places the baseline, so the
            // ascent is added.
            p.drawText(QPointF(x, op.y * s + fm.ascent()), op.text);
            break;
        }
        case Op::Line:
            // A pen width of 0 is Qt's cosmetic pen, one device pixel wide whatever the scale.
            p.setPen(QPen(Qt::black, 0));
            p.drawLine(QPointF(op.x * s, op.y * s), QPointF((op.x + op.dx) * s, (op.y + op.dy) * s));
            break;
        case Op::Box:
            // A box is filled with no outline drawn.
            p.fillRect(QRectF(op.x * s, op.y * s, op.dx * s, op.dy * s), op.colour);
            break;
        default:
            break;
        }
    }
    // Ending the painter finishes the PDF on disk, and this is included in the time returned.
    p.end();
    return t.nsecsElapsed() / 1e9;
}

// On Linux ru_maxrss is in KiB. It is the high point of the whole process so far, filling
// included.
long peakMemoryKiB()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets QApplication run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("OSTREL_UNATTENDED", "1");
    QApplication app(argc, argv);
    double scale = 1;
    QString keep;
    QString output;
    bool recordOnlyRun = false; // --record-only: just the recording, for profiling
    const QStringList args = app.arguments();
    recordOnlyRun = args.contains(QStringLiteral("--record-only"));
    // Stops one before the end, so a flag given last with no value is ignored. ++i takes the value
    // so it is not read as a flag. A --scale that is not a number reads as 0.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--scale"))
            scale = args[++i].toDouble();
        else if (args[i] == QLatin1String("--keep"))
            keep = args[++i];
        else if (args[i] == QLatin1String("--output"))
            output = QDir(args[++i]).absolutePath();
    }
    QTemporaryDir temp;
    // With --keep, the database is built in that folder and stays there; otherwise it goes in the
    // temporary folder.
    const QString home = keep.isEmpty() ? temp.path() : QDir(keep).absolutePath();
    QDir().mkpath(home);
    setProgramFolder(home);
    Ostrel::IniFile = programFile(QStringLiteral("OL.ini"));
    Ostrel::DataPath = programFile(QStringLiteral("OSTREL.MDB"));
    // Removes any database left in a reused --keep folder, so createRecordsDatabase starts from
    // nothing.
    QFile::remove(Ostrel::DataPath);
    QDir::setCurrent(temp.path());

    // Each count is at least 1. For example, --scale 0.5 gives 5,000 addresses and 500 records in
    // each other table, and --scale 0 gives 1 and 1.
    const int addresses = std::max(1, int(10000 * scale));
    const int others = std::max(1, int(1000 * scale));
    // The figure printed covers creating the database, filling it, and making the cover and the
    // settings.
    QElapsedTimer fillTimer;
    fillTimer.start();
    if (!createRecordsDatabase(Ostrel::DataPath)) {
        std::fprintf(stderr, "cannot create the database\n");
        return 1;
    }
    fillDatabase(addresses, others);
    // A cover picture, drawn here.
    QImage cover(1200, 800, QImage::Format_RGB32);
    cover.fill(QColor(70, 130, 180));
    {
        QPainter p(&cover);
        // Fills the bottom 240 rows; the circle, radius 110, is centred at (950, 200).
        p.fillRect(QRect(0, 560, 1200, 240), QColor(60, 140, 60));
        p.setBrush(QColor(250, 220, 90));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPoint(950, 200), 110, 110);
    }
    // QImage picks the format from the file suffix.
    cover.save(programFile(QStringLiteral("cover.jpg")));
    writeSetting(QStringLiteral("BookCoverPicture"), programFile(QStringLiteral("cover.jpg")));
    writeSetting(QStringLiteral("AddressLeftMargin"), QStringLiteral("2"));
    std::printf("records: %d addresses, %d in every other category (made in %.2f s)\n", addresses, others,
                fillTimer.elapsed() / 1000.0);
    // --keep ends the run here, with the database filled and nothing printed.
    if (!keep.isEmpty()) {
        std::printf("kept: %s\n", qPrintable(home));
        return 0;
    }

    // Whatever savedBookOptions returns, the page size, cover, calendar, index and section list
    // are set here, so the run always prints everything on Letter.
    BookOptions options = savedBookOptions(true);
    options.pageSize = SizeLetter;
    options.coverPage = options.calendar = options.index = true;
    options.sections = BookSectionNames;
    // Twelve empty slots, with the names filled from slot 1; slot 0 stays empty. BookSectionNames
    // must therefore hold at most 11 names.
    SectionOrder = QStringList(12, QString());
    for (int i = 0; i < BookSectionNames.size(); ++i)
        SectionOrder[i + 1] = BookSectionNames[i];

    // 1. PrintBook to the first preview page: the preview is stopped where the window would open.
    QElapsedTimer t;
    // firstPage and pages are set only by the showWindow callback below.
    double firstPage = 0;
    int pages = 0;
    QString scriptCopy = QDir(temp.path()).filePath(QStringLiteral("script.txt"));
    // Called where the preview window would open. It records the time since t.start(), the page
    // total, and a copy of the script, which later becomes the floor's input. It captures t by
    // reference, so the start below counts.
    previewPlayer().showWindow = [&] {
        firstPage = t.nsecsElapsed() / 1e9;
        pages = previewPlayer().PageTotal;
        QFile::copy(previewPlayer().scriptName, scriptCopy);
    };
    t.start();
    PrintBook(options);
    // Cleared so the later PrintBook calls do not overwrite firstPage or the script copy.
    previewPlayer().showWindow = nullptr;

    // The recording alone (queries, measuring, writing the script), for the split of the time.
    previewRecorder().showHandler = [](const QString&, const QStringList&, const QString&) {};
    t.restart();
    PrintBook(options);
    const double recordOnly = t.nsecsElapsed() / 1e9;
    // Restores the normal handler before the PDF run.
    previewRecorder().resetShowHandler();
    // --record-only stops after this timing. The first preview run has still happened by now.
    if (recordOnlyRun) {
        std::printf("recording: %.3f s\n", recordOnly);
        return 0;
    }

    // 2. PrintBook to a finished PDF.
    const QString pdf = QDir(temp.path()).filePath(QStringLiteral("booklet.pdf"));
    t.restart();
    QString error;
    // This again records the script before playing it, so bookPdf includes a second recording.
    if (!printBookletToPdf(options, pdf, &error)) {
        std::fprintf(stderr, "booklet not printed: %s\n", qPrintable(error));
        return 1;
    }
    // The split printed later, bookPdf - recordOnly, subtracts a recording measured in a separate
    // run. It is therefore an estimate.
    const double bookPdf = t.nsecsElapsed() / 1e9;
    if (!output.isEmpty()) {
        QDir().mkpath(output);
        // Copies the preview's script and the booklet's PDF.
        for (const QString& name : { QStringLiteral("script.txt"), QStringLiteral("booklet.pdf") }) {
            // QFile::copy will not overwrite, so an existing file is removed first.
            QFile::remove(QDir(output).filePath(name));
            QFile::copy(QDir(temp.path()).filePath(name), QDir(output).filePath(name));
        }
    }

    // 3. The floor.
    const std::vector<Op> ops = readOps(scriptCopy);
    const double floor = drawFloor(ops, QDir(temp.path()).filePath(QStringLiteral("floor.pdf")));

    // The page count comes from the first preview run.
    std::printf("pages: %d (%zu drawing operations)\n", pages, ops.size());
    std::printf("PrintBook to first preview page: %.3f s\n", firstPage);
    // Pages per second is pages / bookPdf; for example, 200 pages in 4 s prints as 50.
    std::printf("PrintBook to finished PDF: %.3f s (%.0f pages/s), PDF %.1f MiB\n", bookPdf, pages / bookPdf,
                QFileInfo(pdf).size() / 1048576.0);
    std::printf("  of which recording the print script: %.3f s, playing it into the PDF: %.3f s\n", recordOnly,
                bookPdf - recordOnly);
    std::printf("floor (QPainter into QPdfWriter, same text and lines): %.3f s (%.0f pages/s), PDF %.1f MiB\n", floor,
                pages / floor, QFileInfo(QDir(temp.path()).filePath(QStringLiteral("floor.pdf"))).size() / 1048576.0);
    // This covers the fill, all three PrintBook runs and the floor together, which is why each
    // part is measured again in a child below.
    std::printf("peak memory of this whole run: %.1f MiB\n", peakMemoryKiB() / 1024.0);
    // The booklet to PDF and the floor once more, each in a child of this process as it stands now.
    const BenchMemory::Peak ourPeak = BenchMemory::ofChild([&] {
        QString ignored;
        printBookletToPdf(options, pdf + QStringLiteral(".memory.pdf"), &ignored);
    });
    const BenchMemory::Peak floorPeak
        = BenchMemory::ofChild([&] { drawFloor(ops, QDir(temp.path()).filePath(QStringLiteral("floor-memory.pdf"))); });
    BenchMemory::print(ourPeak, floorPeak);
    // Above 1 means the booklet took longer than the floor: 6.0 s against 4.0 s prints 1.500.
    std::printf("ratio=%.3f\n", bookPdf / floor);
    return 0;
}
