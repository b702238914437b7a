// 100 000 result rows handed to the result list and its first screen drawn, against the same
// search into a plain vector of rows, in the same run. Goal: under 3x the vector.
#include "bench/search/ui/hundred_thousand_rows.h"
#include "bench/search/ui/ratio_report.h"
#include "plugin/dataset/writer/collection_builder.h"
#include "plugin/framework/report_list.h"
#include "plugin/search/query_pipeline.h"
#include "plugin/search/ui/result_list_bridge.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace falbrix;

struct Collection {
    Collection() : files(bench::hundredThousandRows().build()), shards(shardsOf(files)) {}
    DataSetFiles files;
    CollectionShards shards;
    GroupFilter everything;
};

const Collection& collection() {
    static const Collection built;
    return built;
}

SearchResult search() {
    const Collection& data = collection();
    QueryPipeline query;
    query.parse(bench::kHundredThousandRowsQuery);
    return query.run(data.shards, data.everything, false);
}

void SearchIntoVector(benchmark::State& state) {
    SearchResult result;
    for (auto _ : state) {
        // The rows of the search before go outside the timing, as the list's do.
        state.PauseTiming();
        result = {};
        state.ResumeTiming();
        result = search();
        benchmark::DoNotOptimize(result.rows.data());
        if (result.rows.size() != bench::kHundredThousandRows)
            state.SkipWithError("the collection does not give 100 000 rows");
    }
}

void SearchIntoResultList(benchmark::State& state) {
    ReportList list(false);
    list.insertColumn(0, QStringLiteral("Fundstellen"), ResultListWriter::kFirstColumnWidth);
    list.resize(430, 340);
    list.show();
    ResultListWriter writer(list);
    writer.setCollection(collection().shards);
    for (auto _ : state) {
        state.PauseTiming();
        list.deleteAllItems();
        QApplication::processEvents();
        state.ResumeTiming();
        writer.writeRows(search().rows);
        list.repaint(); // lays the rows out and draws the first screen, texts read from the set
        if (list.itemCount() != bench::kHundredThousandRows)
            state.SkipWithError("the list does not hold 100 000 rows");
    }
}

BENCHMARK(SearchIntoVector)->Apply(bench::repeated);
BENCHMARK(SearchIntoResultList)->Apply(bench::repeated);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    collection(); // written once, outside every timing
    return falbrix::bench::runComparison(argc, argv, "SearchIntoResultList", "SearchIntoVector", 3);
}
