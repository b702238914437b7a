// Enter in the search page's query box up to its list showing the 100 000 rows of the search,
// against the same search into a plain vector of rows, in the same run. Goal: under 3x the
// vector. The page is the real one, in a sheet of its own, over the data set mapped from disk.
// FALBRIX_BENCH_COLLECTION and FALBRIX_BENCH_QUERY measure a search of one's own instead.
#include "bench/search/ui/first_screen.h"
#include "bench/search/ui/hundred_thousand_rows.h"
#include "bench/search/ui/ratio_report.h"
#include "plugin/framework/combo_box.h"
#include "plugin/framework/property_sheet.h"
#include "plugin/framework/report_list.h"
#include "plugin/search/query_pipeline.h"
#include "plugin/search/ui/search_page.h"
#include "plugin/viewer/plugin.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

using namespace falbrix;

// The page tells which page came to the front; no navigator here listens.
struct NoActivations : PageActivation {
    void pageActivated(const DialogWindow*) override {}
};

// What is searched: the generated collection of 100 000 rows, or, with FALBRIX_BENCH_COLLECTION
// (a collection folder, its data set in data/) and FALBRIX_BENCH_QUERY, a search of one's own,
// over real manuals for instance.
struct Searched {
    std::string folder;
    std::string query;
    bool generated = true;
};

const Searched& searched() {
    static const Searched chosen = [] {
        const QByteArray folder = qgetenv("FALBRIX_BENCH_COLLECTION");
        const QByteArray query = qgetenv("FALBRIX_BENCH_QUERY");
        if (!folder.isEmpty() && !query.isEmpty())
            return Searched{folder.toStdString(), query.toStdString(), false};
        return Searched{BENCH_OUTPUT_DIR "/hundred_thousand_rows", bench::kHundredThousandRowsQuery,
                        true};
    }();
    return chosen;
}

SearchResult search(const OpenCollection& collection) {
    QueryPipeline query;
    query.parse(searched().query);
    return query.run(collection.data.shards(), collection.groupFilter, false);
}

// The collection written once per run and opened as the settings page opens it.
OpenCollection& openCollection() {
    const std::string dataFolder = searched().folder + "/data";
    static const bool written = [&] {
        if (searched().generated)
            bench::hundredThousandRows().write(dataFolder);
        return true;
    }();
    OpenCollection& collection = Plugin::live().collection;
    if (written && !collection.data.isOpen()) {
        collection.location = {searched().folder, dataFolder};
        collection.data.setDataFolder(dataFolder);
        collection.data.open();
        collection.data.countWords();
    }
    return collection;
}

// The rows both sides must give.
size_t expectedRows() {
    static const size_t rows = search(openCollection()).rows.size();
    return rows;
}

void SearchIntoVector(benchmark::State& state) {
    const OpenCollection& collection = openCollection();
    for (auto _ : state) {
        const SearchResult result = search(collection);
        benchmark::DoNotOptimize(result.rows.data());
        if (result.rows.size() != expectedRows())
            state.SkipWithError("the search gives other rows than before");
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
    QTest::keyClicks(queryBox, QString::fromStdString(searched().query));
    ReportList* list = page.resultList();
    bench::FirstScreen firstScreen(*list);
    for (auto _ : state) {
        QTest::keyClick(queryBox, Qt::Key_Return);
        // The first screen drawn, its texts read from the data set.
        if (!firstScreen.draw())
            state.SkipWithError("the list drew no rows");
        if (static_cast<size_t>(list->itemCount()) != expectedRows())
            state.SkipWithError("the page does not list the search's rows");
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
    // Written and mapped once, outside every timing.
    if (!openCollection().data.isOpen() ||
        (searched().generated && expectedRows() != bench::kHundredThousandRows)) {
        std::fprintf(stderr, "The collection in %s does not open or give its rows\n",
                     searched().folder.c_str());
        return 1;
    }
    // The goal holds for the 100 000 rows; a search of one's own is measured without one.
    const int status = falbrix::bench::runComparison(
        argc, argv, "EnterToListShown", "SearchIntoVector", searched().generated ? 3 : 0);
    Plugin::live().collection.close();
    return status;
}
