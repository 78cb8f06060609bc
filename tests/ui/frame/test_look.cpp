// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's look, with every window drawn at a scale of 2 (QT_SCALE_FACTOR=2; OSTREL_LOOK_SCALE=1 for a run at
// a scale of 1) on a screen whose area is
// 1366 x 768 at that scale, under a dark desktop palette (and, in a second run, an 11-point desktop font):
// - text is readable wherever it is drawn: the contrast of the text's colour against what is drawn behind it,
//   measured on the window as rendered, is at least 4.5 : 1 (3 : 1 for large text), and edit fields write in a
//   colour that reads on their own background;
// - no label, check box, option button or push button cuts its text;
// - every window fits the screen's available area;
// - every button with a caption has a mnemonic or a shortcut, and no two controls of a window share one;
// - Tab takes each record screen's controls in reading order, and a field it reaches is scrolled into sight.
// Each window is looked at in English and in German (the longer German captions must fit as well).

#include "Colours.h"
#include "EmailWindow.h"
#include "FindWindow.h"
#include "Globals.h"
#include "HintsWindow.h"
#include "InfoWindow.h"
#include "MainWindow.h"
#include "Navigator.h"
#include "PreviewWindow.h"
#include "PrintOptionsWindow.h"
#include "PrintTestSupport.h"
#include "Player.h"
#include "Prompt.h"
#include "RecordScreens.h"
#include "SetupDialog.h"
#include "SplashWindow.h"
#include "PictureChooserWindow.h"
#include "Startup.h"
#include "Translations.h"
#include "TestSupport.h"
#include "WindowFit.h"
#include "CalculatorWindow.h"
#include "CalendarWindow.h"
#include "JotterWindow.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <map>
#include <memory>

namespace {

QPalette darkPalette()
{
    QPalette p;
    const QColor window(0x2b, 0x2b, 0x2b), base(0x1e, 0x1e, 0x1e), text(0xee, 0xee, 0xee);
    for (auto group : { QPalette::Active, QPalette::Inactive }) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::AlternateBase, window);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::ToolTipBase, base);
        p.setColor(group, QPalette::ToolTipText, text);
        p.setColor(group, QPalette::PlaceholderText, QColor(0xa0, 0xa0, 0xa0));
        p.setColor(group, QPalette::Light, QColor(0x50, 0x50, 0x50));
        p.setColor(group, QPalette::Midlight, QColor(0x40, 0x40, 0x40));
        p.setColor(group, QPalette::Mid, QColor(0x30, 0x30, 0x30));
        p.setColor(group, QPalette::Dark, QColor(0x18, 0x18, 0x18));
        p.setColor(group, QPalette::Shadow, Qt::black);
        p.setColor(group, QPalette::Highlight, QColor(0x2a, 0x6f, 0xc0));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    return p;
}

QString describe(const QWidget* w)
{
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (auto* label = qobject_cast<const QLabel*>(w))
        name += QStringLiteral(" \"%1\"").arg(label->text().left(30));
    else if (auto* button = qobject_cast<const QAbstractButton*>(w))
        name += QStringLiteral(" \"%1\"").arg(button->text().left(30));
    return name;
}

// Whether a widget and all its parents up to `top` are shown, and some of it is not scrolled out of sight.
bool onView(const QWidget* w, const QWidget* top)
{
    return w->isVisibleTo(top) && !w->visibleRegion().isEmpty();
}

// The part of a widget its text is drawn in (the frame, an indicator or a button's bevel left out).
QRect textArea(const QWidget* w)
{
    if (auto* check = qobject_cast<const QCheckBox*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(check);
        opt.text = check->text();
        return check->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, check);
    }
    if (auto* radio = qobject_cast<const QRadioButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(radio);
        opt.text = radio->text();
        return radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, radio);
    }
    if (auto* button = qobject_cast<const QPushButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
        opt.features = button->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
        return button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
    }
    if (auto* frame = qobject_cast<const QFrame*>(w))
        return frame->contentsRect();
    return w->rect().adjusted(3, 3, -3, -3);
}

// A widget that shows a text of its own with no picture beside it.
bool showsPlainText(const QWidget* w)
{
    if (auto* label = qobject_cast<const QLabel*>(w))
        return !label->text().trimmed().isEmpty() && label->pixmap().isNull();
    if (auto* tool = qobject_cast<const QToolButton*>(w))
        return !tool->text().trimmed().isEmpty()
            && (tool->icon().isNull() || tool->toolButtonStyle() == Qt::ToolButtonTextOnly);
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return !button->text().trimmed().isEmpty() && button->icon().isNull();
    return false;
}

