// 100 000 result rows handed to the result list and its first screen drawn, against the same
// search into a plain vector of rows, in the same run. Goal: under 3x the vector.
#include "data_set_builder.h"
#include "query_pipeline.h"
#include "ratio_report.h"
#include "report_list.h"
#include "result_list_bridge.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace falbrix;

// 1 000 documents of 100 pages, "haus" on 99 pages of each, a section every 10 pages: a
// document row and 99 hit rows per document, 100 000 rows in all.
constexpr int kDocuments = 1000;
constexpr uint32_t kPages = 100;

struct Collection {
    Collection() {
        DataSetBuilder builder;
        for (int d = 0; d < kDocuments; ++d) {
            const int document = builder.addDocument(
                "d" + std::to_string(d) + ".pdf", "Handbuch Nummer " + std::to_string(d), kPages);
            for (uint16_t page = 1; page <= kPages; page += 10)
                builder.addContentsEntry(document, "Kapitel ab Seite " + std::to_string(page), 1,
                                         page);
            for (uint32_t page = 0; page + 1 < kPages; ++page)
                builder.addWord(document, page, "haus");
        }
        builder.addFlatChain("Sammlung");
        files = builder.build();
        index =
            WordIndex({files.idx.data(), files.idx.size()}, {files.txt.data(), files.txt.size()},
                      {files.re1.data(), files.re1.size()});
        structure =
            StructureFile(files.re0.data(), files.re0.size(), {files.toc.data(), files.toc.size()});
    }
    DataSetFiles files;
    WordIndex index;
    StructureFile structure;
    GroupFilter everything;
};

const Collection& collection() {
    static const Collection built;
    return built;
}

class VectorWriter : public RowWriter {
public:
    void writeRows(const ResultRow* first, size_t count) override {
        rows.assign(first, first + count);
    }
    void writeStatus(const std::string&) override {}
    std::vector<ResultRow> rows;
};

SearchCounts search(RowWriter& writer) {
    const Collection& data = collection();
    QueryPipeline query;
    query.parse("haus");
    return query.run(data.index, data.everything, false, writer, {});
}

void SearchIntoVector(benchmark::State& state) {
    for (auto _ : state) {
        VectorWriter writer;
        const SearchCounts counts = search(writer);
        benchmark::DoNotOptimize(writer.rows.data());
        if (counts.rowCount != 100000)
            state.SkipWithError("the collection does not give 100 000 rows");
    }
}

void SearchIntoResultList(benchmark::State& state) {
    ReportList list(false);
    list.insertColumn(0, QStringLiteral("Fundstellen"), ResultListWriter::kFirstColumnWidth);
    list.resize(430, 340);
    list.show();
    ResultListWriter writer(list);
    writer.setDataSet(collection().structure, collection().index);
    for (auto _ : state) {
        state.PauseTiming();
        list.deleteAllItems();
        QApplication::processEvents();
        state.ResumeTiming();
        search(writer);
        list.repaint(); // lays the rows out and draws the first screen, texts read from the set
        if (list.itemCount() != 100000)
            state.SkipWithError("the list does not hold 100 000 rows");
    }
}

BENCHMARK(SearchIntoVector)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::kRepetitions)
    ->ReportAggregatesOnly(false);
BENCHMARK(SearchIntoResultList)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::kRepetitions)
    ->ReportAggregatesOnly(false);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    collection(); // written once, outside every timing
    falbrix::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printGoal("SearchIntoResultList", "SearchIntoVector", 3);
    benchmark::Shutdown();
    return 0;
}
