// The texts of every result row of one long document: a hit on each page, a section every two
// pages and a keyword register behind them, as in a long manual. Read through the row texts
// of a list (the document's page entries read once) and as they were read before, the chain
// walked for each row, at 1 000 to 8 000 pages. The closing lines give the cost per row at
// each length as a multiple of the cost at 1 000 pages (the list's should stay flat).
#include "plugin/dataset/writer/collection_builder.h"
#include "plugin/search/query_pipeline.h"
#include "plugin/search/result_row.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace falbrix;

constexpr int kRegisterEntries = 400;

// One document of the given length, searched for the word on every page.
struct LongDocument {
    explicit LongDocument(uint32_t pages) {
        DataSetBuilder builder;
        const int document = builder.addDocument("manual.pdf", "Handbuch", pages);
        for (uint32_t page = 1; page <= pages; page += 2) {
            builder.addContentsEntry(document, "Abschnitt ab Seite " + std::to_string(page),
                                     page % 4 == 1 ? 1 : 2, static_cast<uint16_t>(page));
        }
        for (int k = 0; k < kRegisterEntries; ++k) {
            builder.addKeywordEntry(document, "Stichwort " + std::to_string(k), 3,
                                    static_cast<uint16_t>(1 + k % pages));
        }
        for (uint32_t page = 0; page < pages; ++page) {
            builder.addWord(document, page, "seite");
        }
        builder.addFlatChain("Sammlung");
        files = builder.build();
        structure = structureOf(files);
        shards = shardsOf(files);
        QueryPipeline query;
        query.parse("seite");
        result = query.run(shards, GroupFilter(), false);
    }

    DataSetFiles files;
    StructureFile structure;
    CollectionShards shards;
    SearchResult result;
};

const LongDocument& document(uint32_t pages) {
    static std::map<uint32_t, std::unique_ptr<LongDocument>> made;
    std::unique_ptr<LongDocument>& slot = made[pages];
    if (!slot) {
        slot = std::make_unique<LongDocument>(pages);
    }
    return *slot;
}

void perRow(benchmark::State& state, size_t rows) {
    // Seconds per row and iteration, scaled to nanoseconds.
    state.counters["ns/row"] = benchmark::Counter(static_cast<double>(rows) * 1e-9,
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

void listTexts(benchmark::State& state) {
    const LongDocument& doc = document(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) {
        RowTexts texts(doc.shards);
        for (const ResultRow& row : doc.result.rows) {
            benchmark::DoNotOptimize(texts.text(row));
        }
    }
    perRow(state, doc.result.rows.size());
}

// How a row's section was found before: the chain walked from the document's title for each
// row (StructureFile::entryForPage).
std::string walkedText(const ResultRow& row, const StructureFile& structure) {
    const SplitCode at = splitCode(row.itemData);
    const std::optional<uint16_t> entry =
        row.kind == RowKind::Hit ? structure.entryForPage(at.document, at.page) : std::nullopt;
    return std::string(entry ? structure.recordText(*entry) : structure.documentTitle(at.document));
}

void chainWalks(benchmark::State& state) {
    const LongDocument& doc = document(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) {
        for (const ResultRow& row : doc.result.rows) {
            benchmark::DoNotOptimize(walkedText(row, doc.structure));
        }
    }
    perRow(state, doc.result.rows.size());
}

constexpr int kRepetitions = 5;

// One document of 1 000, 2 000, 4 000 and 8 000 pages.
void atEachLength(benchmark::internal::Benchmark* benchmark) {
    for (const int pages : {1000, 2000, 4000, 8000}) {
        benchmark->Arg(pages);
    }
    benchmark->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);
}

BENCHMARK(listTexts)->Apply(atEachLength);
BENCHMARK(chainWalks)->Apply(atEachLength);

// The median time per row of each benchmark and length, to set 8 000 pages against 1 000.
class PerRowReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                m_perRow[{run.run_name.function_name, run.run_name.args}].push_back(
                    run.counters.at("ns/row"));
            }
        }
    }

    void printRatios() const {
        for (const char* name : {"listTexts", "chainWalks"}) {
            const double base = median(name, "1000");
            for (const char* pages : {"2000", "4000", "8000"}) {
                const double perRow = median(name, pages);
                std::printf("%s: %s pages %.0f ns a row, %.2fx the %.0f ns of 1000 pages%s\n", name,
                            pages, perRow, perRow / base, base,
                            std::string(name) == "listTexts"
                                ? (perRow / base <= 1.1 ? " (flat within 1.1x: met)"
                                                        : " (flat within 1.1x: MISSED)")
                                : "");
            }
        }
    }

private:
    double median(const std::string& name, const std::string& args) const {
        const auto found = m_perRow.find({name, args});
        if (found == m_perRow.end() || found->second.empty()) {
            return 0;
        }
        std::vector<double> values = found->second;
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }

    std::map<std::pair<std::string, std::string>, std::vector<double>> m_perRow;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    PerRowReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