// Texts hard to read as drawn. In the widget's text area of the rendered window, the commonest colour is the
// background and the colour furthest from it is the text's ink; their contrast is measured.
QStringList unreadableAsDrawn(QWidget* top)
{
    QStringList found;
    const QImage shot = top->grab().toImage();
    const qreal dpr = shot.devicePixelRatio();
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!onView(w, top) || !w->isEnabled() || !showsPlainText(w))
            continue;
        QRect area = textArea(w).intersected(w->visibleRegion().boundingRect());
        if (area.width() < 4 || area.height() < 4)
            continue;
        const QRect px(QPointF(QPointF(w->mapTo(top, area.topLeft())) * dpr).toPoint(),
                       QSizeF(QSizeF(area.size()) * dpr).toSize());
        const QRect inShot = px.intersected(shot.rect());
        // Colours are counted in coarse bins, so that a gradient behind the text still has one commonest colour.
        std::map<QRgb, QList<QRgb>> bins;
        for (int y = inShot.top(); y <= inShot.bottom(); ++y)
            for (int x = inShot.left(); x <= inShot.right(); ++x) {
                const QRgb rgb = shot.pixel(x, y) & 0xFFFFFF;
                bins[rgb & 0xF0F0F0].append(rgb);
            }
        if (bins.size() < 2)
            continue; // nothing drawn: the text lies elsewhere (checked for clipping instead)
        const QList<QRgb>* commonest = nullptr;
        for (const auto& [bin, pixels] : bins)
            if (!commonest || pixels.size() > commonest->size())
                commonest = &pixels;
        long r = 0, g = 0, b = 0;
        for (QRgb rgb : *commonest) {
            r += qRed(rgb);
            g += qGreen(rgb);
            b += qBlue(rgb);
        }
        const qsizetype n = commonest->size();
        const QColor background(int(r / n), int(g / n), int(b / n));
        double best = 1.0;
        QColor ink = background;
        for (const auto& [bin, pixels] : bins)
            for (QRgb rgb : pixels) {
                const double c = Colours::contrastRatio(QColor(rgb), background);
                if (c > best) {
                    best = c;
                    ink = QColor(rgb);
                }
            }
        const QFont f = w->font();
        const double needed = Colours::requiredContrast(f.pointSizeF(), f.bold());
        if (best < needed)
            found << QStringLiteral("%1: ink %2 on %3 (%4 : 1, %5 needed)")
                         .arg(describe(w), ink.name(), background.name())
                         .arg(best, 0, 'f', 2)
                         .arg(needed);
    }
    return found;
}

// Edit fields whose typing colour does not read on their own background (they may be empty when looked at).
QStringList unreadableFields(QWidget* top)
{
    QStringList found;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        const bool field = qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)
            || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractItemView*>(w)
            || (qobject_cast<QComboBox*>(w) && static_cast<QComboBox*>(w)->isEditable());
        if (!field || !onView(w, top) || !w->isEnabled())
            continue;
        const QPalette& p = w->palette();
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
            // Each cell in the colours its model gives it, or the view's own.
            const QAbstractItemModel* m = view->model();
            for (int row = 0; row < std::min(m->rowCount(), 5); ++row)
                for (int col = 0; col < m->columnCount(); ++col) {
                    const QModelIndex index = m->index(row, col);
                    const QVariant bg = index.data(Qt::BackgroundRole);
                    const QVariant fg = index.data(Qt::ForegroundRole);
                    const QColor back = bg.isValid() ? bg.value<QBrush>().color() : p.color(QPalette::Base);
                    const QColor ink = fg.isValid() ? fg.value<QBrush>().color() : p.color(QPalette::Text);
                    const double c = Colours::contrastRatio(ink, back);
                    if (c < 4.5)
                        found << QStringLiteral("%1 cell %2,%3: text %4 on %5 (%6 : 1)")
                                     .arg(describe(w))
                                     .arg(row)
                                     .arg(col)
                                     .arg(ink.name(), back.name())
                                     .arg(c, 0, 'f', 2);
                }
        }
        const double c = Colours::contrastRatio(p.color(QPalette::Text), p.color(QPalette::Base));
        if (c < 4.5)
            found << QStringLiteral("%1: text %2 on %3 (%4 : 1)")
                         .arg(describe(w), p.color(QPalette::Text).name(), p.color(QPalette::Base).name())
                         .arg(c, 0, 'f', 2);
    }
    return found;
}

