// falbrix-search against the sqlite3 program on the same collection and the same questions, at
// 1, 4 and 16 times a corpus of manuals, warm and cold. Each run is a process as a user starts
// it from the shell, its rows read through a pipe; the sides take turns, round after round, so
// that other work on the machine falls on both alike. Cold runs drop the side's own files from
// the page cache first. Prints medians with the fastest and slowest run and each ratio.
#include "bench/support/child_process.h"
#include "bench/support/collection_cache.h"
#include "bench/support/corpus.h"
#include "bench/support/page_cache.h"
#include "bench/support/peer_sql.h"
#include "bench/support/query_set.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace falbrix;
using namespace falbrix::bench;

struct Options {
    std::vector<uint32_t> scales{1, 4, 16};
    int rounds = 7;
    bool warm = true;
    bool cold = true;
};

const char* const kUsage =
    "usage: process_bench [--scales 1,4,16] [--rounds N] [--warm-only | --cold-only]\n";

// 50 manuals of 20 to 180 pages, a section every two pages: about 5 000 pages at 1x.
CorpusShape manuals(uint32_t scale) {
    CorpusShape shape;
    shape.documents = 50 * scale;
    shape.shortestDocument = 20;
    shape.longestDocument = 180;
    shape.pagesPerSection = 2;
    return shape;
}

// One program asked one question.
struct Side {
    std::string name;
    std::vector<std::string> arguments;
    std::vector<std::string> files; // its own, dropped from the page cache for cold runs
};

struct Samples {
    std::vector<double> wall;
    std::vector<double> cpu;
    uint64_t readBytes = 0; // what a cold run brought of its files into the page cache
};

// Drops the files from the page cache, again while pages of them linger (a page still on its
// way to the cache's lists is passed over); returns what is left.
uint64_t evictedFromPageCache(const std::vector<std::string>& files) {
    uint64_t left = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        evictFromPageCache(files);
        left = residentBytes(files);
        if (left == 0) {
            break;
        }
    }
    return left;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string milliseconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds * 1e3);
    return text;
}

std::string times(double ratio) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2fx", ratio);
    return text;
}

// (code, section) of every hit line: falbrix-search --tsv gives "H", document, page, text;
// sqlite3 gives code, document, page, title, section.
std::vector<std::pair<uint64_t, std::string>> hitsOf(const std::string& output, bool ours) {
    std::vector<std::pair<uint64_t, std::string>> hits;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, '\t')) {
            fields.push_back(cell);
        }
        if (ours && fields.size() == 4 && fields[0] == "H") {
            hits.emplace_back(std::stoull(fields[1]) * 10000 + std::stoull(fields[2]) - 1,
                              fields[3]);
        } else if (!ours && fields.size() == 5) {
            hits.emplace_back(std::stoull(fields[0]), fields[4]);
        }
    }
    return hits;
}

std::vector<Side> sidesOf(const BenchQuery& query, const CachedCollection& files) {
    std::vector<Side> sides{{"falbrix-search",
                             {FALBRIX_SEARCH_PROGRAM, "--tsv", files.collectionFolder, query.text},
                             {files.dataFolder}}};
    for (const SqlRoute& route : sqlRoutes(query)) {
        sides.push_back({"sqlite3 " + route.name,
                         {SQLITE3_PROGRAM, "-readonly", "-batch", "-separator", "\t",
                          files.peerDatabase, route.sql},
                         {files.peerDatabase}});
    }
    return sides;
}

// Both sides find the same pages with the same section texts.
bool agree(const BenchQuery& query, const std::vector<Side>& sides, std::ostream& out) {
    const auto ours = hitsOf(runProcess(sides[0].arguments, true).output, true);
    out << "check " << query.name << " \"" << query.text << "\": " << ours.size() << " pages";
    bool all = true;
    for (size_t s = 1; s < sides.size(); ++s) {
        const auto theirs = hitsOf(runProcess(sides[s].arguments, true).output, false);
        const bool same = theirs == ours;
        all = all && same;
        out << ", " << sides[s].name << " " << theirs.size() << (same ? " agree" : " DIFFER");
    }
    out << std::endl;
    return all;
}

std::vector<Samples> measure(const std::vector<Side>& sides, int rounds, bool cold) {
    std::vector<Samples> samples(sides.size());
    std::vector<std::vector<std::string>> files;
    for (const Side& side : sides) {
        files.push_back(filesOf(side.files));
        if (!cold) {
            runProcess(side.arguments, false); // into the page cache
        }
    }
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < sides.size(); ++i) {
            // Every other round the other way round, so that neither side always goes first.
            const size_t s = round % 2 == 0 ? i : sides.size() - 1 - i;
            const uint64_t before = cold ? evictedFromPageCache(files[s]) : 0;
            const ProcessRun run = runProcess(sides[s].arguments, false);
            samples[s].wall.push_back(run.wallSeconds);
            samples[s].cpu.push_back(run.cpuSeconds);
            if (cold && round == 0) {
                samples[s].readBytes = residentBytes(files[s]) - before;
            }
        }
    }
    return samples;
}

