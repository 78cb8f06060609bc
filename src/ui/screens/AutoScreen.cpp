// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoScreen.h"

#include "AttachmentStrip.h"

#include "Look.h"
#include "WindowShapes.h"

#include "Database.h"
#include "FieldBinding.h"
#include "FieldEditors.h"
#include "Files.h"
#include "Globals.h"
#include "ProgramFolder.h"
#include "Prompt.h"
#include "RecordScreens.h"
#include "ScreenPictures.h"
#include "Units.h"

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollBar>
#include <QWheelEvent>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Builds the font the Auto surface uses, with a fallback family for systems that lack Verdana; Qt
// picks the first of the two families that is installed.
QFont verdana(double points, bool bold)
{
    QFont f;
    f.setFamilies({ QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans") });
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// A car seen from the side, filling `box`.
void drawCar(QPainter& p, const QRectF& box, const QColor& body, const QColor& glass, const QColor& wheel)
{
    // Every point of the car is a fraction of the box's width and height, so the same outline fits
    // any box; the shell runs from the rear bumper over the roof to the front and is closed along
    // the sills at 0.72 of the height.
    const qreal w = box.width(), h = box.height(), x = box.x(), y = box.y();
    QPainterPath shell;
    shell.moveTo(x + 0.02 * w, y + 0.72 * h);
    shell.lineTo(x + 0.03 * w, y + 0.52 * h);
    shell.quadTo(x + 0.05 * w, y + 0.44 * h, x + 0.16 * w, y + 0.42 * h);
    shell.lineTo(x + 0.30 * w, y + 0.40 * h);
    shell.quadTo(x + 0.38 * w, y + 0.12 * h, x + 0.50 * w, y + 0.10 * h);
    shell.lineTo(x + 0.66 * w, y + 0.10 * h);
    shell.quadTo(x + 0.74 * w, y + 0.12 * h, x + 0.82 * w, y + 0.40 * h);
    shell.quadTo(x + 0.97 * w, y + 0.44 * h, x + 0.98 * w, y + 0.58 * h);
    shell.lineTo(x + 0.98 * w, y + 0.72 * h);
    shell.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPath(shell);
    // Two closed subpaths in one path give the two side windows, split by a pillar between 0.56
    // and 0.59 of the width.
    QPainterPath windows;
    windows.moveTo(x + 0.35 * w, y + 0.40 * h);
    windows.quadTo(x + 0.41 * w, y + 0.18 * h, x + 0.50 * w, y + 0.17 * h);
    windows.lineTo(x + 0.56 * w, y + 0.17 * h);
    windows.lineTo(x + 0.56 * w, y + 0.40 * h);
    windows.closeSubpath();
    windows.moveTo(x + 0.59 * w, y + 0.17 * h);
    windows.lineTo(x + 0.65 * w, y + 0.17 * h);
    windows.quadTo(x + 0.71 * w, y + 0.20 * h, x + 0.76 * w, y + 0.40 * h);
    windows.lineTo(x + 0.59 * w, y + 0.40 * h);
    windows.closeSubpath();
    p.setBrush(glass);
    p.drawPath(windows);
    p.setBrush(wheel);
    // The wheel radius grows with both sides of the box; for a 132 by 60 box it is 0.13 × 60 +
    // 0.035 × 132 ≈ 12.4, and each wheel gets a hub of 0.45 of that radius in the glass colour.
    const qreal r = 0.13 * h + 0.035 * w;
    for (qreal cx : { 0.22, 0.78 }) {
        p.setBrush(wheel);
        p.drawEllipse(QPointF(x + cx * w, y + 0.72 * h), r, r);
        p.setBrush(glass);
        p.drawEllipse(QPointF(x + cx * w, y + 0.72 * h), r * 0.45, r * 0.45);
    }
}

QImage drawAutoPicture()
{
    // The surface's size at 96 dots per inch: a pale car at the top right, a road along the foot.
    const int w = AutoSurfaceWidth * 96 / 1440;
    // Twips are 1/1440 of an inch, so the surface of 12000 by 28000 twips becomes 800 by 1866
    // pixels here (2688000 / 1440 truncated).
    const int h = AutoSurfaceHeight * 96 / 1440;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The car stands right of the info panel (which ends at 9735 twips).
    drawCar(p, QRectF(w * 0.825, 14, w * 0.165, w * 0.075), QColor(205, 218, 240), QColor(236, 243, 252),
            QColor(170, 180, 200));
    // With h = 1866 the road band starts at 1832 and fills the last 34 pixels; its dashed white
    // centre line lies 17 pixels into the band.
    const qreal roadTop = h - 34;
    p.fillRect(QRectF(0, roadTop, w, 34), QColor(222, 224, 230));
    p.setPen(QPen(QColor(255, 255, 255), 3, Qt::DashLine));
    p.drawLine(QPointF(0, roadTop + 17), QPointF(w, roadTop + 17));
    return img;
}

} // namespace

QString ensureAutoPicture()
{
    const QString path = programFile(QStringLiteral("auto.jpg"));
    // An existing file is used as it is and never redrawn, so a picture placed there takes
    // precedence over the drawn one.
    if (QFileInfo(path).isFile())
        return path;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The JPEG (quality 90) is encoded into memory first, so nothing is written to the program
    // folder when encoding fails.
    if (!drawAutoPicture().save(&buffer, "JPG", 90))
        return QString();
    return writeFileAtomically(path, bytes) ? path : QString();
}

qint64 loadAutoRecord(const QString& dataPath, QString* error)
{
    // Opened for writing because an empty AUTO table gets its record inserted below.
    DbConnection conn(dataPath, DbConnection::ReadWrite);
    if (!conn.isOpen()) {
        if (error)
            *error = conn.errorText();
        return -1;
    }
    QSqlQuery q(conn.db());
    if (!q.exec(QStringLiteral("SELECT [ID] FROM [AUTO] ORDER BY [ID] LIMIT 1"))) {
        if (error)
            *error = q.lastError().text();
        return -1;
    }
    // The lowest ID is the record; any further rows of AUTO are never shown.
    if (q.next())
        return q.value(0).toLongLong();
    // Ends the SELECT before the same query object runs the INSERT.
    q.finish();
    if (!q.exec(QStringLiteral("INSERT INTO [AUTO] DEFAULT VALUES"))) {
        if (error)
            *error = q.lastError().text();
        return -1;
    }
    // Returns the new row's ID; -1 is reserved for failures.
    return q.lastInsertId().toLongLong();
}

// ---------------------------------------------------------------------------------------------------------

AutoScreen::AutoScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAuto"));
    setWindowTitle(tr("Ostrel - Auto"));
    setAccessibleName(windowTitle());
    // picOuter is the viewport and picInner the full-size surface inside it; scrolling moves
    // picInner to negative offsets rather than moving the fields.
    picOuter = new QWidget(this);
    picOuter->setObjectName(QStringLiteral("picOuter"));
    Look::setBackground(picOuter, Qt::white);
    picInner = new QLabel(picOuter);
    picInner->setObjectName(QStringLiteral("picInner"));
    Look::setBackground(picInner, Qt::white);
    // The surface keeps its full size in pixels whatever the window size; setScaledContents
    // stretches the picture to that size.
    picInner->setFixedSize(twipsToPixelsX(AutoSurfaceWidth), twipsToPixelsY(AutoSurfaceHeight));
    static_cast<QLabel*>(picInner)->setScaledContents(true);
    HBar = new QScrollBar(Qt::Horizontal, this);
    HBar->setObjectName(QStringLiteral("HBar"));
    HBar->setAccessibleName(tr("Scroll across"));
    VBar = new QScrollBar(Qt::Vertical, this);
    VBar->setObjectName(QStringLiteral("VBar"));
    VBar->setAccessibleName(tr("Scroll down"));
    HBar->hide();
    VBar->hide();
    // A bar value of v shows the surface from pixel v, so the surface moves to -v on that axis and
    // keeps its other coordinate.
    connect(HBar, &QScrollBar::valueChanged, this, [this](int v) { picInner->move(-v, picInner->y()); });
    connect(VBar, &QScrollBar::valueChanged, this, [this](int v) { picInner->move(picInner->x(), -v); });
    m_binding = new FieldBinding(this);
    buildSurface();
    // After the fields, so that Tab reaches the strip when it leaves the last field.
    m_attachments = new AttachmentStrip(this);
    // The filters send wheel turns over the surface's background to wheelEvent.
    picOuter->installEventFilter(this);
    picInner->installEventFilter(this);
    // The focused field is always in view, however the focus came to it (Tab, a click, a screen reader).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && picInner->isAncestorOf(now))
            ensureVisible(now);
    });
    resize(900, 650);
    ROUND_FORM(this, 12, 1, 1);
}

