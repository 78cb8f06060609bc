// SPDX-License-Identifier: GPL-3.0-or-later
// bench_mail: from the E-mail button's picture (a Letter page at the mailed size, 150 dots per inch) to the
// message accepted by a local SMTP server (aiosmtpd on 127.0.0.1): the bitmap buffer, the JPEG at quality
// 90 written as "EmailFile.jpg", and the MIME message sent through libcurl. The floor does the same work
// the plainest way: tjCompress2 on the same buffer, the bytes written to a file, and the curl program
// sending that file as a base64 MIME attachment to the same server. Each is run several times; the medians are
// compared. The last line is ratio=<ours / floor>.

#include "DIBSection.h"
#include "JpegFile.h"
#include "SmtpSender.h"
#include "SmtpTestServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <turbojpeg.h>
#include <vector>

namespace {

constexpr double Dpi = 150;
constexpr int Runs = 9;

// A Letter page as the preview draws a booklet page: a heading band, ruled rows of names and numbers.
QImage letterPage()
{
    QImage page(int(8.5 * Dpi), int(11 * Dpi), QImage::Format_RGB32);
    page.setDotsPerMeterX(int(Dpi / 0.0254));
    page.setDotsPerMeterY(int(Dpi / 0.0254));
    page.fill(Qt::white);
    QPainter p(&page);
    p.fillRect(QRectF(0.75 * Dpi, 0.6 * Dpi, 7 * Dpi, 0.35 * Dpi), QColor(0, 0, 128));
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
    p.drawText(QRectF(0.75 * Dpi, 0.6 * Dpi, 7 * Dpi, 0.35 * Dpi), Qt::AlignCenter, QStringLiteral("Addresses"));
    p.setFont(QFont(QStringLiteral("Times New Roman"), 10));
    for (int row = 0; row < 48; ++row) {
        const double y = 1.2 * Dpi + row * 0.19 * Dpi;
        p.setPen(Qt::black);
        p.drawText(QPointF(0.8 * Dpi, y), QStringLiteral("Name %1 Surname, 12 Long Street, Town").arg(row));
        p.drawText(QPointF(5.2 * Dpi, y), QStringLiteral("555-01%1").arg(row, 2, 10, QLatin1Char('0')));
        p.setPen(QColor(192, 192, 192));
        p.drawLine(QPointF(0.75 * Dpi, y + 0.05 * Dpi), QPointF(7.75 * Dpi, y + 0.05 * Dpi));
    }
    return page;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    SmtpTestServer server(QStringLiteral(OSTREL_SOURCE_DIR "/tests/mail/smtp_server.py"), {});
    if (!server.isRunning()) {
        std::fprintf(stderr, "no SMTP server: %s\n", qPrintable(server.error()));
        return 1;
    }
    const QImage page = letterPage();
    MailAccount account;
    account.server = QStringLiteral("127.0.0.1");
    account.port = server.port();
    account.security = MailSecurity::None;
    MailMessage message;
    message.from = QStringLiteral("me@example.org");
    message.to = QStringLiteral("friend@example.net");
    message.subject = QStringLiteral("Booklet page");

    // Ours: picture -> bitmap buffer -> JPEG file -> message accepted.
    std::vector<double> ours;
    qint64 jpegSize = 0;
    const QString file = dir.filePath(QStringLiteral("EmailFile.jpg"));
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer t;
        t.start();
        cDIBSection dib;
        dib.CreateFromPicture(page);
        const QByteArray jpeg = EncodeJpeg(dib, 90);
        WriteJpegFile(jpeg, file);
        message.picture = jpeg;
        const MailResult r = sendMail(account, message);
        ours.push_back(t.nsecsElapsed() / 1e6);
        if (!r.ok) {
            std::fprintf(stderr, "send failed: %s\n", qPrintable(r.text()));
            return 1;
        }
        jpegSize = jpeg.size();
    }

    // Floor: tjCompress2 on the same buffer, a plain file write, the curl program sending the file.
    cDIBSection dib;
    dib.CreateFromPicture(page);
    std::vector<double> floor;
    std::vector<double> compressOnly;
    const QString floorFile = dir.filePath(QStringLiteral("floor.jpg"));
    const QStringList curlArgs {
        QStringLiteral("-s"),          QStringLiteral("smtp://127.0.0.1:%1").arg(server.port()),
        QStringLiteral("--mail-from"), message.from,
        QStringLiteral("--mail-rcpt"), message.to,
        QStringLiteral("-H"),          QStringLiteral("Subject: ") + message.subject,
        QStringLiteral("-F"),          QStringLiteral("=@%1;type=image/jpeg;encoder=base64").arg(floorFile)
    };
    tjhandle tj = tjInitCompress();
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer t;
        t.start();
        unsigned char* out = nullptr;
        unsigned long size = 0;
        tjCompress2(tj, dib.DIBSectionBitsPtr(), dib.Width(), dib.BytesPerScanLine(), dib.Height(), TJPF_BGR, &out,
                    &size, TJSAMP_420, 90, TJFLAG_BOTTOMUP);
        compressOnly.push_back(t.nsecsElapsed() / 1e6);
        QFile f(floorFile);
        f.open(QIODevice::WriteOnly);
        f.write(reinterpret_cast<const char*>(out), qint64(size));
        f.close();
        tjFree(out);
        QProcess curl;
        curl.start(QStringLiteral("curl"), curlArgs);
        curl.waitForFinished(60000);
        floor.push_back(t.nsecsElapsed() / 1e6);
        if (curl.exitCode() != 0) {
            std::fprintf(stderr, "curl failed: %s\n", curl.readAllStandardError().constData());
            return 1;
        }
    }
    tjDestroy(tj);

    const double oursMs = median(ours);
    const double floorMs = median(floor);
    std::printf("page picture %dx%d (Letter at %.0f dpi), JPEG quality 90: %lld bytes\n", page.width(), page.height(),
                Dpi, jpegSize);
    std::printf("messages accepted by the server: %d\n", server.messageCount());
    std::printf("ours (buffer, JPEG file, MIME message over SMTP): median %.1f ms of %d runs\n", oursMs, Runs);
    std::printf("floor (tjCompress2 %.1f ms, file, curl program sending it): median %.1f ms of %d runs\n",
                median(compressOnly), floorMs, Runs);
    std::printf("ratio=%.3f\n", oursMs / floorMs);
    return 0;
}