// Prints one query's sides; returns falbrix-search's median over the fastest sqlite3 route's.
double report(const BenchQuery& query, const std::vector<Side>& sides,
              const std::vector<Samples>& samples, bool cold, std::ostream& out) {
    const double ours = median(samples[0].wall);
    double fastest = 0;
    for (size_t s = 0; s < sides.size(); ++s) {
        const double wall = median(samples[s].wall);
        if (s > 0 && (fastest == 0 || wall < fastest)) {
            fastest = wall;
        }
        const auto [low, high] =
            std::minmax_element(samples[s].wall.begin(), samples[s].wall.end());
        char line[256];
        std::snprintf(line, sizeof line, "%-13s %-20s %9s ms %9s - %-9s %9s ms %9s %9s\n",
                      s == 0 ? query.name.c_str() : "", sides[s].name.c_str(),
                      milliseconds(wall).c_str(), milliseconds(*low).c_str(),
                      milliseconds(*high).c_str(), milliseconds(median(samples[s].cpu)).c_str(),
                      cold ? (std::to_string(samples[s].readBytes >> 10) + " kB").c_str() : "",
                      s == 0 ? "" : times(ours / wall).c_str());
        out << line;
    }
    return ours / fastest;
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--scales" && i + 1 < argc) {
            options.scales.clear();
            std::istringstream list(argv[++i]);
            std::string scale;
            while (std::getline(list, scale, ',')) {
                options.scales.push_back(static_cast<uint32_t>(std::stoul(scale)));
            }
        } else if (argument == "--rounds" && i + 1 < argc) {
            options.rounds = std::max(1, std::atoi(argv[++i]));
        } else if (argument == "--warm-only") {
            options.cold = false;
        } else if (argument == "--cold-only") {
            options.warm = false;
        } else {
            return false;
        }
    }
    return !options.scales.empty();
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::cerr << kUsage;
        return 2;
    }
    bool allAgree = true;
    std::vector<std::string> goals;
    for (const uint32_t scale : options.scales) {
        const Corpus corpus(manuals(scale));
        const CachedCollection files = prepareCollection(
            corpus, std::string(FALBRIX_BENCH_DATA) + "/manuals-" + std::to_string(scale) + "x",
            std::cout);
        const std::vector<BenchQuery> queries = benchmarkQueries(corpus.vocabulary());
        std::cout << "\n== " << scale << "x: " << corpus.shape().documents << " documents, "
                  << corpus.totalPages() << " pages\n";
        for (const BenchQuery& query : queries) {
            allAgree = agree(query, sidesOf(query, files), std::cout) && allAgree;
        }
        for (const bool cold : {false, true}) {
            if (cold ? !options.cold : !options.warm) {
                continue;
            }
            std::cout << "\n-- " << scale << "x " << (cold ? "cold" : "warm") << ", "
                      << options.rounds << " rounds"
                      << (cold ? " (the side's files dropped from the page cache before each "
                                 "run; read: what they left in it)"
                               : " (files in the page cache)")
                      << "\n";
            char head[256];
            std::snprintf(head, sizeof head, "%-13s %-20s %12s %21s %12s %9s %9s\n", "query",
                          "program", "median", "fastest - slowest", "cpu", cold ? "read" : "",
                          "ours x");
            std::cout << head;
            double worst = 0;
            std::string worstQuery;
            for (const BenchQuery& query : queries) {
                const std::vector<Side> sides = sidesOf(query, files);
                const double ratio =
                    report(query, sides, measure(sides, options.rounds, cold), cold, std::cout);
                if (ratio > worst) {
                    worst = ratio;
                    worstQuery = query.name;
                }
            }
            const double goal = cold ? 1.5 : 1.0;
            char line[256];
            std::snprintf(line, sizeof line,
                          "%ux %s: falbrix-search at most %.1fx the fastest sqlite3 route for "
                          "every query: %s (highest: %s at %.2fx)",
                          scale, cold ? "cold" : "warm", goal, worst <= goal ? "met" : "MISSED",
                          worstQuery.c_str(), worst);
            std::cout << line << "\n";
            goals.push_back(line);
        }
    }
    std::cout << "\n== Goals (median wall time of each side, side by side in one run)\n";
    for (const std::string& goal : goals) {
        std::cout << goal << "\n";
    }
    return allAgree ? 0 : 1;
}