AutoScreen::~AutoScreen()
{
    // Saves pending edits when the screen is destroyed while loaded and not marked closed;
    // m_closed is handed to acceptScreenClose in closeEvent.
    if (m_loaded && !m_closed)
        saveFields();
}

void AutoScreen::buildSurface()
{
    const QFont labelFont = verdana(9.75, false);
    const QFont headingFont = verdana(9.75, true);
    const QFont fieldFont = verdana(9, false);
    QPalette blue;
    blue.setColor(QPalette::WindowText, colourFromLong(0x00FF0000));
    // Headings sit in one of two columns, each 2800 twips wide, at the top given by their place.
    for (const AutoHeadingPlace& h : autoHeadingPlaces()) {
        auto* l = new QLabel(autoShownText(h), picInner);
        l->setObjectName(QStringLiteral("lblHeading"));
        l->setFont(headingFont);
        l->setGeometry(twipsToPixelsX(h.rightColumn ? 6780 : 2080), twipsToPixelsY(h.top), twipsToPixelsX(2800),
                       twipsToPixelsY(285));
    }
    // Separate counters name the editors txtDate(0), txtDate(1)… and txtAuto(0), txtAuto(1)… in
    // the order of autoFieldPlaces.
    int dateIndex = 0;
    int textIndex = 0;
    for (const AutoFieldPlace& p : autoFieldPlaces()) {
        const QString labelText = autoShownText(p);
        auto* label = new QLabel(labelText, picInner);
        label->setFont(labelFont);
        label->setPalette(blue);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setObjectName(QStringLiteral("lbl") + p.field);
        const int labelLeft = p.rightColumn ? 5000 : 100;
        const int labelWidth = p.rightColumn ? 2000 : 2200;
        const int fieldLeft = p.rightColumn ? 7100 : 2400;
        // Date fields are 285 twips tall and text fields 315; label and editor share that height
        // and the field's top, so they line up on one row.
        const int height = p.date ? 285 : 315;
        label->setGeometry(twipsToPixelsX(labelLeft), twipsToPixelsY(p.top), twipsToPixelsX(labelWidth),
                           twipsToPixelsY(height));
        QWidget* editor;
        if (p.date) {
            auto* d = new DateField(picInner);
            d->setObjectName(QStringLiteral("txtDate(%1)").arg(dateIndex++));
            editor = d;
        } else {
            // The 0 passed here is left as given; column sizes reach the binding later in load
            // through the size lookup.
            auto* line = new FieldLineEdit(0, picInner);
            line->setObjectName(QStringLiteral("txtAuto(%1)").arg(textIndex++));
            editor = line;
        }
        editor->setProperty("field", p.field);
        editor->setFont(fieldFont);
        editor->setGeometry(twipsToPixelsX(fieldLeft), twipsToPixelsY(p.top), twipsToPixelsX(p.width),
                            twipsToPixelsY(height));
        // The heading of the group joins the label in the accessible name: "Oil #5 Serviced By".
        QString group;
        // The last heading in list order that is in the same column and above the field, other
        // than "Repairs", becomes the group.
        for (const AutoHeadingPlace& h : autoHeadingPlaces())
            if (h.rightColumn == p.rightColumn && h.top < p.top && h.text != QLatin1String("Repairs"))
                group = autoShownText(h);
        editor->setAccessibleName(group.isEmpty() ? labelText : group + QLatin1Char(' ') + labelText);
        // The label's buddy receives the focus when the label's shortcut is used.
        label->setBuddy(editor);
        // A negative background in the field's place keeps the editor's own base colour.
        setFieldBackground(editor, p.background >= 0 ? colourFromLong(p.background)
                                                     : editor->palette().color(QPalette::Active, QPalette::Base));
        editor->installEventFilter(this); // the wheel over a field scrolls the form
        // The binding ties the database column to the editor; load later attaches it to the record
        // and shows the values.
        m_binding->bind(p.field, p.date ? BoundKind::Date : BoundKind::Line, editor, editor->accessibleName());
    }

    // The info panel stands on the surface, so it scrolls with the fields.
    panInfo1 = new QFrame(picInner);
    panInfo1->setObjectName(QStringLiteral("panInfo1"));
    static_cast<QFrame*>(panInfo1)->setFrameShape(QFrame::Panel);
    static_cast<QFrame*>(panInfo1)->setFrameShadow(QFrame::Raised);
    panInfo1->setAutoFillBackground(true);
    panInfo1->setGeometry(twipsToPixelsX(5580), twipsToPixelsY(180), twipsToPixelsX(4155), twipsToPixelsY(1665));
    auto* layout = new QHBoxLayout(panInfo1);
    layout->setContentsMargins(6, 4, 6, 4);
    Image2 = new QLabel(panInfo1);
    Image2->setObjectName(QStringLiteral("Image2"));
    const int side = twipsToPixelsX(720);
    Image2->setPixmap(ScreenPictures::info(side));
    Image2->setFixedSize(side, side);
    Image2->setToolTip(tr("Info notes"));
    Image2->setAccessibleName(tr("Info notes"));
    Image2->setCursor(Qt::PointingHandCursor);
    // Image2's release opens the info window through eventFilter.
    Image2->installEventFilter(this);
    const QString text = tr("Use this section to record all information pertaining to your Automobile including "
                            "Repairs, Oil changes, Tires and Repairs. Scroll down to locate. The information recorded "
                            "here will appear in the Ostrel Booklet.");
    auto* info = new QLabel(text, panInfo1);
    info->setObjectName(QStringLiteral("lblInfo"));
    info->setWordWrap(true);
    info->setFont(verdana(9, false));
    layout->addWidget(Image2, 0, Qt::AlignTop);
    layout->addWidget(info, 1);
}

