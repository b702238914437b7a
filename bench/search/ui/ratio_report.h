// The console output of the benchmarks, and a closing line per goal: the fastest repetition of
// a benchmark against the fastest of its plain counterpart, with the spread of both.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace falbrix::bench {

inline constexpr int kRepetitions = 5;

// For Apply: the benchmark in milliseconds, run kRepetitions times with every repetition shown.
void repeated(benchmark::internal::Benchmark* benchmark);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    // "ours / plain: 2.1x (goal under 3x) met", with the fastest and slowest repetition of each.
    void printGoal(const std::string& ours, const std::string& plain, double goal) const;
    // The same without a goal.
    void printRatio(const std::string& ours, const std::string& plain) const;

private:
    // A goal of 0 is none.
    void printComparison(const std::string& ours, const std::string& plain, double goal) const;

    struct Times {
        double fastest = 0; // seconds per iteration
        double slowest = 0;
    };
    std::map<std::string, Times> m_times;
};

// Runs the registered benchmarks and closes with the comparison of ours against plain (goal
// 0: none). Returns main's exit status.
int runComparison(int argc, char** argv, const std::string& ours, const std::string& plain,
                  double goal);

} // namespace falbrix::bench
