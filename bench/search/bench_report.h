// Keeps the times of every benchmark and prints the closing summary tables.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace falbrix::bench {

inline constexpr int kRepetitions = 5;

// Runs a benchmark kRepetitions times and reports the median, fastest and slowest repetition
// (the machine is shared: the spread shows how much other work added).
benchmark::internal::Benchmark* repeated(benchmark::internal::Benchmark* benchmark);

// Real time per iteration over the repetitions of one benchmark.
struct Timing {
    double median;
    double fastest;
    double slowest;
};

// The console output of the aggregates, and the timings remembered by name.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal; one plain table, whatever counters the runs carry.
    RecordingReporter();
    void ReportRuns(const std::vector<Run>& runs) override;
    // NaN everywhere when the benchmark did not run (filtered out, failed).
    Timing timing(const std::string& name) const;
    double seconds(const std::string& name) const { return timing(name).median; }

private:
    std::map<std::string, Timing> m_timings;
};

// What the checks before the timing found out about one query and its peers.
struct PeerFacts {
    std::string name;      // "fts5 vocabulary", "xapian", ...
    std::string benchmark; // its warm benchmark's name for this query
    std::string cold;      // its cold benchmark's name
    size_t pages = 0;
    bool agree = false; // the same pages as ours, with the same texts
};

struct QueryFacts {
    std::string name;
    std::string text;
    size_t words = 0; // matching index words, over all terms
    size_t codes = 0; // position codes read
    size_t pages = 0; // our hit rows
    std::vector<PeerFacts> peers;
};

// Benchmark names the summary reads.
std::string oursName(const std::string& query);
std::string coldOursName(const std::string& query);
std::string searchName(const std::string& query); // ours without the texts
std::string floorName(const std::string& query);
std::string textsName(const std::string& query);
std::string peerName(const std::string& peer, const std::string& query);
std::string coldPeerName(const std::string& peer, const std::string& query);
inline const char* const kOpenName = "open+countWords";
inline const char* const kMemchrName = "memchr scan of data.txt";
inline const char* const kBandwidthName = "memory bandwidth";
inline constexpr size_t kBandwidthBytes = size_t{512} << 20;

void printSummary(std::ostream& out, const RecordingReporter& times,
                  const std::vector<QueryFacts>& queries);

} // namespace falbrix::bench
