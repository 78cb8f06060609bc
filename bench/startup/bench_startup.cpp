// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: `ostrel --home DIR` on a records database of 10,000 addresses, from its start until its main
// window is shown, every pending event has run (OSTREL_QUIT_WHEN_IDLE) and it has ended, against the floor of
// a minimal widgets program that shows one window and ends the same way (bench_startup_minimal); several runs
// taking turns, on the offscreen platform.
//
// The splash's pause of 75 ticks is the program's own (about a second). The program notes when the pause
// begins and when it hands over (OSTREL_START_TIMES); the figure is the work past the pause, from the
// hand-over to the program's end, against the floor's whole run. The work before the pause, the pause's own
// length and the whole start are printed beside it, with the peak memory of each program.

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Sample {
    std::chrono::steady_clock::time_point start, end;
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
    s.start = start;
    s.end = std::chrono::steady_clock::now();
    s.ms = std::chrono::duration<double, std::milli>(s.end - start).count();
    s.maxRssKb = usage.ru_maxrss;
    s.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return s;
}

// The moment named `what` in the program's OSTREL_START_TIMES file, on the steady clock (CLOCK_MONOTONIC).
std::chrono::steady_clock::time_point startMoment(const std::string& file, const std::string& what)
{
    std::FILE* f = std::fopen(file.c_str(), "r");
    if (!f)
        return {};
    char name[64];
    long long ns = 0;
    std::chrono::steady_clock::time_point found {};
    while (std::fscanf(f, "%63s %lld", name, &ns) == 2)
        if (what == name)
            found = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns));
    std::fclose(f);
    return found;
}

double msBetween(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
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

    const std::string times = home.filePath(QStringLiteral("start-times.txt")).toStdString();
    setenv("OSTREL_START_TIMES", times.c_str(), 1);
    const int runs = 7;
    std::vector<double> ostrelMs, minimalMs, versionMs, beforeMs, pauseMs, pastMs;
    long ostrelRss = 0, minimalRss = 0;
    for (int i = 0; i < runs; ++i) {
        std::remove(times.c_str());
        const Sample o = runChild({ostrel, "--home", homePath});
        const auto pause = startMoment(times, "pause");
        const auto handOver = startMoment(times, "hand-over");
        const Sample m = runChild({minimal});
        // Loading and ending the program alone, with no window and no file: what the start pays before any of
        // its own work.
        versionMs.push_back(runChild({ostrel, "--version"}).ms);
        if (o.status != 0 || m.status != 0) {
            std::fprintf(stderr, "bench_startup: a run failed (ostrel %d, minimal %d)\n", o.status, m.status);
            return 1;
        }
        if (pause == std::chrono::steady_clock::time_point {} || handOver < pause) {
            std::fprintf(stderr, "bench_startup: the program did not note its pause in %s\n", times.c_str());
            return 1;
        }
        ostrelMs.push_back(o.ms);
        beforeMs.push_back(msBetween(o.start, pause));
        pauseMs.push_back(msBetween(pause, handOver));
        pastMs.push_back(msBetween(handOver, o.end));
        minimalMs.push_back(m.ms);
        ostrelRss = std::max(ostrelRss, o.maxRssKb);
        minimalRss = std::max(minimalRss, m.maxRssKb);
    }
    const double past = median(pastMs), m = median(minimalMs);
    std::printf("runs: %d of each, taking turns; medians of wall time\n", runs);
    std::printf("ostrel --home DIR (10,000 addresses), the whole start until it ended: %.1f ms, peak memory %ld KB\n",
                median(ostrelMs), ostrelRss);
    std::printf("  before the pause (loading, settings, lock, splash, database check): %.1f ms\n", median(beforeMs));
    std::printf("  the pause, 75 ticks of 13 ms (the main window is built in it):     %.1f ms\n", median(pauseMs));
    std::printf("  past the pause (showing the main window and the navigator, ending): %.1f ms\n", past);
    std::printf("minimal widgets program, one window shown, idle and ended:          %.1f ms, peak memory %ld KB\n", m,
                minimalRss);
    std::printf("ostrel --version (the program loaded and ended, no window):         %.1f ms\n", median(versionMs));
    std::printf("peak memory, ostrel / minimal: %.2f\n", double(ostrelRss) / double(minimalRss));
    std::printf("work past the pause / minimal program: ratio below\n");
    std::printf("ratio=%.2f\n", past / m);
    return 0;
}
