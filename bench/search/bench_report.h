// Keeps the time of every benchmark run and prints the closing summary table.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace falbrix::bench {

// Runs a benchmark several times and reports the fastest repetition: other work on the machine
// only ever adds time.
benchmark::internal::Benchmark* keepFastest(benchmark::internal::Benchmark* benchmark);

// The console output of the fastest repetitions, and their real time per iteration remembered
// by name.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal; one plain table, whatever counters the runs carry.
    RecordingReporter();
    void ReportRuns(const std::vector<Run>& runs) override;
    // Seconds per iteration of the fastest repetition; NaN when the benchmark did not run
    // (filtered out, failed).
    double seconds(const std::string& name) const;

private:
    std::map<std::string, double> m_seconds;
};

// What the checks before the timing found out about one query.
struct QueryFacts {
    std::string name;
    std::string text;
    std::string peer; // how FTS5 was asked
    size_t words = 0; // matching index words, over all terms
    size_t codes = 0; // position codes read
    size_t pages = 0; // our hit rows
    size_t peerPages = 0;
    bool agree = false;
};

// Benchmark names the summary reads.
std::string oursName(const std::string& query);
std::string floorName(const std::string& query);
std::string rowsName(const std::string& query);
std::string peerName(const std::string& query);
inline const char* const kOpenName = "open+countWords";
inline const char* const kMemchrName = "memchr scan of data.txt";
inline const char* const kBandwidthName = "memory bandwidth";
inline constexpr size_t kBandwidthBytes = size_t{512} << 20;

void printSummary(std::ostream& out, const RecordingReporter& times,
                  const std::vector<QueryFacts>& queries);

} // namespace falbrix::bench
