// The search benchmark: a generated collection of 5 000 documents x 20 pages, opened and
// searched with every query kind, each query timed against the floor of reading its position
// codes and against the peers over the same pages, SQLite FTS5 (every route a competent user
// would try) and, where it is installed, Xapian; warm and cold, every hit with its texts.
#include "bench/search/bench_report.h"
#include "bench/search/fts5_peer.h"
#include "bench/search/query_runner.h"
#include "bench/support/collection_cache.h"
#include "bench/support/corpus.h"
#include "bench/support/page_cache.h"
#include "bench/support/query_set.h"
#include "plugin/dataset/data_set.h"
#ifdef FALBRIX_HAVE_XAPIAN
#include "bench/search/xapian_peer.h"
#endif

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>

using namespace falbrix;
using namespace falbrix::bench;

namespace {

// Set by hand because every iteration evicts and reopens the files. With kRepetitions at 5, a cold
// benchmark makes 10 runs.
constexpr int kColdIterations = 2;

// A file that cannot be opened gives an empty vector, not an error.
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
        // Counts a word when it starts, so a last word without its closing zero is included:
        // "ab\0cd" gives 2. After "ab\0" the cursor stands at the end and the loop stops at 1.
        // Empty input gives 0.
        ++count;
        const void* zero = std::memchr(cursor, 0, static_cast<size_t>(end - cursor));
        if (zero == nullptr) {
            break;
        }
        cursor = static_cast<const char*>(zero) + 1;
    }
    return count;
}

// Everything a benchmark needs, made once in main.
struct Setup {
    CachedCollection files;
    std::vector<BenchQuery> queries;
    // The peers and the runner are not owned. They start as null, and main points them at its own
    // locals before check or registerQuery reads them; those locals live until every benchmark has
    // run.
    QueryRunner* runner;
    Fts5Peer* fts5;
#ifdef FALBRIX_HAVE_XAPIAN
    std::string xapianFolder;
    XapianPeer* xapian;
#endif
};