// Texts wider (or, wrapped, taller) than the room their widget gives them.
QStringList clipped(QWidget* top)
{
    QStringList found;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(top) || w->width() <= 0)
            continue;
        QString text;
        QRect room;
        bool wrapped = false;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (!label->pixmap().isNull() || label->textFormat() == Qt::RichText
                || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
                continue;
            text = label->text();
            const int m = label->margin() + std::max(0, label->indent());
            room = label->contentsRect().adjusted(label->margin(), label->margin(), -m, -label->margin());
            wrapped = label->wordWrap();
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w) || qobject_cast<QPushButton*>(w)) {
            auto* button = static_cast<QAbstractButton*>(w);
            text = button->text();
            room = textArea(w);
            if (!button->icon().isNull())
                room.setWidth(room.width() - button->iconSize().width() - 4);
            if (qobject_cast<QPushButton*>(w))
                room.adjust(2, 0, -2, 0); // the style keeps a little space either side of a button's text
        } else {
            continue;
        }
        if (text.trimmed().isEmpty())
            continue;
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QLatin1Char('\x01'), QLatin1Char('&'));
        const QFontMetrics fm(w->font());
        if (wrapped) {
            auto* label = static_cast<QLabel*>(w);
            const int need = label->heightForWidth(label->width());
            if (need > label->height() + 1)
                found << QStringLiteral("%1: %2 high in %3").arg(describe(w)).arg(need).arg(label->height());
            continue;
        }
        const int lines = int(text.count(QLatin1Char('\n'))) + 1;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const int need = fm.horizontalAdvance(line);
            if (need > room.width() + 1)
                found << QStringLiteral("%1: %2 wide in %3").arg(describe(w)).arg(need).arg(room.width());
        }
        if (fm.height() * lines > room.height() + 2 && fm.ascent() > room.height())
            found << QStringLiteral("%1: %2 lines in %3 high").arg(describe(w)).arg(lines).arg(room.height());
    }
    return found;
}

// The window's frame lies inside the screen's available area, and nothing keeps it from being that small.
QString outside(const QWidget* window)
{
    const QRect area = WindowFit::availableArea(window);
    if (WindowFit::fitsInside(window) && window->minimumSize().width() <= area.width()
        && window->minimumSize().height() <= area.height())
        return {};
    const QRect f = window->frameGeometry();
    return QStringLiteral("%1: frame %2,%3 %4 x %5, minimum %6 x %7, in %8 x %9")
        .arg(describe(window))
        .arg(f.x())
        .arg(f.y())
        .arg(f.width())
        .arg(f.height())
        .arg(window->minimumWidth())
        .arg(window->minimumHeight())
        .arg(area.width())
        .arg(area.height());
}

// The mnemonic letter of a caption ("&New" -> 'N'), or 0.
QChar mnemonic(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i] == QLatin1Char('&')) {
            if (text[i + 1] == QLatin1Char('&')) {
                ++i;
                continue;
            }
            return text[i + 1].toUpper();
        }
    return {};
}

