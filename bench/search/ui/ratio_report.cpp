/*
 * Keeps the fastest and slowest time of each benchmark while the normal console output goes on,
 * then prints how two of them compare. The times are gathered as the runs are reported, so a
 * comparison printed before the benchmarks have run finds nothing.
 */
#include "bench/search/ui/ratio_report.h"

#include <algorithm>
#include <cstdio>

namespace falbrix::bench {

void repeated(benchmark::internal::Benchmark* benchmark) {
    // Aggregates alone would leave the reporter without times, since it takes in single
    // repetitions only.
    benchmark->Unit(benchmark::kMillisecond)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(false);
}

int runComparison(int argc, char** argv, const std::string& ours, const std::string& plain,
                  double goal) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (goal > 0)
        reporter.printGoal(ours, plain, goal);
    else
        reporter.printRatio(ours, plain);
    benchmark::Shutdown();
    return 0;
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Means, medians and other aggregates are not repetitions and would blur the extremes.
        if (run.run_type != Run::RT_Iteration || run.iterations == 0)
            continue;
        // The adjusted time is in the run's own unit: 250 ms / 1e3 gives 0.25 s.
        const double seconds =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        // The function name lacks the repetition suffix, so all repetitions share one entry, which
        // the first one fills.
        auto [entry, added] =
            m_times.try_emplace(run.run_name.function_name, Times{seconds, seconds});
        if (!added) {
            entry->second.fastest = std::min(entry->second.fastest, seconds);
            entry->second.slowest = std::max(entry->second.slowest, seconds);
        }
    }
}

void RatioReporter::printGoal(const std::string& ours, const std::string& plain,
                              double goal) const {
    printComparison(ours, plain, goal);
}

void RatioReporter::printRatio(const std::string& ours, const std::string& plain) const {
    printComparison(ours, plain, 0);
}

void RatioReporter::printComparison(const std::string& ours, const std::string& plain,
                                    double goal) const {
    const auto a = m_times.find(ours);
    const auto b = m_times.find(plain);
    // A benchmark left out by a filter has no entry, and a zero time cannot be a divisor.
    if (a == m_times.end() || b == m_times.end() || b->second.fastest <= 0) {
        std::printf("%s / %s: not measured\n", ours.c_str(), plain.c_str());
        return;
    }
    const double ratio = a->second.fastest / b->second.fastest;
    std::printf("%s / %s: %.2fx", ours.c_str(), plain.c_str(), ratio);
    // The goal itself does not pass: 30 ms against 10 ms is 3.00x, MISSED for a goal of 3.
    if (goal > 0)
        std::printf(" (goal under %.0fx) %s", goal, ratio < goal ? "met" : "MISSED");
    std::printf("; %s %.2f-%.2f ms, %s %.2f-%.2f ms, fastest to slowest of each\n", ours.c_str(),
                a->second.fastest * 1e3, a->second.slowest * 1e3, plain.c_str(),
                b->second.fastest * 1e3, b->second.slowest * 1e3);
}

} // namespace falbrix::bench
