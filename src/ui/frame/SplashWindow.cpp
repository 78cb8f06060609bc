// SPDX-License-Identifier: GPL-3.0-or-later
#include "SplashWindow.h"

#include "Settings.h"
#include "Startup.h"
#include "Units.h"
#include "WindowShapes.h"

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <QTimer>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

#include "CalendarWindow.h"
#include "MainWindow.h"
#include "Navigator.h"
#include "WindowFit.h"

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Startup"));
    setWindowTitle(QStringLiteral("Ostrel 2006"));
    setAccessibleName(QStringLiteral("Ostrel 2006"));
    setFixedSize(twipsToPixelsX(9345), twipsToPixelsY(4785));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* title = new QLabel(QStringLiteral("Ostrel 2006"), this);
    QFont titleFont(QStringLiteral("Arial"), 26);
    titleFont.setPointSizeF(26.25);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    title->setGeometry(twipsToPixelsX(2900), twipsToPixelsY(400), twipsToPixelsX(6000), twipsToPixelsY(800));

    auto* line = new QLabel(tr("Your immediate Ostrel source "), this);
    QFont lineFont(QStringLiteral("Arial"), 12);
    lineFont.setBold(true);
    line->setFont(lineFont);
    line->setStyleSheet(QStringLiteral("color: #0000ff; background: transparent;"));
    line->setGeometry(twipsToPixelsX(2900), twipsToPixelsY(2300), twipsToPixelsX(6000), twipsToPixelsY(400));

    auto* version = new QLabel(tr(" Build #%1").arg(programRevision()), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    version->setStyleSheet(QStringLiteral("color: #404040; background: transparent;"));
    version->setGeometry(twipsToPixelsX(2900), twipsToPixelsY(4200), twipsToPixelsX(4000), twipsToPixelsY(300));

    // Centred across the screen, 1500 twips from its top.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.left() + area.width() / 2 - width() / 2, area.top() + twipsToPixelsY(1500));
    }
    ROUND_FORM(this, 12, 1, 1);

    // 75 ticks of 13 ms keep the splash up for about a second (a timer here really ticks every 1 ms).
    m_timer.setInterval(TickInterval);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SplashWindow::Timer1_Timer);
}

void SplashWindow::startHandOver(std::function<void()> meanwhile)
{
    m_ticks = 0;
    m_workDone = !meanwhile;
    m_clock.start();
    m_timer.start(TickInterval);
    if (meanwhile)
        QTimer::singleShot(0, this, [this, meanwhile = std::move(meanwhile)] {
            meanwhile();
            m_workDone = true;
            if (m_ticks >= HandOverTicks)
                emit handOver();
        });
}

void SplashWindow::Timer1_Timer()
{
    m_ticks += 1;
    if (m_ticks >= HandOverTicks) {
        if (m_workDone)
            emit handOver();
        return;
    }
    // Each tick is due a whole interval after the one before was due, not after it ran.
    const qint64 due = qint64(m_ticks + 1) * TickInterval;
    m_timer.start(int(std::max<qint64>(0, due - m_clock.elapsed())));
}

void SplashWindow::paintEvent(QPaintEvent*)
{
    // The background picture: a deep blue band behind the title, a book with a red ribbon on the left.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int band = twipsToPixelsY(2100);
    QLinearGradient sky(0, 0, width(), band);
    sky.setColorAt(0, QColor(10, 30, 110));
    sky.setColorAt(1, QColor(40, 100, 200));
    p.fillRect(QRect(0, 0, width(), band), sky);
    p.fillRect(QRect(0, band, width(), 3), QColor(200, 40, 40));

    const QRectF book(twipsToPixelsX(500), twipsToPixelsY(700), twipsToPixelsX(1900), twipsToPixelsY(2700));
    QPainterPath cover;
    cover.addRoundedRect(book, 8, 8);
    p.fillPath(cover, QColor(150, 30, 30));
    p.setPen(QPen(QColor(90, 10, 10), 2));
    p.drawPath(cover);
    p.fillRect(QRectF(book.left() + 10, book.top() + 10, book.width() - 20, book.height() - 20), QColor(250, 245, 230));
    p.setPen(QPen(QColor(120, 120, 160), 1));
    for (double y = book.top() + 30; y < book.bottom() - 20; y += 12)
        p.drawLine(QPointF(book.left() + 20, y), QPointF(book.right() - 20, y));
    p.fillRect(QRectF(book.center().x() - 6, book.top(), 12, book.height() * 0.7), QColor(200, 40, 40));
}

namespace {

// Draws a window once off the screen, so that the fonts, glyphs and pictures it shows are loaded and its
// layouts settled before it is shown.
void drawOffScreen(QWidget* window)
{
    window->ensurePolished();
    QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
    window->render(&image);
}

} // namespace

MainWindow* PrepareOstrel()
{
    auto* main = new MainWindow;
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->prepareAtStart();
    drawOffScreen(main);
    if (SettingTrue(readSetting(QStringLiteral("PromptScreen")), true))
        drawOffScreen(prepareNavigator(main));
    return main;
}

MainWindow* LoadOstrel(SplashWindow* splash, MainWindow* prepared)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MainWindow* main = prepared;
    if (!main) {
        main = new MainWindow;
        main->setAttribute(Qt::WA_DeleteOnClose);
    }
    main->setSplash(splash);
    main->showAtStart();
    QApplication::processEvents();
    if (SettingTrue(readSetting(QStringLiteral("PromptScreen")), true))
        main->showTool(MainWindow::Tool::Navigator);
    // The calendar greets the user at start-up once the main window has settled (its activation would
    // close a calendar shown before it).
    if (SettingTrue(readSetting(QStringLiteral("CalendarStart")), true))
        QTimer::singleShot(250, main, [main] {
            main->showTool(MainWindow::Tool::Calendar);
            // The calendar stands over the main window's middle, where the navigator may already be.
            WindowFit::moveClearOf(currentNavigator(), CalendarWindow::current());
        });
    QApplication::processEvents();
    QApplication::restoreOverrideCursor();
    return main;
}
