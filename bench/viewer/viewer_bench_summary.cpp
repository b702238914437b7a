/*
 * Gathers the time of each repetition while the benchmark library reports its runs, then prints
 * medians, spreads and viewer-to-poppler ratios beside the memory figures. ReportRuns files the
 * times under the benchmark function's name and printSummary looks the same names up, so it
 * belongs after the runs; a name with no recorded times gives zeros. Times and memory both go
 * through spreadOf and printRow.
 */
#include "bench/viewer/viewer_bench_summary.h"

#include <algorithm>

namespace falbrix::bench {

namespace {

struct Spread {
    double median = 0;
    double low = 0;
    double high = 0;
};

// Takes a copy because sorting reorders the list. {4, 1, 3, 2} gives the median (2 + 3) / 2 = 2.5,
// low 1 and high 4; an empty list gives zeros.
Spread spreadOf(std::vector<double> values) {
    if (values.empty()) {
        return {};
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    const double median =
        values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    return {median, values.front(), values.back()};
}

void printRow(std::FILE* out, const char* what, const Spread& viewer, const Spread& poppler,
              const char* unit, const char* goal) {
    // A poppler median of zero prints the ratio as 0.00 instead of dividing by it.
    std::fprintf(out, "%-34s %8.1f %-3s (%6.1f-%6.1f) %8.1f %-3s (%6.1f-%6.1f) %6.2f  %s\n", what,
                 viewer.median, unit, viewer.low, viewer.high, poppler.median, unit, poppler.low,
                 poppler.high, poppler.median > 0 ? viewer.median / poppler.median : 0.0, goal);
}

std::vector<double> megabytes(const std::vector<Resident>& measured, bool net) {
    std::vector<double> values;
    for (const Resident& resident : measured) {
        // Capping what is subtracted keeps the unsigned result from wrapping: after 50 and before
        // 80 give 50 - 50 = 0.
        const size_t bytes =
            net ? resident.after - std::min(resident.after, resident.before) : resident.after;
        values.push_back(static_cast<double>(bytes) / (1024.0 * 1024.0));
    }
    return values;
}

} // namespace

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // Aggregate runs (mean, median and the like) would count as extra repetitions, and a
        // failed run has no usable time.
        if (run.run_type != Run::RT_Iteration || run.error_occurred) {
            continue;
        }
        Times& times = m_times[run.run_name.function_name];
        // The library gives these in the benchmark's own time unit, so the "ms" of the table holds
        // only for benchmarks set to milliseconds.
        times.real.push_back(run.GetAdjustedRealTime());
        times.cpu.push_back(run.GetAdjustedCPUTime());
    }
    ConsoleReporter::ReportRuns(runs);
}

void SummaryReporter::printSummary(std::FILE* out, const std::vector<Resident>& viewer,
                                   const std::vector<Resident>& poppler,
                                   size_t pageImageBytes) const {
    const auto times = [this](const char* name) {
        const auto found = m_times.find(name);
        return found != m_times.end() ? found->second : Times{};
    };
    std::fprintf(out, "\nMedian (lowest-highest) of %zu repetitions, file warm in the page cache\n",
                 times("ViewerPageThrough50").real.size());
    std::fprintf(out, "%-34s %-27s %-27s %6s  %s\n", "", "falbrix-viewer", "poppler alone", "ratio",
                 "goal");
    printRow(out, "open at page 500, real time", spreadOf(times("ViewerOpenAtPage500").real),
             spreadOf(times("PopplerOpenAtPage500").real), "ms", "<= 1.3");
    printRow(out, "paging 50 pages, real time", spreadOf(times("ViewerPageThrough50").real),
             spreadOf(times("PopplerPageThrough50").real), "ms", "<= 1.3");
    printRow(out, "paging 50 pages, CPU of all threads", spreadOf(times("ViewerPageThrough50").cpu),
             spreadOf(times("PopplerPageThrough50").cpu), "ms", "<= 1.2");
    printRow(out, "resident after 100 pages", spreadOf(megabytes(viewer, false)),
             spreadOf(megabytes(poppler, false)), "MB", "<= 2");
    printRow(out, "  of it opening and paging took", spreadOf(megabytes(viewer, true)),
             spreadOf(megabytes(poppler, true)), "MB", "");
    std::fprintf(out, "one page's image: %.1f MB\n",
                 static_cast<double>(pageImageBytes) / (1024.0 * 1024.0));
}

} // namespace falbrix::bench