bool AutoScreen::load()
{
    QString error;
    // May insert the record, then reads it back over a separate read-only connection.
    m_id = loadAutoRecord(Ostrel::DataPath, &error);
    DbConnection conn(Ostrel::DataPath, DbConnection::ReadOnly);
    // A default QSqlDatabase stands in when the connection failed; the query is then not run
    // because ok is already false.
    QSqlQuery q(conn.isOpen() ? conn.db() : QSqlDatabase());
    bool ok = m_id >= 0 && conn.isOpen();
    if (ok) {
        q.prepare(QStringLiteral("SELECT * FROM [AUTO] WHERE [ID] = ?"));
        q.addBindValue(m_id);
        ok = q.exec() && q.next();
        if (!ok)
            error = q.lastError().text();
    }
    if (!ok) {
        // The message shows the data file's path and the first error found: from loading the ID or
        // reading the row, otherwise the connection's own error text.
        tell(tr("The records database could not be read, so the Auto screen cannot be opened.\n\n%1\n\n%2")
                 .arg(QDir::toNativeSeparators(Ostrel::DataPath), error.isEmpty() ? conn.errorText() : error),
             PromptIcon::Critical);
        return false;
    }
    const QSqlRecord rec = q.record();
    QHash<QString, int> sizes;
    {
        QSqlQuery info(conn.db());
        // Column 1 of table_info is the column name and column 2 its declared type; the number in
        // parentheses becomes the size, e.g. "VARCHAR(50)" gives 50 and "DATE" gives 0. Names are
        // upper-cased so the lookup below ignores case.
        info.exec(QStringLiteral("PRAGMA table_info([AUTO])"));
        static const QRegularExpression sizePattern(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
        while (info.next()) {
            const auto m = sizePattern.match(info.value(2).toString());
            sizes.insert(info.value(1).toString().toUpper(), m.hasMatch() ? m.captured(1).toInt() : 0);
        }
    }
    // m_values keeps the record as read, which saveFields compares against to find what the user
    // changed.
    m_columns.clear();
    m_values.clear();
    for (int c = 0; c < rec.count(); ++c) {
        m_columns << rec.fieldName(c);
        m_values << q.value(c);
    }
    m_binding->attach([&rec](const QString& name) { return rec.indexOf(name); },
                      [&](int column) { return sizes.value(m_columns.value(column).toUpper()); },
                      Ostrel::DateDisplayFormat, Ostrel::ShortDateFormat);
    m_binding->show([this](int column) { return m_values.value(column); });
    m_loaded = true;
    // The strip follows this record; a failed load returns before it and leaves the strip on no
    // record.
    m_attachments->setRecord(QStringLiteral("Auto"), m_id);
    layoutSurface();
    return true;
}

bool AutoScreen::saveFields(QString* failure)
{
    // Nothing to save before a successful load, so the destructor and close succeed quietly.
    if (!m_loaded || m_id < 0)
        return true;
    const QHash<int, QVariant> changes = m_binding->changes([this](int column) { return m_values.value(column); });
    QStringList sets;
    QVariantList values;
    // Column names and values are collected in the same loop, so each "?" matches its value; the
    // record's ID is bound last for the WHERE.
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it) {
        sets << QLatin1Char('[') + m_columns.value(it.key()) + QStringLiteral("] = ?");
        values << it.value();
    }
    // No change, no connection: nothing is written.
    if (sets.isEmpty())
        return true;
    DbConnection conn(Ostrel::DataPath, DbConnection::ReadWrite);
    QSqlQuery q(conn.isOpen() ? conn.db() : QSqlDatabase());
    bool ok = conn.isOpen()
        && q.prepare(QStringLiteral("UPDATE [AUTO] SET %1 WHERE [ID] = ?").arg(sets.join(QStringLiteral(", "))));
    if (ok) {
        for (const QVariant& v : values)
            q.addBindValue(v);
        q.addBindValue(m_id);
        ok = q.exec();
    }
    if (!ok) {
        const QString error = conn.isOpen() ? q.lastError().text() : conn.errorText();
        // With `failure` the caller reports the error itself; without it the user sees a prompt.
        if (failure)
            *failure = error;
        else
            tell(tr("The Auto record could not be saved.\n\n%1").arg(error), PromptIcon::Critical);
        return false;
    }
    // After a successful write the stored copy takes the new values, so the next save sends only
    // later edits.
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it)
        m_values[it.key()] = it.value();
    return true;
}

