#include "bench_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unistd.h>

namespace falbrix::bench {
namespace {

constexpr int kRepetitions = 3;
constexpr const char* kFastest = "fastest";

double smallest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

// Missing measurements are NaN and print as "-".
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

std::string formatSeconds(double seconds) {
    if (std::isnan(seconds)) {
        return "-";
    }
    char text[32];
    if (seconds >= 1) {
        std::snprintf(text, sizeof text, "%.2f s", seconds);
    } else if (seconds >= 1e-3) {
        std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    } else if (seconds >= 1e-6) {
        std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
    } else {
        std::snprintf(text, sizeof text, "%.0f ns", seconds * 1e9);
    }
    return text;
}

double ratio(double a, double b) {
    return b > 0 ? a / b : kMissing;
}

std::string formatRatio(double value, const char* format) {
    if (std::isnan(value)) {
        return "-";
    }
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

const char* verdict(bool met) {
    return met ? "met" : "MISSED";
}

} // namespace

RecordingReporter::RecordingReporter()
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

benchmark::internal::Benchmark* keepFastest(benchmark::internal::Benchmark* benchmark) {
    return benchmark->Repetitions(kRepetitions)
        ->ComputeStatistics(kFastest, smallest)
        ->DisplayAggregatesOnly(true);
}

void RecordingReporter::ReportRuns(const std::vector<Run>& runs) {
    std::vector<Run> shown;
    for (const Run& run : runs) {
        const bool fastest = run.run_type == Run::RT_Aggregate && run.aggregate_name == kFastest;
        if (run.error_occurred) {
            shown.push_back(run);
        } else if ((fastest || run.run_type == Run::RT_Iteration) && run.iterations > 0) {
            m_seconds[run.run_name.function_name] =
                run.real_accumulated_time / static_cast<double>(run.iterations);
            shown.push_back(run);
        }
    }
    ConsoleReporter::ReportRuns(shown);
}

double RecordingReporter::seconds(const std::string& name) const {
    const auto found = m_seconds.find(name);
    return found == m_seconds.end() ? kMissing : found->second;
}

std::string oursName(const std::string& query) {
    return "ours/" + query;
}

std::string floorName(const std::string& query) {
    return "floor/" + query;
}

std::string rowsName(const std::string& query) {
    return "rows/" + query;
}

std::string peerName(const std::string& query) {
    return "fts5/" + query;
}

void printSummary(std::ostream& out, const RecordingReporter& times,
                  const std::vector<QueryFacts>& queries) {
    const double bandwidth =
        ratio(static_cast<double>(kBandwidthBytes), times.seconds(kBandwidthName));
    char line[512];
    out << "\n== Summary\n";
    out << "memory bandwidth (one thread, summing " << (kBandwidthBytes >> 20)
        << " MiB): " << formatRatio(bandwidth / 1e9, "%.1f GB/s") << "\n";
    const double open = times.seconds(kOpenName);
    const double memchr = times.seconds(kMemchrName);
    const double openRatio = ratio(open, memchr);
    std::snprintf(line, sizeof line, "%s: %s, %s: %s, ratio %s (goal <= 1.5x: %s)\n", kOpenName,
                  formatSeconds(open).c_str(), kMemchrName, formatSeconds(memchr).c_str(),
                  formatRatio(openRatio, "%.2fx").c_str(),
                  std::isnan(openRatio) ? "-" : verdict(openRatio <= 1.5));
    out << line << "\n";

    std::snprintf(line, sizeof line,
                  "%-13s %-24s %6s %8s %7s %10s %10s %10s %8s %10s %10s %9s %s\n", "query", "text",
                  "words", "codes", "pages", "ours", "floor", "at bw", "x floor", "rows only",
                  "FTS5", "ours/FTS5", "pages");
    out << line;
    // The exact query closest to its floor, and the query least ahead of FTS5.
    std::string closestExact = "-";
    double closestMultiple = kMissing;
    std::string leastAhead = "-";
    double leastSpeedup = kMissing;
    bool allMeasured = true;
    for (const QueryFacts& q : queries) {
        const double ours = times.seconds(oursName(q.name));
        const double floor = times.seconds(floorName(q.name));
        const double peer = times.seconds(peerName(q.name));
        const double rowsOnly = times.seconds(rowsName(q.name));
        const double atBandwidth = ratio(4.0 * static_cast<double>(q.codes), bandwidth);
        const double multiple = ratio(ours, floor);
        // ours/FTS5 reads better as 1/N, N being how many times faster we are.
        const double speedup = ratio(peer, ours);
        if (q.name.rfind("exact", 0) == 0 && !std::isnan(multiple) &&
            !(closestMultiple <= multiple)) {
            closestExact = q.name;
            closestMultiple = multiple;
        }
        allMeasured = allMeasured && !std::isnan(speedup);
        if (!std::isnan(speedup) && !(leastSpeedup <= speedup)) {
            leastAhead = q.name;
            leastSpeedup = speedup;
        }
        const std::string text = q.text.size() > 24 ? q.text.substr(0, 21) + "..." : q.text;
        const std::string agreement =
            q.agree ? "agree" : "DIFFER (" + std::to_string(q.peerPages) + " in FTS5)";
        std::snprintf(
            line, sizeof line, "%-13s %-24s %6zu %8zu %7zu %10s %10s %10s %8s %10s %10s %9s %s\n",
            q.name.c_str(), text.c_str(), q.words, q.codes, q.pages, formatSeconds(ours).c_str(),
            formatSeconds(floor).c_str(), formatSeconds(atBandwidth).c_str(),
            formatRatio(multiple, "%.0fx").c_str(), formatSeconds(rowsOnly).c_str(),
            formatSeconds(peer).c_str(), formatRatio(speedup, "1/%.1f").c_str(), agreement.c_str());
        out << line;
    }
    out << "\nfloor: summing the query's position codes in place, measured in this run; at bw: "
           "their bytes at the memory bandwidth above;\nrows only: writing the query's result "
           "rows, already made, into the row vector; FTS5: page rowids only, no rows.\n";
    out << "FTS5 was asked:\n";
    for (const QueryFacts& q : queries) {
        out << "  " << q.name << ": " << q.peer << "\n";
    }
    out << "goal, an exact query within 3x of its floor: " << verdict(closestMultiple <= 3)
        << " (closest: " << closestExact << " at " << formatRatio(closestMultiple, "%.0fx")
        << ")\n";
    out << "goal, every query kind at least 10x faster than FTS5: "
        << verdict(allMeasured && leastSpeedup >= 10) << " (least ahead: " << leastAhead << " at "
        << formatRatio(leastSpeedup, "1/%.1f") << ")\n";
}

} // namespace falbrix::bench
