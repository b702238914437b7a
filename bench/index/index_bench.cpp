// falbrix-index against poppler's own text extraction of the same pages, in one run: the demo
// collection and a generated 1000-page document. Prints pages per second and the ratio of
// indexing time to extraction time (the goal is 1.5 at most).
#include "collection_indexer.h"
#include "pdf_maker.h"
#include "pdf_reader.h"
#include "synthetic_source.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kLongDocumentPages = 1000;

// The PDF files of one benchmark folder, made once per run.
struct BenchFolder {
    fs::path folder;
    std::vector<fs::path> pdfs;
    size_t pages = 0;
};

// A folder of the run's own, removed at the end.
struct BenchRoot {
    BenchRoot() {
        std::string pattern = (fs::temp_directory_path() / "falbrix-index-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        path = pattern;
    }
    ~BenchRoot() { fs::remove_all(path); }
    fs::path path;
};

const fs::path& benchRoot() {
    static const BenchRoot root;
    return root.path;
}

BenchFolder listed(const fs::path& folder) {
    BenchFolder bench{folder, {}, 0};
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().extension() == ".pdf") {
            bench.pdfs.push_back(entry.path());
            std::string whyNot;
            bench.pages += static_cast<size_t>(
                falbrix::PdfReader::open(entry.path().string(), whyNot)->pageCount());
        }
    }
    return bench;
}

const BenchFolder& longDocument() {
    static const BenchFolder folder = [] {
        const fs::path path = benchRoot() / "long" / "long.pdf";
        fs::create_directories(path.parent_path());
        falbrix::demo::writePdf(
            falbrix::demo::layOutDocument(falbrix::demo::syntheticSource(kLongDocumentPages, 42)),
            path.string());
        return listed(path.parent_path());
    }();
    return folder;
}

const BenchFolder& demoCollection() {
    static const BenchFolder folder = [] {
        const fs::path copy = benchRoot() / "demo";
        fs::create_directories(copy);
        for (const char* group : {"Deutsch", "English"}) {
            fs::copy(fs::path(FALBRIX_DEMO_COLLECTION) / group, copy / group,
                     fs::copy_options::recursive);
        }
        return listed(copy);
    }();
    return folder;
}

class Quiet : public falbrix::IndexProgress {
public:
    void pageDone(size_t, size_t, const std::string&) override {}
};

void setPagesPerSecond(benchmark::State& state, size_t pages) {
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(pages),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

// Reads every page of the folder's files with read(reader, page), timed as pages per second.
template <typename ReadPage>
void readEveryPage(benchmark::State& state, const BenchFolder& bench, ReadPage read) {
    for (auto _ : state) {
        for (const fs::path& pdf : bench.pdfs) {
            std::string whyNot;
            const auto reader = falbrix::PdfReader::open(pdf.string(), whyNot);
            for (int page = 0; page < reader->pageCount(); ++page) {
                benchmark::DoNotOptimize(read(*reader, page));
            }
        }
    }
    setPagesPerSecond(state, bench.pages);
}

// poppler's plain text of every page: the floor any indexer of these files stands on.
void popplerText(benchmark::State& state, const BenchFolder& (*folder)()) {
    readEveryPage(state, folder(),
                  [](const falbrix::PdfReader& reader, int page) { return reader.pageText(page); });
}

// The word finder's text boxes of every page, the split the indexer starts from.
void finderWords(benchmark::State& state, const BenchFolder& (*folder)()) {
    readEveryPage(state, folder(), [](const falbrix::PdfReader& reader, int page) {
        return reader.pageWords(page);
    });
}

// The whole falbrix-index run: planning, words of every page, writing the data set; with the
// pages read by one thread per core (at most four), or by one thread.
void indexing(benchmark::State& state, const BenchFolder& (*folder)(), unsigned threads) {
    const BenchFolder& bench = folder();
    falbrix::IndexRequest request;
    request.sourceFolder = bench.folder;
    request.title = "Bench";
    request.threads = threads;
    Quiet quiet;
    for (auto _ : state) {
        const falbrix::IndexReport report = falbrix::indexCollection(request, quiet);
        if (!report.written) {
            state.SkipWithError("the data set was not written");
        }
    }
    setPagesPerSecond(state, bench.pages);
}

BENCHMARK_CAPTURE(popplerText, demo, demoCollection)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(finderWords, demo, demoCollection)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(indexing, demo, demoCollection, 0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(indexing, demo_one_thread, demoCollection, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(popplerText, long_1000_pages, longDocument)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(finderWords, long_1000_pages, longDocument)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(indexing, long_1000_pages, longDocument, 0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(indexing, long_1000_pages_one_thread, longDocument, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Keeps each benchmark's time per iteration (the median when repeated), to set indexing
// against extraction at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!run.error_occurred && (median || run.run_type == Run::RT_Iteration)) {
                m_seconds[run.run_name.str()] = run.GetAdjustedRealTime() / 1e3;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios() const {
        for (const std::string set : {"demo", "long_1000_pages"}) {
            const auto text = m_seconds.find("popplerText/" + set + "/real_time");
            for (const std::string threads : {"", "_one_thread"}) {
                const auto index = m_seconds.find("indexing/" + set + threads + "/real_time");
                if (text != m_seconds.end() && index != m_seconds.end()) {
                    std::printf("%s: indexing takes %.2f times poppler's text extraction "
                                "(goal: 1.5 at most)\n",
                                (set + threads).c_str(), index->second / text->second);
                }
            }
        }
    }

private:
    std::map<std::string, double> m_seconds;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
