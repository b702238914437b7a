// The report list and the tree control filled with 100 000 rows, next to the same rows built
// in a plain vector; the goal is less than ten times the vector's time.
#include "plugin/framework/report_list.h"
#include "plugin/framework/tree_control.h"

#include <QApplication>
#include <QString>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int kRows = 100000;

struct PlainRow {
    QString text;
    int image;
    std::intptr_t data;
};

QString rowText(int row) {
    return QStringLiteral("Seite %1: Abschnitt").arg(row);
}

void PlainVector(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<PlainRow> rows;
        for (int row = 0; row < kRows; ++row)
            rows.push_back(PlainRow{rowText(row), row % 3, row});
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void ReportListFill(benchmark::State& state) {
    falbrix::ReportList list(false);
    list.insertColumn(0, QStringLiteral("Treffer"), 200);
    list.resize(400, 600);
    list.show();
    for (auto _ : state) {
        list.deleteAllItems();
        for (int row = 0; row < kRows; ++row) {
            const int inserted = list.insertItem(row, rowText(row), row % 3);
            list.setItemData(inserted, row);
        }
        QApplication::processEvents(); // the view lays out and paints once
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void TreeFill(benchmark::State& state) {
    falbrix::TreeControl tree;
    tree.resize(400, 600);
    tree.show();
    for (auto _ : state) {
        tree.deleteAllItems();
        // Headings of 100 entries each, as a contents tree holds them.
        falbrix::TreeItem heading = nullptr;
        for (int row = 0; row < kRows; ++row) {
            if (row % 100 == 0)
                heading = tree.insertItem(nullptr, falbrix::InsertPosition::Last, rowText(row), 0,
                                          1, row);
            else
                tree.insertItem(heading, falbrix::InsertPosition::Last, rowText(row), 12, 13, row);
        }
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(PlainVector)->Unit(benchmark::kMillisecond);
BENCHMARK(ReportListFill)->Unit(benchmark::kMillisecond);
BENCHMARK(TreeFill)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