QWidget* AutoScreen::editor(const QString& field) const
{
    // Returns the first bound editor whose field name matches ignoring case, or null.
    for (const FieldBinding::Field& f : m_binding->fields())
        if (f.field.compare(field, Qt::CaseInsensitive) == 0)
            return f.editor;
    return nullptr;
}

void AutoScreen::layoutSurface()
{
    // A minimized window has no usable size, so the layout waits for the next resize.
    if (window()->isMinimized())
        return;
    // 1. Back to the origin, with the surface's picture.
    HBar->setValue(0);
    // Each layout starts from the origin, so a resize scrolls back to the top left.
    VBar->setValue(0);
    picInner->move(0, 0);
    const QString picture = ensureAutoPicture();
    QPixmap pm;
    if (!picture.isEmpty())
        pm.load(picture);
    static_cast<QLabel*>(picInner)->setPixmap(pm);
    // 2 to 5. Which bars are needed.
    const int NW = picInner->width();
    const int NH = picInner->height();
    // The attachments strip takes the foot of the window; the surface scrolls above it.
    const int stripH = qMin(110, height() / 4);
    // Clear of the window's rounded lower corners.
    const int corner = qMin(12, width() / 8);
    m_attachments->setGeometry(0, height() - stripH, width() - corner, stripH - corner / 3);
    int AW = width();
    int AH = height() - stripH;
    const int barH = HBar->sizeHint().height();
    const int barW = VBar->sizeHint().width();
    // Each bar takes room from the other direction, so the horizontal need is checked again once a
    // vertical bar narrows the view. With the 900 by 650 window, an 800 by 1866 surface and a
    // 16-pixel bar: AH is 540, only the vertical bar is needed, AW becomes 884 and 800 still fits.
    bool HN = NW > AW;
    if (HN)
        AH -= barH;
    const bool VN = NH > AH;
    if (VN) {
        AW -= barW;
        if (!HN) {
            HN = NW > AW;
            if (HN)
                AH -= barH;
        }
    }
    // 6 to 8.
    picOuter->setGeometry(0, 0, AW, AH);
    if (HN) {
        HBar->setGeometry(0, AH, AW, barH);
        // The range stops at the surface's far edge; a page is the whole visible width and an
        // arrow step a fifth of it, at least 1.
        HBar->setRange(0, NW - AW);
        HBar->setPageStep(AW);
        HBar->setSingleStep(qMax(1, int(std::lround(AW / 5.0))));
        HBar->show();
    } else {
        HBar->hide();
    }
    if (VN) {
        VBar->setGeometry(AW, 0, barW, AH);
        VBar->setRange(0, NH - AH);
        VBar->setPageStep(AH);
        VBar->setSingleStep(qMax(1, int(std::lround(AH / 5.0))));
        VBar->show();
    } else {
        VBar->hide();
    }
}

