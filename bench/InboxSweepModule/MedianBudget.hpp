#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace InboxSweepModuleBenchmarks {

/// The budget holds for the median run, so one run slowed by a loaded machine does not fail it.
class Median {
public:
    void add(std::chrono::steady_clock::duration elapsed) {
        seconds_.push_back(std::chrono::duration<double>(elapsed).count());
    }
    void check(benchmark::State& state, double budgetSeconds, const std::string& what) {
        if (seconds_.empty()) {
            return;
        }
        std::nth_element(seconds_.begin(), seconds_.begin() + seconds_.size() / 2, seconds_.end());
        const double median = seconds_[seconds_.size() / 2];
        if (median > budgetSeconds) {
            state.SkipWithError(("over the budget for " + what + ": " + std::to_string(median * 1000) + " ms").c_str());
        }
    }

private:
    std::vector<double> seconds_;
};

} // namespace InboxSweepModuleBenchmarks
