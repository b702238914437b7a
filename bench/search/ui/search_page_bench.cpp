// Enter in the search page's query box up to its list showing the 100 000 rows of the search,
// against the same search into a plain vector of rows, in the same run. Goal: under 3x the
// vector. The page is the real one, in a sheet of its own, over the data set mapped from disk.
#include "bench/search/ui/hundred_thousand_rows.h"
#include "bench/search/ui/ratio_report.h"
#include "plugin/framework/combo_box.h"
#include "plugin/framework/property_sheet.h"
#include "plugin/framework/report_list.h"
#include "plugin/search/ui/search_page.h"
#include "plugin/viewer/plugin.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

using namespace falbrix;

const std::string kDataFolder = BENCH_OUTPUT_DIR "/hundred_thousand_rows/data";

// The page tells which page came to the front; no navigator here listens.
struct NoActivations : PageActivation {
    void pageActivated(const DialogWindow*) override {}
};

// The collection written once per run and opened as the settings page opens it.
OpenCollection& openCollection() {
    static const bool written = [] {
        bench::hundredThousandRows().write(kDataFolder);
        return true;
    }();
    OpenCollection& collection = Plugin::live().collection;
    if (written && !collection.data.isOpen()) {
        collection.location = {BENCH_OUTPUT_DIR "/hundred_thousand_rows", kDataFolder};
        collection.data.setDataFolder(kDataFolder);
        collection.data.open();
        collection.data.countWords();
    }
    return collection;
}

void SearchIntoVector(benchmark::State& state) {
    const OpenCollection& collection = openCollection();
    const CollectionShards& shards = collection.data.shards();
    for (auto _ : state) {
        QueryPipeline query;
        query.parse(bench::kHundredThousandRowsQuery);
        const SearchResult result = query.run(shards, collection.groupFilter, false);
        benchmark::DoNotOptimize(result.rows.data());
        if (result.rows.size() != bench::kHundredThousandRows)
            state.SkipWithError("the collection does not give 100 000 rows");
    }
}

void EnterToListShown(benchmark::State& state) {
    openCollection();
    Plugin& plugin = Plugin::live();
    NoActivations activations;
    CSearchCtrlPage page({plugin.collection, plugin.language, plugin.documents, activations},
                         plugin.query, plugin.marking);
    PropertySheet sheet(QStringLiteral("Suchmaske"));
    sheet.addPage(&page);
    sheet.create();
    sheet.widget()->resize(475, 540);
    sheet.widget()->show();
    QLineEdit* queryBox = page.control<ComboBox>(CSearchCtrlPage::kQueryBox)->lineEdit();
    QTest::keyClicks(queryBox, bench::kHundredThousandRowsQuery);
    ReportList* list = page.resultList();
    for (auto _ : state) {
        QTest::keyClick(queryBox, Qt::Key_Return);
        list->repaint(); // the first screen drawn, its texts read from the data set
        if (list->itemCount() != bench::kHundredThousandRows)
            state.SkipWithError("the page does not list 100 000 rows");
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

BENCHMARK(SearchIntoVector)->Apply(bench::repeated);
BENCHMARK(EnterToListShown)->Apply(bench::repeated);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    openCollection(); // written and mapped once, outside every timing
    const int status =
        falbrix::bench::runComparison(argc, argv, "EnterToListShown", "SearchIntoVector", 3);
    Plugin::live().collection.close();
    return status;
}