void registerOpening(const std::string& dataFolder) {
    repeated(benchmark::RegisterBenchmark(kOpenName, [dataFolder](benchmark::State& state) {
        // Made outside the loop, so an iteration times only opening, counting the words and
        // closing. Closing inside the loop lets the next iteration open again.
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
    // Read at registration, so the scan is timed without any file access. The shared pointer lets
    // copies of the lambda use one buffer.
    auto text = std::make_shared<std::vector<unsigned char>>(readFile(dataFolder + "/data.txt"));
    repeated(benchmark::RegisterBenchmark(kMemchrName, [text](benchmark::State& state) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(memchrCount(*text));
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
    }))->Unit(benchmark::kMicrosecond);
}

void registerBandwidth() {
    repeated(benchmark::RegisterBenchmark(kBandwidthName, [](benchmark::State& state) {
        // Far beyond the last-level cache, so every pass comes from memory.
        static const std::vector<uint32_t> buffer(kBandwidthBytes / sizeof(uint32_t), 1);
        // The whole buffer is one run of 512 MiB / 4 = 134217728 codes, read by the same sumCodes
        // as the query floors, so that both figures come from the same loop. The buffer is static:
        // it is filled once, before the timed loop, and serves all repetitions.
        const std::vector<CodeRun> whole{{buffer.data(), buffer.size()}};
        for (auto _ : state) {
            benchmark::DoNotOptimize(sumCodes(whole));
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBandwidthBytes));
    }))->Unit(benchmark::kMillisecond);
}

// A warm benchmark that runs one side's query with its texts.
void registerWarm(const std::string& name, std::function<size_t()> run) {
    // The lambda keeps its own copy of run, because it is called long after this function has
    // returned. The counter shows the result of the last iteration.
    repeated(benchmark::RegisterBenchmark(name.c_str(), [run](benchmark::State& state) {
        size_t hits = 0;
        for (auto _ : state) {
            hits = run();
        }
        state.counters["hits"] = static_cast<double>(hits);
    }))->Unit(benchmark::kMicrosecond);
}

// A cold benchmark: the side's files are dropped from the page cache (not timed), then the
// side opens them, runs the query with its texts and closes them again.
void registerCold(const std::string& name, std::vector<std::string> files,
                  std::function<size_t()> openAndRun) {
    repeated(
        benchmark::RegisterBenchmark(name.c_str(),
                                     [files = filesOf(files), openAndRun](benchmark::State& state) {
                                         size_t hits = 0;
                                         for (auto _ : state) {
                                             state.PauseTiming();
                                             // Has to happen in every iteration: openAndRun reads
                                             // the files back into the page cache, so without it
                                             // only the first iteration would start cold.
                                             evictFromPageCache(files);
                                             state.ResumeTiming();
                                             hits = openAndRun();
                                         }
                                         state.counters["hits"] = static_cast<double>(hits);
                                     }))
        ->Iterations(kColdIterations)
        ->Unit(benchmark::kMillisecond);
}

// Returns the number of texts, one for each row of whatever kind, so document rows count as well
// as hits. The vectors are new in each call, which puts their allocation into the measured time.
size_t oursWithTexts(QueryRunner& runner, const std::string& text) {
    std::vector<ResultRow> rows;
    std::vector<std::string> texts;
    runner.runWithTexts(text, rows, texts);
    return texts.size();
}

// Registers all benchmarks of query number q: ours warm and cold, the floor, the search and the
// texts on their own, then the peers. The lambdas run after this function has returned, so they
// hold copies or shared pointers, and references only to the objects that setup points at.
void registerQuery(size_t q, const Setup& setup) {
    const BenchQuery& query = setup.queries[q];
    QueryRunner& runner = *setup.runner;
    registerWarm(oursName(query.name),
                 [&runner, text = query.text] { return oursWithTexts(runner, text); });
    registerCold(coldOursName(query.name), {setup.files.dataFolder},
                 [folder = setup.files.dataFolder, text = query.text] {
                     DataSet dataSet;
                     dataSet.setDataFolder(folder);
                     dataSet.open();
                     // Declared after dataSet and so destroyed before it: the runner needs the
                     // data set open for as long as it is used.
                     QueryRunner cold(dataSet);
                     return oursWithTexts(cold, text);
                 });

    // The words are looked up here, untimed, so the floor is only the reading of the codes. A run
    // is a pointer and a count, so the codes themselves stay in the data set, which main keeps
    // open.
    const auto runs = std::make_shared<std::vector<CodeRun>>(runner.codeRuns(query.text));
    repeated(benchmark::RegisterBenchmark(floorName(query.name).c_str(), [runs](benchmark::State&
                                                                                    state) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(sumCodes(*runs));
        }
        // A code takes 4 bytes: a query that reads 1000 codes processes 4000 bytes per iteration.
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * codeCount(*runs) * 4));
    }))->Unit(benchmark::kMicrosecond);
    registerWarm(searchName(query.name), [&runner, text = query.text] {
        std::vector<ResultRow> rows;
        runner.run(text, rows);
        return rows.size();
    });
    // The texts alone: the same rows, already made.
    auto rows = std::make_shared<std::vector<ResultRow>>();
    runner.run(query.text, *rows);
    registerWarm(textsName(query.name), [&runner, rows] {
        std::vector<std::string> texts;
        runner.readTexts(*rows, texts);
        return texts.size();
    });

    Fts5Peer& fts5 = *setup.fts5;
    for (size_t route = 0; route < fts5.routeCount(q); ++route) {
        const std::string peer = "fts5-" + fts5.routeName(q, route);
        // The check of this query has already run every route, so the word list behind a "words"
        // route is in memory by now; its warm time covers matching the words and the MATCH, not
        // reading the list.
        registerWarm(peerName(peer, query.name), [&fts5, q, route] {
            std::vector<PeerHit> hits;
            fts5.run(q, route, hits);
            return hits.size();
        });
        registerCold(coldPeerName(peer, query.name), {setup.files.peerDatabase},
                     [path = setup.files.peerDatabase, query, route] {
                         // This peer is opened with one query only, so the query's number is 0
                         // here and not q. The route number stays valid, since the routes follow
                         // from the query alone. The time includes preparing all routes of the
                         // query and, for a "words" route, reading the word list.
                         Fts5Peer cold(path, {query});
                         std::vector<PeerHit> hits;
                         cold.run(0, route, hits);
                         return hits.size();
                     });
    }
#ifdef FALBRIX_HAVE_XAPIAN
    XapianPeer& xapian = *setup.xapian;
    // The query is copied into the lambda, whereas the peer is captured by reference and shared by
    // all warm runs.
    registerWarm(peerName("xapian", query.name), [&xapian, query] {
        std::vector<PeerHit> hits;
        xapian.run(query, hits);
        return hits.size();
    });
    registerCold(coldPeerName("xapian", query.name), {setup.xapianFolder},
                 [folder = setup.xapianFolder, query] {
                     XapianPeer cold(folder);
                     std::vector<PeerHit> hits;
                     cold.run(query, hits);
                     return hits.size();
                 });
#endif
}

// Our hits with the texts the list shows for them: the title of the document row above, the
// hit row's own text.
std::vector<PeerHit> ourHits(const std::vector<ResultRow>& rows,
                             const std::vector<std::string>& texts) {
    std::vector<PeerHit> hits;
    // Kept from row to row, which relies on each document row coming before its hits. The rows
    // Document A, Hit 1, Hit 2, Document B, Hit 7 give hits titled A, A and B. Rows of other kinds
    // add nothing.
    std::string title;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].kind == RowKind::Document) {
            title = texts[i];
        } else if (rows[i].kind == RowKind::Hit) {
            hits.push_back({rows[i].itemData, title, texts[i]});
        }
    }
    return hits;
}

bool sameHits(const std::vector<PeerHit>& a, const std::vector<PeerHit>& b) {
    // With both ends given, lists of different length are unequal instead of being read past the
    // end. Order counts too: the same pages in another order do not agree.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const PeerHit& x, const PeerHit& y) {
                          return x.code == y.code && x.title == y.title && x.section == y.section;
                      });
}

