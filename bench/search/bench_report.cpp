/*
 * Turns benchmark runs into a timing table and a printed verdict on the speed goals. While the
 * benchmarks run, the reporter picks the median, min and max aggregates out of the runs it is
 * handed and files them under the benchmark's name; the summary later looks them up by the same
 * names, so it has to be printed after the runs. A time that was not recorded is NaN, and this
 * passes through the ratios and comes out as "-" in the tables. Goals are judged from the ratios,
 * where a NaN compares false.
 */
#include "bench/search/bench_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unistd.h>

namespace falbrix::bench {
namespace {

// NaN rather than 0, because a 0 would read as an infinitely fast run. Every ordered comparison
// with it is false, so tests that may meet it use isnan or are worded to give the wanted answer on
// false.
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

// The empty case is caught first because min_element would return end(), which must not be
// dereferenced.
double smallest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double largest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// Missing measurements print as "-".
std::string formatSeconds(double seconds) {
    // NaN would fail each threshold below and end up in the nanosecond branch, so it is caught
    // first. With a real value the first threshold reached picks the unit: 0.0025 is below 1 but
    // not below 1e-3, and prints as "2.50 ms".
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

std::string formatSpread(const Timing& t) {
    return formatSeconds(t.fastest) + " - " + formatSeconds(t.slowest);
}

// NaN when b is zero, negative or itself missing, since b > 0 is false for all three; a missing a
// carries through the division.
double ratio(double a, double b) {
    return b > 0 ? a / b : kMissing;
}

// The format must hold exactly one conversion for a double; 12.34 with "%.1fx" gives "12.3x".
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

// The peer of a kind ("fts5", "xapian") that answered a query fastest.
const PeerFacts* fastestPeer(const QueryFacts& q, const RecordingReporter& times,
                             const std::string& kind, bool cold) {
    const PeerFacts* fastest = nullptr;
    for (const PeerFacts& peer : q.peers) {
        // rfind from position 0 is a prefix test, so several routes of one kind count together as
        // long as their names begin with it.
        if (peer.name.rfind(kind, 0) != 0) {
            continue;
        }
        // Peers without a time are passed over, so the result is null when no peer of the kind was
        // measured. The pointer leads into q.peers and lives only as long as the query's facts.
        const double seconds = times.seconds(cold ? peer.cold : peer.benchmark);
        if (!std::isnan(seconds) &&
            (!fastest || seconds < times.seconds(cold ? fastest->cold : fastest->benchmark))) {
            fastest = &peer;
        }
    }
    return fastest;
}

// Per query, our time and each peer's, with how many times faster we are; returns the least
// lead over the fastest route of each peer kind, by kind.
std::map<std::string, std::pair<std::string, double>>
printPeers(std::ostream& out, const RecordingReporter& times,
           const std::vector<QueryFacts>& queries, bool cold) {
    char line[512];
    std::snprintf(line, sizeof line, "%-13s %-18s %8s %-7s %10s %24s %10s\n", "query", "who",
                  "pages", "pages", "median", "fastest - slowest", "ours x");
    out << line;
    std::map<std::string, std::pair<std::string, double>> least;
    for (const QueryFacts& q : queries) {
        const Timing ours = times.timing(cold ? coldOursName(q.name) : oursName(q.name));
        std::snprintf(line, sizeof line, "%-13s %-18s %8zu %-7s %10s %24s\n", q.name.c_str(),
                      "ours", q.pages, "", formatSeconds(ours.median).c_str(),
                      formatSpread(ours).c_str());
        out << line;
        for (const PeerFacts& peer : q.peers) {
            const Timing theirs = times.timing(cold ? peer.cold : peer.benchmark);
            const double lead = ratio(theirs.median, ours.median);
            std::snprintf(line, sizeof line, "%-13s %-18s %8zu %-7s %10s %24s %10s\n", "",
                          peer.name.c_str(), peer.pages, peer.agree ? "agree" : "DIFFER",
                          formatSeconds(theirs.median).c_str(), formatSpread(theirs).c_str(),
                          formatRatio(lead, "%.1fx").c_str());
            out << line;
        }
        for (const char* kind : {"fts5", "xapian"}) {
            const PeerFacts* fastest = fastestPeer(q, times, kind, cold);
            const double lead =
                fastest
                    ? ratio(times.seconds(cold ? fastest->cold : fastest->benchmark), ours.median)
                    : kMissing;
            // The first query sets the entry, later ones replace it only with a smaller lead: 14,
            // 9, 20 leaves 9. A missing lead also replaces it and then stays, because no number is
            // less than NaN; one unmeasured query thus keeps the kind's goal from counting as met.
            auto [entry, added] = least.try_emplace(kind, q.name, lead);
            if (!added && (std::isnan(lead) || lead < entry->second.second)) {
                entry->second = {q.name, lead};
            }
        }
    }
    return least;
}

} // namespace

// Colour codes are written only to a terminal, so output sent to a file or pipe stays plain text.
RecordingReporter::RecordingReporter()
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

// The names "min" and "max" given here are the aggregate names ReportRuns looks for, so both
// places must change together; "median" is one the library computes by itself.
benchmark::internal::Benchmark* repeated(benchmark::internal::Benchmark* benchmark) {
    return benchmark->Repetitions(kRepetitions)
        ->ComputeStatistics("min", smallest)
        ->ComputeStatistics("max", largest)
        ->DisplayAggregatesOnly(true);
}

void RecordingReporter::ReportRuns(const std::vector<Run>& runs) {
    std::vector<Run> shown;
    for (const Run& run : runs) {
        // A failed run is shown but not timed, so its error stays visible while its figures remain
        // missing.
        if (run.error_occurred) {
            shown.push_back(run);
            continue;
        }
        if (run.run_type != Run::RT_Aggregate || run.iterations <= 0) {
            continue;
        }
        // The accumulated time covers all iterations: 2 s over 1000 iterations is stored as 0.002
        // s.
        const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
        // The aggregates of one benchmark arrive as separate runs, so the entry starts out all
        // missing and is filled in piece by piece. The key is the bare function name, without the
        // suffixes the library adds for repetitions and the like.
        const auto entry =
            m_timings.try_emplace(run.run_name.function_name, Timing{kMissing, kMissing, kMissing})
                .first;
        if (run.aggregate_name == "median") {
            entry->second.median = seconds;
            shown.push_back(run);
        } else if (run.aggregate_name == "min") {
            entry->second.fastest = seconds;
        } else if (run.aggregate_name == "max") {
            entry->second.slowest = seconds;
        }
    }
    ConsoleReporter::ReportRuns(shown);
}

Timing RecordingReporter::timing(const std::string& name) const {
    const auto found = m_timings.find(name);
    return found == m_timings.end() ? Timing{kMissing, kMissing, kMissing} : found->second;
}

std::string oursName(const std::string& query) {
    return "ours/" + query;
}

// Cold names are the warm ones behind "cold/", which keeps both timings of a query apart in the
// one map.
std::string coldOursName(const std::string& query) {
    return "cold/ours/" + query;
}

std::string searchName(const std::string& query) {
    return "search/" + query;
}

std::string floorName(const std::string& query) {
    return "floor/" + query;
}

std::string textsName(const std::string& query) {
    return "texts/" + query;
}

std::string peerName(const std::string& peer, const std::string& query) {
    return peer + "/" + query;
}

std::string coldPeerName(const std::string& peer, const std::string& query) {
    return "cold/" + peer + "/" + query;
}

void printSummary(std::ostream& out, const RecordingReporter& times,
                  const std::vector<QueryFacts>& queries) {
    // Bytes over seconds, so bytes per second; missing if the bandwidth benchmark has no time.
    const double bandwidth =
        ratio(static_cast<double>(kBandwidthBytes), times.seconds(kBandwidthName));
    char line[512];
    out << "\n== Summary: medians of " << kRepetitions
        << " repetitions, with the fastest and the slowest\n";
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

    out << "-- Ours against the floor (warm)\n";
    std::snprintf(line, sizeof line, "%-13s %-24s %6s %8s %7s %10s %10s %10s %10s %8s %10s\n",
                  "query", "text", "words", "codes", "pages", "ours", "search", "floor", "at bw",
                  "x floor", "texts");
    out << line;
    std::string closestExact = "-";
    double closestMultiple = kMissing;
    for (const QueryFacts& q : queries) {
        const double ours = times.seconds(oursName(q.name));
        const double search = times.seconds(searchName(q.name));
        const double floor = times.seconds(floorName(q.name));
        // Four bytes a code: 1,000,000 codes at 10 GB/s take 0.4 ms, the time just to read them.
        const double atBandwidth = ratio(4.0 * static_cast<double>(q.codes), bandwidth);
        const double multiple = ratio(search, floor);
        // Keeps the exact query with the smallest multiple. The negated comparison lets the first
        // one replace the NaN start value: 5, 3, 4 takes 5, then 3, and stays there.
        if (q.name.rfind("exact", 0) == 0 && !std::isnan(multiple) &&
            !(closestMultiple <= multiple)) {
            closestExact = q.name;
            closestMultiple = multiple;
        }
        // 21 bytes and three dots fill the 24-wide column exactly, so longer texts don't push the
        // figures out of line.
        const std::string text = q.text.size() > 24 ? q.text.substr(0, 21) + "..." : q.text;
        std::snprintf(line, sizeof line,
                      "%-13s %-24s %6zu %8zu %7zu %10s %10s %10s %10s %8s %10s\n", q.name.c_str(),
                      text.c_str(), q.words, q.codes, q.pages, formatSeconds(ours).c_str(),
                      formatSeconds(search).c_str(), formatSeconds(floor).c_str(),
                      formatSeconds(atBandwidth).c_str(), formatRatio(multiple, "%.0fx").c_str(),
                      formatSeconds(times.seconds(textsName(q.name))).c_str());
        out << line;
    }
    out << "ours: the query parsed, searched and the text of every row read; search: the same "
           "without the texts;\nfloor: summing its position codes in place; at bw: their bytes at "
           "the memory bandwidth above;\nx floor: search over floor; texts: the texts of its rows "
           "alone.\n";
    out << "goal, an exact query searched within 3x of its floor: " << verdict(closestMultiple <= 3)
        << " (closest: " << closestExact << " at " << formatRatio(closestMultiple, "%.0fx")
        << ")\n\n";

    for (const bool cold : {false, true}) {
        out << (cold ? "-- Cold: the side's files dropped from the page cache before each run, "
                       "then opened, searched, texts read\n"
                     : "-- Warm: collection open, files in the page cache, statements "
                       "prepared; every hit with its texts\n");
        const auto least = printPeers(out, times, queries, cold);
        for (const auto& [kind, where] : least) {
            // Only the warm comparison with fts5 has a goal to meet; the other three combinations
            // just report their least lead.
            const bool goal = kind == "fts5" && !cold;
            out << (goal ? "goal, every query kind at least 10x faster than " : "least ahead of ")
                << kind << " (its fastest route): ";
            if (goal) {
                out << verdict(where.second >= 10) << " (least ahead: ";
            }
            out << where.first << " at " << formatRatio(where.second, "%.1fx") << (goal ? ")" : "")
                << "\n";
        }
        out << "\n";
    }
}

} // namespace falbrix::bench