// Buttons with a caption that the keyboard cannot press (no mnemonic and no shortcut), and mnemonics or
// shortcuts that two controls of the window share.
QStringList keyboardFaults(QWidget* top)
{
    QStringList found;
    std::map<QString, QStringList> owners; // key -> controls
    auto own = [&](const QString& key, const QString& who) { owners[key] << who; };
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(top) || !w->isEnabled() || w->window() != top)
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            const QString text = button->text();
            const QChar letter = mnemonic(text);
            QKeySequence key = button->shortcut();
            auto* tool = qobject_cast<QToolButton*>(w);
            if (tool && tool->defaultAction())
                key = tool->defaultAction()->shortcut(); // counted with the window's actions below
            else if (!key.isEmpty())
                own(key.toString(), describe(w));
            if (!letter.isNull())
                own(QStringLiteral("Alt+") + letter, describe(w));
            const bool pushOrTool = qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w);
            if (pushOrTool && !text.trimmed().isEmpty() && letter.isNull() && key.isEmpty())
                found << QStringLiteral("%1: neither a mnemonic nor a shortcut").arg(describe(w));
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            const QChar letter = mnemonic(label->text());
            if (!letter.isNull() && label->buddy())
                own(QStringLiteral("Alt+") + letter, describe(w));
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            const QChar letter = mnemonic(box->title());
            if (!letter.isNull() && box->isCheckable())
                own(QStringLiteral("Alt+") + letter, describe(w));
        } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            for (QAction* a : bar->actions())
                if (a->isVisible() && !mnemonic(a->text()).isNull())
                    own(QStringLiteral("Alt+") + mnemonic(a->text()), QStringLiteral("menu ") + a->text());
        }
    }
    for (QAction* a : top->findChildren<QAction*>())
        if (!a->shortcut().isEmpty() && a->isEnabled())
            for (const QKeySequence& k : a->shortcuts())
                if (!owners[k.toString()].contains(QStringLiteral("action ") + a->text()))
                    own(k.toString(), QStringLiteral("action ") + a->text());
    for (const auto& [key, who] : owners) {
        QStringList distinct = who;
        distinct.removeDuplicates();
        if (distinct.size() > 1)
            found << QStringLiteral("%1 is taken by %2").arg(key, distinct.join(QStringLiteral(", ")));
    }
    return found;
}

// The controls of a screen in the order Tab reaches them (from its first one, along the focus chain).
QList<QWidget*> tabChain(QWidget* screen)
{
    QList<QWidget*> chain;
    QWidget* w = screen;
    do {
        w = w->nextInFocusChain();
        if (w != screen && screen->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(screen)
            && !w->focusProxy() && !chain.contains(w))
            chain << w;
    } while (w != screen);
    return chain;
}

// Steps of the chain against reading order: Tab goes right along a line, down to a later line, or up only to
// the top of a column further right.
QStringList tabOrderFaults(QWidget* screen)
{
    QStringList found;
    const QList<QWidget*> chain = tabChain(screen);
    if (chain.size() < 2)
        found << QStringLiteral("fewer than two controls reached by Tab");
    auto place = [screen](QWidget* w) { return QRect(w->mapTo(screen, QPoint(0, 0)), w->size()); };
    // A surface larger than the screen scrolls inside it: places on it compare with each other only, not with the
    // controls standing beside it (the Auto screen's fields and its attachments strip under them).
    auto surface = [screen](QWidget* w) -> QWidget* {
        for (QWidget* p = w->parentWidget(); p && p != screen; p = p->parentWidget())
            if (p->height() > screen->height() || p->width() > screen->width())
                return p;
        return nullptr;
    };
    for (qsizetype i = 1; i < chain.size(); ++i) {
        if (surface(chain[i - 1]) != surface(chain[i]))
            continue;
        const QRect a = place(chain[i - 1]);
        const QRect b = place(chain[i]);
        const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
        const bool sameLine = overlap > std::min(a.height(), b.height()) / 2;
        bool ok = true;
        if (sameLine)
            ok = b.left() >= a.left();
        else if (b.center().y() < a.center().y())
            ok = b.left() >= a.right() - 2;
        if (!ok)
            found << QStringLiteral("%1 (%2,%3) then %4 (%5,%6)")
                         .arg(describe(chain[i - 1]))
                         .arg(a.x())
                         .arg(a.y())
                         .arg(describe(chain[i]))
                         .arg(b.x())
                         .arg(b.y());
    }
    return found;
}

// Fields that Tab reaches while they lie (partly) out of sight in the screen's scrolled view.
QStringList hiddenFocus(QWidget* screen)
{
    QStringList found;
    const QList<QWidget*> chain = tabChain(screen);
    for (QWidget* w : chain) {
        if (!w->isEnabled())
            continue;
        w->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        if (!w->hasFocus())
            continue;
        const QRect seen = w->visibleRegion().boundingRect();
        if (seen.height() < std::min(w->height(), 16) || seen.width() < std::min(w->width(), 16))
            found << QStringLiteral("%1: %2 x %3 of %4 x %5 in sight")
                         .arg(describe(w))
                         .arg(seen.width())
                         .arg(seen.height())
                         .arg(w->width())
                         .arg(w->height());
    }
    return found;
}

