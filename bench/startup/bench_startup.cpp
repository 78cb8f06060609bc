// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: from starting `ostrel --home DIR` on a records database of 10,000 addresses until its main
// window is shown and every pending event has run (OSTREL_QUIT_WHEN_IDLE), against the floor of a minimal
// widgets program that shows one window and ends the same way (bench_startup_minimal); wall time and peak
// memory of each, several runs taking turns, on the offscreen platform.

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Sample {
    double ms = 0;
    long maxRssKb = 0;
    int status = -1;
};

// Runs a program to its end; its wall time and its own peak resident memory.
Sample runChild(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execv(args[0], args.data());
        _exit(127);
    }
    Sample s;
    rusage usage {};
    int status = 0;
    wait4(pid, &status, 0, &usage);
    s.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    s.maxRssKb = usage.ru_maxrss;
    s.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return s;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("OSTREL_UNATTENDED", "1", 1);
    setenv("OSTREL_QUIT_WHEN_IDLE", "1", 1);
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    const std::string ostrel = OSTREL_EXE;
    const std::string minimal = MINIMAL_EXE;
    const std::string homePath = home.path().toStdString();

    // The first start makes the settings, the databases and the pictures; then 10,000 addresses go in.
    Sample first = runChild({ostrel, "--home", homePath});
    if (first.status != 0) {
        std::fprintf(stderr, "bench_startup: the first start of %s failed (%d)\n", ostrel.c_str(), first.status);
        return 1;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(home.filePath(QStringLiteral("OSTREL.MDB")));
        if (!db.open())
            qFatal("cannot open the records database");
        QSqlQuery q(db);
        db.transaction();
        q.prepare(QStringLiteral("INSERT INTO ADDRESS (NAME, EMAIL, HOMEPHONE, ADDRESS, PRINT) VALUES (?, ?, ?, ?, 1)"));
        for (int i = 0; i < 10000; ++i) {
            q.addBindValue(QStringLiteral("Member %1").arg(i, 5, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("member%1@mail.example").arg(i));
            q.addBindValue(QStringLiteral("555-%1").arg(i, 5, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("%1 Old Road\nOldtown OT %2").arg(i).arg(i % 999));
            if (!q.exec())
                qFatal("%s", qPrintable(q.lastError().text()));
        }
        db.commit();
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));

    const int runs = 5;
    std::vector<double> ostrelMs, minimalMs, versionMs;
    long ostrelRss = 0, minimalRss = 0;
    for (int i = 0; i < runs; ++i) {
        const Sample o = runChild({ostrel, "--home", homePath});
        const Sample m = runChild({minimal});
        // Loading and ending the program alone, with no window and no file: what the start pays before any of
        // its own work.
        versionMs.push_back(runChild({ostrel, "--version"}).ms);
        if (o.status != 0 || m.status != 0) {
            std::fprintf(stderr, "bench_startup: a run failed (ostrel %d, minimal %d)\n", o.status, m.status);
            return 1;
        }
        ostrelMs.push_back(o.ms);
        minimalMs.push_back(m.ms);
        ostrelRss = std::max(ostrelRss, o.maxRssKb);
        minimalRss = std::max(minimalRss, m.maxRssKb);
    }
    const double o = median(ostrelMs), m = median(minimalMs);
    std::printf("runs: %d of each, median wall time\n", runs);
    std::printf("ostrel --home DIR (10,000 addresses) to the main window shown and idle: %.1f ms, peak memory %ld KB\n",
                o, ostrelRss);
    std::printf("minimal widgets program, one window shown and idle:              %.1f ms, peak memory %ld KB\n", m,
                minimalRss);
    std::printf("ostrel --version (the program loaded and ended, no window):      %.1f ms\n", median(versionMs));
    std::printf("of the start, the splash stays up for its 75 timer ticks (about a second) before the main window\n");
    std::printf("peak memory, ostrel / minimal: %.2f\n", double(ostrelRss) / double(minimalRss));
    std::printf("ratio=%.2f\n", o / m);
    return 0;
}