PeerFacts checkPeer(const std::string& peer, const std::string& query,
                    const std::vector<PeerHit>& ours, const std::vector<PeerHit>& theirs) {
    std::cout << "  " << peer << ": " << theirs.size() << " pages, "
              << (sameHits(ours, theirs) ? "agree" : "DIFFER") << std::endl;
    // The names must be built just as registerQuery builds them, because the summary finds a
    // peer's times by these strings.
    return {peer, peerName(peer, query), coldPeerName(peer, query), theirs.size(),
            sameHits(ours, theirs)};
}

// Runs each query once on every side and compares pages and texts before anything is timed.
QueryFacts check(size_t q, const Setup& setup) {
    const BenchQuery& query = setup.queries[q];
    QueryFacts facts;
    facts.name = query.name;
    facts.text = query.text;
    const std::vector<CodeRun> runs = setup.runner->codeRuns(query.text);
    // There is one run per matching word, so the number of runs is the number of words.
    facts.words = runs.size();
    facts.codes = codeCount(runs);
    std::vector<ResultRow> rows;
    std::vector<std::string> texts;
    if (!setup.runner->runWithTexts(query.text, rows, texts)) {
        std::cerr << query.name << ": the query \"" << query.text << "\" is rejected\n";
        return facts;
    }
    const std::vector<PeerHit> ours = ourHits(rows, texts);
    facts.pages = ours.size();
    std::cout << "check " << query.name << " \"" << query.text << "\": " << facts.words
              << " words, " << facts.codes << " codes, " << ours.size() << " pages" << std::endl;
    std::vector<PeerHit> theirs;
    for (size_t route = 0; route < setup.fts5->routeCount(q); ++route) {
        // theirs is reused for every route; run clears it first.
        setup.fts5->run(q, route, theirs);
        facts.peers.push_back(
            checkPeer("fts5-" + setup.fts5->routeName(q, route), query.name, ours, theirs));
    }
#ifdef FALBRIX_HAVE_XAPIAN
    setup.xapian->run(query, theirs);
    facts.peers.push_back(checkPeer("xapian", query.name, ours, theirs));
#endif
    return facts;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize takes the library's own flags out of argv, so whatever is left over is unknown.
    // Exit code 2 means that nothing was measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    const Corpus corpus{CorpusShape{}};
    // The values fill the members by position, so they must follow the order in Setup, with the
    // Xapian pair last. The pointers are null for now because their objects can only be opened
    // once the files exist.
    Setup setup{prepareCollection(corpus, FALBRIX_BENCH_DATA, std::cout),
                benchmarkQueries(corpus.vocabulary()),
                nullptr,
                nullptr
#ifdef FALBRIX_HAVE_XAPIAN
                ,
                std::string(FALBRIX_BENCH_DATA) + "/xapian",
                nullptr
#endif
    };
#ifdef FALBRIX_HAVE_XAPIAN
    // Needs the document indexes that prepareCollection returned, and has to finish before the
    // peer opens the folder.
    prepareXapianDatabase(setup.xapianFolder, corpus, setup.files.documentIndexes, std::cout);
    XapianPeer xapian(setup.xapianFolder);
    setup.xapian = &xapian;
#else
    std::cout << "Xapian is not installed (Debian: libxapian-dev): FTS5 is the only peer\n";
#endif

    DataSet dataSet;
    dataSet.setDataFolder(setup.files.dataFolder);
    if (dataSet.open() != 1) {
        std::cerr << "cannot open the data set in " << setup.files.dataFolder << "\n";
        return 2;
    }
    std::cout << "data set: " << dataSet.countWords() << " words, " << dataSet.re1().size() / 4
              << " position codes, " << dataSet.structure().recordCount() << " structure records"
              << std::endl;
    QueryRunner runner(dataSet);
    // Takes the same query list that check and registerQuery index, so number q means the same
    // query on both sides.
    Fts5Peer fts5(setup.files.peerDatabase, setup.queries);
    setup.runner = &runner;
    setup.fts5 = &fts5;

    std::vector<QueryFacts> facts;
    for (size_t q = 0; q < setup.queries.size(); ++q) {
        facts.push_back(check(q, setup));
    }

    // Registering times nothing; the benchmarks run in RunSpecifiedBenchmarks below, after all
    // checks are done.
    registerOpening(setup.files.dataFolder);
    registerBandwidth();
    for (size_t q = 0; q < setup.queries.size(); ++q) {
        registerQuery(q, setup);
    }
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The reporter holds the times under their benchmark names and the facts hold the names to
    // look up. A benchmark left out by a filter shows up as NaN.
    printSummary(std::cout, reporter, facts);

    const bool allAgree = std::all_of(facts.begin(), facts.end(), [](const QueryFacts& f) {
        return std::all_of(f.peers.begin(), f.peers.end(),
                           [](const PeerFacts& p) { return p.agree; });
    });
    // The exit code reflects the checks and not the times: a single route with other pages, texts
    // or order makes it 1.
    return allAgree ? 0 : 1;
}