void verifyNone(const QStringList& faults)
{
    for (const QString& fault : faults)
        qWarning().noquote() << fault;
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void checkLook(QWidget* window)
{
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::qWait(50);
    // OSTREL_LOOK_SHOTS=DIR keeps a picture of each window looked at, for a person to see.
    if (const QString shots = qEnvironmentVariable("OSTREL_LOOK_SHOTS"); !shots.isEmpty())
        window->grab().save(QStringLiteral("%1/%2.png").arg(shots, QString::fromLatin1(QTest::currentDataTag())));
    const QString fit = outside(window);
    QVERIFY2(fit.isEmpty(), qPrintable(fit));
    const QStringList cut = clipped(window);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    const QStringList hard = unreadableAsDrawn(window) + unreadableFields(window);
    QVERIFY2(hard.isEmpty(), qPrintable(hard.join(QLatin1Char('\n'))));
    const QStringList keys = keyboardFaults(window);
    for (const QString& fault : keys)
        qWarning().noquote() << fault;
    QVERIFY2(keys.isEmpty(), qPrintable(keys.join(QLatin1Char('\n'))));
}

QStringList pages(int n)
{
    QStringList s { QStringLiteral("ORIENTATION = 1"), QStringLiteral("FONTNAME = \"Arial\""),
                    QStringLiteral("FONTSIZE = 16"), QStringLiteral("SCALEMODE = 6") };
    for (int k = 1; k <= n; ++k) {
        s << QStringLiteral("CPRINT 100,15, \"Ostrel - Page %1\"").arg(k);
        if (k < n)
            s << QStringLiteral("NEWPAGE");
    }
    s << QStringLiteral("ENDDOC");
    return s;
}

// The scale the windows are drawn at: 2, or what OSTREL_LOOK_SCALE asks.
int lookScale()
{
    const int scale = qEnvironmentVariableIntValue("OSTREL_LOOK_SCALE");
    return scale > 0 ? scale : 2;
}

} // namespace

class TestLook : public QObject {
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    std::unique_ptr<MainWindow> m_main;
    QString m_language = QStringLiteral("en");
    QLocale m_englishLocale; // the locale the test started in

    // The program in `language` ("en" or "de"), with a main window opened in it.
    void speak(const QString& language)
    {
        if (language == m_language && m_main)
            return;
        m_main.reset();
        if (language == QLatin1String("de")) {
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
            QVERIFY(Translations::install(QLocale(QLocale::German, QLocale::Germany)));
        } else {
            Translations::remove();
            QLocale::setDefault(m_englishLocale);
        }
        m_language = language;
        m_main = std::make_unique<MainWindow>();
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    }

