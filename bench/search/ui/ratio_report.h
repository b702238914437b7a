// The console output of the benchmarks, and a closing line per goal: the fastest repetition of
// a benchmark against the fastest of its plain counterpart, with the spread of both.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace falbrix::bench {

inline constexpr int kRepetitions = 5;

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    // "ours / plain: 2.1x (goal under 3x) met", with the fastest and slowest repetition of each.
    void printGoal(const std::string& ours, const std::string& plain, double goal) const;

private:
    struct Times {
        double fastest = 0; // seconds per iteration
        double slowest = 0;
    };
    std::map<std::string, Times> m_times;
};

} // namespace falbrix::bench