void AutoScreen::showField(const QString& field)
{
    if (QWidget* w = editor(field)) {
        ensureVisible(w);
        w->setFocus(Qt::OtherFocusReason);
    }
}

void AutoScreen::ensureVisible(QWidget* w)
{
    // The field with its label: the label stands left of it on the same row.
    const QRect field(w->mapTo(picInner, QPoint(0, 0)), w->size());
    // The field is kept this many pixels away from the view's edges where the surface allows.
    const int margin = twipsToPixelsY(120);
    auto scroll = [margin](QScrollBar* bar, int start, int end, int visible) {
        // A hidden bar means the surface fits on that axis.
        if (!bar->isVisible())
            return;
        int value = bar->value();
        // The far edge is brought into view first, then the near edge; when the field is taller or
        // wider than the view the second step wins and its start stays visible. The result is
        // clamped to the bar's range.
        if (end + margin > value + visible)
            value = end + margin - visible;
        if (start - margin < value)
            value = start - margin;
        bar->setValue(qBound(bar->minimum(), value, bar->maximum()));
    };
    // QRect's bottom and right are inclusive, hence +1 for the far edge.
    scroll(VBar, field.top(), field.bottom() + 1, picOuter->height());
    scroll(HBar, field.left(), field.right() + 1, picOuter->width());
}

