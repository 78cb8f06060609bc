// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ours and the floor timed in turns (ours, floor, floor, ours, ...): each pair runs back to back, so a change
// of the machine's load between pairs falls on both sides alike, and the side that goes first alternates.
// The figure is the median of the pairs' ratios (ours / floor for the same work).

#include <algorithm>
#include <cstdio>
#include <vector>

namespace BenchPairs {

struct Result {
    std::vector<double> ours, floor, ratios; // milliseconds, and ours / floor, pair by pair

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

    // "pair 1: ours 297.1 ms, floor 236.4 ms, ratio 1.26 (ours first)", one line per pair.
    void printPairs() const
    {
        for (size_t i = 0; i < ratios.size(); ++i)
            std::printf("pair %zu: ours %.1f ms, floor %.1f ms, ratio %.3f (%s first)\n", i + 1, ours[i], floor[i],
                        ratios[i], i % 2 ? "floor" : "ours");
    }
};

// `ours` and `floor` each do their work once and return the milliseconds it took (set-up not counted).
template<class Ours, class Floor>
Result interleave(int pairs, Ours ours, Floor floor)
{
    Result r;
    for (int i = 0; i < pairs; ++i) {
        double o, f;
        if (i % 2 == 0) {
            o = ours();
            f = floor();
        } else {
            f = floor();
            o = ours();
        }
        r.ours.push_back(o);
        r.floor.push_back(f);
        r.ratios.push_back(o / f);
    }
    return r;
}

} // namespace BenchPairs