    static QStringList languages() { return { QStringLiteral("en"), QStringLiteral("de") }; }

private slots:
    void initTestCase()
    {
        QCOMPARE(qEnvironmentVariable("QT_SCALE_FACTOR"), QString::number(lookScale()));
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1366, 768));
        QApplication::setPalette(darkPalette());
        WindowFit::installForAllWindows();
        m_home = std::make_unique<TestHome>();
        m_prompt = std::make_unique<ScriptedPrompt>();
        QVERIFY(CheckDatabases());
        m_englishLocale = QLocale();
        speak(QStringLiteral("en"));
    }

    void cleanupTestCase()
    {
        m_main.reset();
        Translations::remove();
    }

    void recordScreens_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("word");
        for (const QString& language : languages())
            for (const QString& word : recordScreenWords())
                QTest::addRow("%s %s", qPrintable(language), qPrintable(word)) << language << word;
    }

    // Each record screen in the main window at its normal size, which fits the screen.
    void recordScreens()
    {
        QFETCH(QString, language);
        QFETCH(QString, word);
        speak(language);
        m_main->showNormal();
        m_main->selectCategory(word);
        QTest::qWait(50);
        QVERIFY(m_main->recordScreen(word));
        checkLook(m_main.get());
        QWidget* screen = m_main->recordScreen(word)->widget();
        verifyNone(tabOrderFaults(screen));
        verifyNone(hiddenFocus(screen));
        m_main->closeRecordScreens();
    }

    void mainWindowWithoutScreens_data()
    {
        QTest::addColumn<QString>("language");
        for (const QString& language : languages())
            QTest::newRow(qPrintable(language)) << language;
    }

    void mainWindowWithoutScreens()
    {
        QFETCH(QString, language);
        speak(language);
        m_main->closeRecordScreens();
        checkLook(m_main.get());
    }

    void toolWindows_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        for (const QString& language : languages())
            for (const char* name : { "Splash", "PictureChooser", "Setup", "BookletOptions", "Preview", "Calculator",
                                      "Calendar", "Jotter", "Email", "Find", "Navigator", "Hints", "Info" })
                QTest::addRow("%s %s", qPrintable(language), name) << language << QString::fromLatin1(name);
    }

    void toolWindows()
    {
        QFETCH(QString, language);
        QFETCH(QString, name);
        speak(language);
        MainWindow* main = m_main.get();
        if (name == QLatin1String("Splash")) {
            SplashWindow w;
            w.show();
            checkLook(&w);
        } else if (name == QLatin1String("PictureChooser")) {
            PictureChooserWindow w(main);
            w.show();
            checkLook(&w);
        } else if (name == QLatin1String("Setup")) {
            SetupDialog w(main);
            w.show();
            checkLook(&w);
        } else if (name == QLatin1String("BookletOptions")) {
            Print::PrintOptionsWindow w(main);
            w.show();
            checkLook(&w);
        } else if (name == QLatin1String("Preview")) {
            ScriptFolder folder;
            writeScript(QStringLiteral("PRINT.TMP"), pages(3));
            Print::previewPlayer().PlayVariables = QStringList { QString() };
            Print::PreviewReset();
            QVERIFY(Print::PreviewOpenScript(QStringLiteral("PRINT.TMP"), nullptr));
            Print::previewPlayer().CurrentPage = 0;
            QVERIFY(Print::PreviewPlay(Print::TargetScreen));
            Print::PreviewWindow w(main);
            w.show();
            checkLook(&w);
        } else if (name == QLatin1String("Calculator")) {
            main->showTool(MainWindow::Tool::Calculator);
            checkLook(CalculatorWindow::current());
            CalculatorWindow::closeCalculator();
        } else if (name == QLatin1String("Calendar")) {
            main->showTool(MainWindow::Tool::Calendar);
            checkLook(CalendarWindow::current());
            CalendarWindow::closeCalendar();
        } else if (name == QLatin1String("Jotter")) {
            main->showTool(MainWindow::Tool::Jotter);
            checkLook(JotterWindow::current());
            JotterWindow::closeJotter();
        } else if (name == QLatin1String("Email")) {
            EmailWindow w([] { return QImage(200, 280, QImage::Format_RGB32); }, main);
            w.show();
            checkLook(&w);
        } else if (name == QLatin1String("Find")) {
            FindWindow w(main);
            w.show();
            checkLook(&w);
        } else if (name == QLatin1String("Navigator")) {
            Navigator* w = showNavigator(main);
            checkLook(w);
            closeNavigator();
        } else if (name == QLatin1String("Hints")) {
            HintsWindow w(main);
            w.show();
            checkLook(&w);
        } else if (name == QLatin1String("Info")) {
            main->ShowInfoWindow();
            checkLook(main->findChild<InfoWindow*>());
        }
    }

    // The desktop turns dark while the program runs: the texts coloured against its background follow.
    void paletteChangeWhileRunning()
    {
        QApplication::setPalette(QPalette(QColor(0xef, 0xef, 0xef)));
        {
            MainWindow window;
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            Print::PreviewWindow preview(&window);
            preview.show();
            QVERIFY(QTest::qWaitForWindowExposed(&preview));
            QApplication::setPalette(darkPalette());
            QTest::qWait(50);
            verifyNone(unreadableAsDrawn(&window));
            verifyNone(unreadableAsDrawn(&preview));
        }
        QApplication::setPalette(darkPalette());
    }
};

int main(int argc, char** argv)
{
    // One screen of 2732 x 1536 pixels drawn at a scale of 2: 1366 x 768 to the program (at a scale of 1, one of
    // 1366 x 768 pixels).
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(QStringLiteral(R"({ "windowFrameMargins": true, "screens": [
        { "name": "Laptop", "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })")
                .arg(1366 * lookScale())
                .arg(768 * lookScale())
                .toUtf8());
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    qputenv("QT_SCALE_FACTOR", QByteArray::number(lookScale()));
    QApplication app(argc, argv);
    // OSTREL_LOOK_FONT_POINTS: the desktop's font at another size (a second run looks at a larger one).
    if (const double points = qEnvironmentVariable("OSTREL_LOOK_FONT_POINTS").toDouble(); points > 0) {
        QFont font = QApplication::font();
        font.setPointSizeF(points);
        QApplication::setFont(font);
    }
    TestLook test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_look.moc"
