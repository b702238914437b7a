// The search benchmark: a generated collection of 5 000 documents x 20 pages, opened and
// searched with every query kind, each query timed against the floor of reading its position
// codes and against SQLite FTS5 over the same pages.
#include "bench_report.h"
#include "collection_cache.h"
#include "corpus.h"
#include "data_set.h"
#include "fts5_index.h"
#include "peer_search.h"
#include "query_runner.h"
#include "query_set.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

using namespace falbrix;
using namespace falbrix::bench;

namespace {

std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The words of data.txt counted with nothing but memchr over bytes already in memory.
uint32_t memchrCount(const std::vector<unsigned char>& bytes) {
    const auto* cursor = reinterpret_cast<const char*>(bytes.data());
    const char* const end = cursor + bytes.size();
    uint32_t count = 0;
    while (cursor < end) {
        ++count;
        const void* zero = std::memchr(cursor, 0, static_cast<size_t>(end - cursor));
        if (zero == nullptr) {
            break;
        }
        cursor = static_cast<const char*>(zero) + 1;
    }
    return count;
}

void registerOpening(const std::string& dataFolder) {
    keepFastest(benchmark::RegisterBenchmark(kOpenName, [dataFolder](benchmark::State& state) {
        DataSet dataSet;
        dataSet.setDataFolder(dataFolder);
        for (auto _ : state) {
            if (dataSet.open() != 1) {
                state.SkipWithError("the data set does not open");
                break;
            }
            benchmark::DoNotOptimize(dataSet.countWords());
            dataSet.close();
        }
    }))->Unit(benchmark::kMicrosecond);
    auto text = std::make_shared<std::vector<unsigned char>>(readFile(dataFolder + "/data.txt"));
    keepFastest(benchmark::RegisterBenchmark(kMemchrName, [text](benchmark::State& state) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(memchrCount(*text));
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
    }))->Unit(benchmark::kMicrosecond);
}

void registerBandwidth() {
    keepFastest(benchmark::RegisterBenchmark(kBandwidthName, [](benchmark::State& state) {
        // Far beyond the last-level cache, so every pass comes from memory.
        static const std::vector<uint32_t> buffer(kBandwidthBytes / sizeof(uint32_t), 1);
        const std::vector<CodeRun> whole{{buffer.data(), buffer.size()}};
        for (auto _ : state) {
            benchmark::DoNotOptimize(sumCodes(whole));
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBandwidthBytes));
    }))->Unit(benchmark::kMillisecond);
}

void registerQuery(const BenchQuery& query, QueryRunner& runner, PeerSearch& peer) {
    keepFastest(benchmark::RegisterBenchmark(oursName(query.name).c_str(),
                                             [&runner, query](benchmark::State& state) {
                                                 VectorRowWriter writer;
                                                 for (auto _ : state) {
                                                     runner.run(query.text, writer);
                                                     benchmark::DoNotOptimize(writer.rows.data());
                                                 }
                                                 state.counters["rows"] =
                                                     static_cast<double>(writer.rows.size());
                                             }))
        ->Unit(benchmark::kMicrosecond);
    const auto runs = std::make_shared<std::vector<CodeRun>>(runner.codeRuns(query.text));
    keepFastest(benchmark::RegisterBenchmark(floorName(query.name).c_str(), [runs](benchmark::State&
                                                                                       state) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(sumCodes(*runs));
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * codeCount(*runs) * 4));
    }))->Unit(benchmark::kMicrosecond);
    // The output alone: the same rows, already made, written into the same kind of vector.
    auto rows = std::make_shared<VectorRowWriter>();
    runner.run(query.text, *rows);
    keepFastest(benchmark::RegisterBenchmark(rowsName(query.name).c_str(), [rows](benchmark::State&
                                                                                      state) {
        VectorRowWriter writer;
        for (auto _ : state) {
            writer.clear();
            writer.writeRows(rows->rows.data(), rows->rows.size());
            benchmark::DoNotOptimize(writer.rows.data());
        }
    }))->Unit(benchmark::kMicrosecond);
    keepFastest(benchmark::RegisterBenchmark(peerName(query.name).c_str(),
                                             [&peer, query](benchmark::State& state) {
                                                 std::vector<PositionCode> pages;
                                                 for (auto _ : state) {
                                                     peer.run(query, pages);
                                                     benchmark::DoNotOptimize(pages.data());
                                                 }
                                             }))
        ->Unit(benchmark::kMicrosecond);
}

std::string describePeer(const BenchQuery& query) {
    switch (query.peer) {
    case PeerKind::Match:
        return "pages MATCH '" + query.peerQueries.front() + "'";
    case PeerKind::Like:
        return "page_grams (trigram) body LIKE '" + query.peerQueries.front() + "'";
    case PeerKind::Glob:
        return "page_grams (trigram) body GLOB '" + query.peerQueries.front() + "'";
    case PeerKind::Windows: {
        std::string text = "one MATCH per term (";
        for (const std::string& term : query.peerQueries) {
            text += "'" + term + "' ";
        }
        return text + "), then the proximity windows over their pages";
    }
    }
    return {};
}

// Runs each query once both ways and compares the pages before anything is timed.
QueryFacts check(const BenchQuery& query, QueryRunner& runner, PeerSearch& peer) {
    QueryFacts facts;
    facts.name = query.name;
    facts.text = query.text;
    facts.peer = describePeer(query);
    const std::vector<CodeRun> runs = runner.codeRuns(query.text);
    facts.words = runs.size();
    facts.codes = codeCount(runs);
    VectorRowWriter writer;
    if (!runner.run(query.text, writer)) {
        std::cerr << query.name << ": the query \"" << query.text << "\" is rejected\n";
        return facts;
    }
    const std::vector<PositionCode> ours = hitPages(writer.rows);
    std::vector<PositionCode> theirs;
    peer.run(query, theirs);
    facts.pages = ours.size();
    facts.peerPages = theirs.size();
    facts.agree = ours == theirs;
    std::cout << "check " << query.name << " \"" << query.text << "\": " << facts.words
              << " words, " << facts.codes << " codes, " << ours.size() << " pages, FTS5 "
              << theirs.size() << " pages: " << (facts.agree ? "agree" : "DIFFER") << std::endl;
    return facts;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    const Corpus corpus{CorpusShape{}};
    const CachedCollection files = prepareCollection(corpus, FALBRIX_BENCH_DATA, std::cout);

    DataSet dataSet;
    dataSet.setDataFolder(files.dataFolder);
    if (dataSet.open() != 1) {
        std::cerr << "cannot open the data set in " << files.dataFolder << "\n";
        return 2;
    }
    std::cout << "data set: " << dataSet.countWords() << " words, "
              << dataSet.re1().size() / kPositionCodeSize << " position codes, "
              << dataSet.structure().recordCount() << " structure records" << std::endl;
    QueryRunner runner(dataSet);
    Fts5Index fts5(files.fts5Path);
    PeerSearch peer(fts5);

    const std::vector<BenchQuery> queries = benchmarkQueries(corpus.vocabulary());
    std::vector<QueryFacts> facts;
    for (const BenchQuery& query : queries) {
        facts.push_back(check(query, runner, peer));
    }

    registerOpening(files.dataFolder);
    registerBandwidth();
    for (const BenchQuery& query : queries) {
        registerQuery(query, runner, peer);
    }
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printSummary(std::cout, reporter, facts);

    const bool allAgree =
        std::all_of(facts.begin(), facts.end(), [](const QueryFacts& f) { return f.agree; });
    return allAgree ? 0 : 1;
}
