// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Peak memory of one phase of a benchmark: the phase runs once more in a child process forked for it, whose
// high-water mark is reset as it begins, so the figure is what the phase needs on top of the same start
// (the fixture already made) and no phase inherits another's peak.

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace BenchMemory {

// The process's resident memory in KiB ("VmRSS") or its high-water mark ("VmHWM").
inline long statusKb(const char* key)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0 && line[n] == ':')
            kb = std::atol(line + n + 1);
    std::fclose(f);
    return kb;
}

struct Peak {
    long startKb = -1; // resident as the phase began
    long peakKb = -1; // the most resident while it ran
};

// Runs `phase` in a forked child and returns its memory; -1 figures when that could not be measured.
template<class Phase>
Peak ofChild(Phase phase)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // "5" resets the high-water mark to what is resident now.
        const int clear = open("/proc/self/clear_refs", O_WRONLY);
        if (clear >= 0) {
            (void)!write(clear, "5", 1);
            close(clear);
        }
        Peak p;
        p.startKb = statusKb("VmRSS");
        phase();
        p.peakKb = statusKb("VmHWM");
        (void)!write(fds[1], &p, sizeof p);
        _exit(0);
    }
    close(fds[1]);
    Peak p;
    if (pid < 0 || read(fds[0], &p, sizeof p) != sizeof p)
        p = {};
    close(fds[0]);
    if (pid > 0)
        waitpid(pid, nullptr, 0);
    return p;
}

// "peak memory: ours 41.2 MiB, floor 12.0 MiB (each from 9.8 MiB resident at its start)".
inline void print(const Peak& ours, const Peak& floor)
{
    std::printf("peak memory: ours %.1f MiB, floor %.1f MiB (each in its own child, from %.1f / %.1f MiB at its "
                "start)\n",
                ours.peakKb / 1024.0, floor.peakKb / 1024.0, ours.startKb / 1024.0, floor.startKb / 1024.0);
}

} // namespace BenchMemory
