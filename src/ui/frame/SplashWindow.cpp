// SPDX-License-Identifier: GPL-3.0-or-later
#include "SplashWindow.h"

#include "Settings.h"
#include "Startup.h"
#include "Units.h"
#include "WindowShapes.h"

#include <QApplication>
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
    m_timer.setInterval(13);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SplashWindow::Timer1_Timer);
}

void SplashWindow::startHandOver()
{
    m_ticks = 0;
    m_timer.start();
}

void SplashWindow::Timer1_Timer()
{
    m_ticks += 1;
    if (m_ticks >= 75) {
        m_timer.stop();
        emit handOver();
    }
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

MainWindow* LoadOstrel(SplashWindow* splash)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto* main = new MainWindow;
    main->setAttribute(Qt::WA_DeleteOnClose);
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
