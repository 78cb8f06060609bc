// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ours and the floor timed in turns, in blocks of four runs: ours, floor, floor, ours. Each block runs back to
// back, so a change of the machine's load between blocks falls on both sides alike, and within a block each side
// runs once first and once last, so what one run leaves behind for the next (files to free, the disk still
// writing) weighs on both alike. A block's ratio is ours / floor for the same work, each side by the faster of
// its two runs (a burst of load only ever slows a run down); the figure is the median of the blocks' ratios.

#include <algorithm>
#include <cstdio>
#include <vector>

namespace BenchPairs {

struct Result {
    std::vector<double> ours, floor; // milliseconds, run by run, two of each per block
    std::vector<double> ratios; // per block

    static double median(std::vector<double> v)
    {
        if (v.empty())
            return -1;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    double medianRatio() const { return median(ratios); }
    double medianOurs() const { return median(ours); }
    double medianFloor() const { return median(floor); }
    double bestOurs() const { return ours.empty() ? -1 : *std::min_element(ours.begin(), ours.end()); }
    double bestFloor() const { return floor.empty() ? -1 : *std::min_element(floor.begin(), floor.end()); }
    int runs() const { return int(ours.size()); }

    // "block 1: ours 297.1 + 299.0 ms, floor 236.4 + 240.1 ms, ratio 1.250", one line per block.
    void printBlocks() const
    {
        for (size_t i = 0; i < ratios.size(); ++i)
            std::printf("block %zu (ours, floor, floor, ours): ours %.1f + %.1f ms, floor %.1f + %.1f ms, ratio %.3f\n",
                        i + 1, ours[2 * i], ours[2 * i + 1], floor[2 * i], floor[2 * i + 1], ratios[i]);
    }
};

// `ours` and `floor` each do their work once and return the milliseconds it took (set-up not counted).
template<class Ours, class Floor>
Result interleave(int blocks, Ours ours, Floor floor)
{
    Result r;
    for (int i = 0; i < blocks; ++i) {
        const double o1 = ours();
        const double f1 = floor();
        const double f2 = floor();
        const double o2 = ours();
        r.ours.insert(r.ours.end(), { o1, o2 });
        r.floor.insert(r.floor.end(), { f1, f2 });
        r.ratios.push_back(std::min(o1, o2) / std::min(f1, f2));
    }
    return r;
}

} // namespace BenchPairs
