// The contents tree of 10 000 documents (ten entries each, loaded lazily) and a register of
// 100 000 keyword lines under one heading, each against filling the same items into the
// framework's tree without the pages' rules, in the same run. Goal: each under 3x.
#include "bench/navigation/large_structures.h"
#include "bench/search/ui/ratio_report.h"
#include "common/text_qt/qt_codepage.h"
#include "plugin/navigation/contents_tree.h"
#include "plugin/navigation/register_tree.h"
#include "plugin/navigation/ui/outline_tree_view.h"
#include "plugin/settings/ui/progress_dialog.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace falbrix;
using bench::LargeStructure;

constexpr int kDocuments = 10000;
constexpr int kEntries = 10;
constexpr int kLines = 100000;

const LargeStructure& library() {
    static const LargeStructure built = LargeStructure::library(kDocuments, kEntries);
    return built;
}
const LargeStructure& keywordRegister() {
    static const LargeStructure built = LargeStructure::register_(kLines);
    return built;
}

// A tree as the pages show it: off-screen, with the navigation icons, the size of a page's.
struct ShownTree {
    ShownTree() {
        tree.attachIcons(std::make_unique<NavigationIcons>());
        tree.resize(430, 440);
        tree.show();
        view.bind(&tree);
    }
    void empty() {
        tree.deleteAllItems();
        QApplication::processEvents();
    }
    OutlineTree tree;
    OutlineTreeView view;
};

// The plain fill: the items inserted in order, texts turned into Qt strings on the way.
void fillPlain(TreeControl& tree, const std::vector<bench::PlainItem>& items) {
    std::vector<TreeItem> inserted;
    inserted.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const bench::PlainItem& item = items[i];
        const TreeItem parent = item.parent < 0 ? nullptr : inserted[size_t(item.parent)];
        inserted.push_back(tree.insertItem(parent, InsertPosition::Last, cp1252ToQString(item.text),
                                           item.icon, item.icon + 1, ItemData(i),
                                           item.hasChildren));
    }
    tree.expandItem(tree.rootItem(), ExpandAction::Expand);
}

void ContentsPlain(benchmark::State& state) {
    ShownTree shown;
    for (auto _ : state) {
        state.PauseTiming();
        shown.empty();
        state.ResumeTiming();
        fillPlain(shown.tree, library().plainItems());
        shown.tree.repaint();
    }
}

// The contents page's fill: the collection chain walked with its rules, a progress step per
// record, the first screen drawn.
void ContentsPage(benchmark::State& state) {
    ShownTree shown;
    ContentsSelection selection;
    ContentsTree contents(shown.view, selection, [](int32_t, int32_t) {});
    const CollectionShards shards = library().collection();
    for (auto _ : state) {
        state.PauseTiming();
        contents.clear();
        QApplication::processEvents();
        state.ResumeTiming();
        ProgressDialog progress(QStringLiteral("Inhalt wird aufgebaut"));
        progress.setTotal(static_cast<int>(ContentsTree::collectionLinkCount(shards)));
        contents.fill(shards, [&progress] { progress.step(); });
        progress.destroyWindow();
        shown.tree.repaint();
        if (shown.tree.treeModel().rowCount(
                shown.tree.treeModel().indexOf(shown.tree.rootItem())) != 10)
            state.SkipWithError("the tree does not show the ten groups");
    }
}

void RegisterPlain(benchmark::State& state) {
    ShownTree shown;
    for (auto _ : state) {
        state.PauseTiming();
        shown.empty();
        state.ResumeTiming();
        fillPlain(shown.tree, keywordRegister().plainItems());
        shown.tree.repaint();
    }
}

// The same lines inserted in sorted position from the last to the first, so that each comes
// before every line already there, as the lines of two documents merged under one heading do.
void RegisterReversed(benchmark::State& state) {
    ShownTree shown;
    const std::vector<bench::PlainItem>& items = keywordRegister().plainItems();
    for (auto _ : state) {
        state.PauseTiming();
        shown.empty();
        state.ResumeTiming();
        const TreeItem heading =
            shown.tree.insertItem(nullptr, InsertPosition::Last, cp1252ToQString(items[0].text),
                                  items[0].icon, items[0].icon + 1, 0, true);
        for (size_t i = items.size() - 1; i >= 1; --i) {
            shown.tree.insertItem(heading, InsertPosition::Sorted, cp1252ToQString(items[i].text),
                                  items[i].icon, items[i].icon + 1, ItemData(i), false);
        }
        shown.tree.expandItem(heading, ExpandAction::Expand);
        shown.tree.repaint();
    }
}

// The register page: its headings built for the document, then the first click on the heading
// builds its lines (composed, in sorted position), expands it and draws the first screen.
void RegisterPage(benchmark::State& state) {
    ShownTree shown;
    RegisterTree keywords(shown.view, [](int32_t, int32_t) {});
    const CollectionShards shards = keywordRegister().collection();
    for (auto _ : state) {
        state.PauseTiming();
        keywords.reset();
        QApplication::processEvents();
        state.ResumeTiming();
        keywords.activate(shards, {1, 2});
        keywords.click(shown.view.rootItem());
        shown.tree.repaint();
        if (keywords.nodeCount() != kLines + 1)
            state.SkipWithError("the register does not hold 100 000 lines");
    }
}

void configure(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMillisecond)
        ->Repetitions(bench::kRepetitions)
        ->ReportAggregatesOnly(false);
}

BENCHMARK(ContentsPlain)->Apply(configure);
BENCHMARK(ContentsPage)->Apply(configure);
BENCHMARK(RegisterPlain)->Apply(configure);
BENCHMARK(RegisterPage)->Apply(configure);
BENCHMARK(RegisterReversed)->Apply(configure);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    library(); // built once, outside every timing
    keywordRegister();
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printGoal("ContentsPage", "ContentsPlain", 3);
    reporter.printGoal("RegisterPage", "RegisterPlain", 3);
    reporter.printGoal("RegisterReversed", "RegisterPlain", 3);
    benchmark::Shutdown();
    return 0;
}