namespace {
// One line of the wheel on the Auto form: one row of its fields.
constexpr int WheelLineTwips = 300;
}

void AutoScreen::wheelEvent(QWheelEvent* event)
{
    // The wheel over the form (its fields pass the wheel on) scrolls it; with Shift, or sideways, across.
    const bool across = event->modifiers().testFlag(Qt::ShiftModifier)
        || qAbs(event->angleDelta().x()) > qAbs(event->angleDelta().y());
    // Shift, or a mostly sideways turn, scrolls across; otherwise down.
    QScrollBar* bar = across ? HBar : VBar;
    if (!bar->isVisible()) {
        // Ignored so that a wheel the form cannot use passes on to the parent.
        event->ignore();
        return;
    }
    // The bars' small step is a fifth of the view (their arrows); the wheel moves by the desktop's number
    // of lines per notch, a line being one row of fields, or by the pixels a touchpad reports.
    const auto along = [across](const QPoint& p) { return across ? (p.x() != 0 ? p.x() : p.y()) : p.y(); };
    // Sideways scrolling with Shift on a plain wheel reports only y, so y is used when x is 0.
    int delta = along(event->pixelDelta());
    if (delta == 0) {
        // Touchpads give pixels directly; a wheel gives 120 units per notch. One notch with 3
        // lines per notch and a line of 20 pixels adds 120 × 3 × 20 = 7200, which scrolls 60
        // pixels; the remainder keeps fractions of small turns for the next event.
        m_wheelRemainder += along(event->angleDelta()) * QApplication::wheelScrollLines() * twipsToPixelsY(WheelLineTwips);
        delta = m_wheelRemainder / 120;
        m_wheelRemainder %= 120;
    }
    // A positive delta (turning away from the user) lowers the value and moves the view up.
    bar->setValue(bar->value() - delta);
    event->accept();
}

void AutoScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutSurface();
}

void AutoScreen::closeEvent(QCloseEvent* event)
{
    // The screenClosed signal is emitted only when acceptScreenClose returns true.
    if (acceptScreenClose(event, m_loaded, m_closed, [this](QString* failure) { return saveFields(failure); },
                          tr("The Auto record could not be saved.")))
        emit screenClosed();
}

bool AutoScreen::eventFilter(QObject* watched, QEvent* event)
{
    // A release over the info picture opens its window and is consumed.
    if (watched == Image2 && event->type() == QEvent::MouseButtonRelease) {
        showInfoWindow();
        return true;
    }
    // Wheel turns over the watched fields and the surface scroll the form instead of reaching the
    // editors.
    if (event->type() == QEvent::Wheel && watched != HBar && watched != VBar) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
