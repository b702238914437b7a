// From the viewer's start to the navigator showing the demo collection's contents page: the
// real viewer with the real module, started as the main job starts it, in (a copy of) the demo
// settings folder, against the viewer started alone up to its window shown, in the same run.
// The navigator applies a single collection at the fifth tick of its 50-millisecond timer, by
// design a quarter of a second after it opens; that wait is part of what the user sees and is
// timed, and the closing lines give the time without it too.
#include "bench/search/ui/ratio_report.h"
#include "tests/plugin/named_widgets.h"
#include "viewer/app/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

using namespace falbrix;

const std::filesystem::path kSettings = BENCH_OUTPUT_DIR "/demo-settings";
constexpr double kApplyWaitMs = 250; // five ticks of 50 ms

void copyDemoSettings() {
    std::filesystem::remove_all(kSettings);
    std::filesystem::copy(FALBRIX_DEMO_SETTINGS, kSettings);
}

// The contents page in front, its tree filled and drawn, the progress window gone.
QTreeView* shownContents() {
    auto* tree = qobject_cast<QTreeView*>(testing::findWidget(QStringLiteral("1015")));
    if (tree == nullptr || !tree->isVisible() || tree->model()->rowCount() == 0 ||
        testing::findWidget(QStringLiteral("dialog137")) != nullptr)
        return nullptr;
    return tree;
}

void StartToContentsPage(benchmark::State& state) {
    for (auto _ : state) {
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(kSettings);
        auto window = std::make_unique<app::MainWindow>();
        window->loadPlugins({QString::fromUtf8(FALBRIX_MODULE_FOLDER)});
        std::filesystem::current_path(previous);
        window->showAndNotify();
        QTreeView* contents = nullptr;
        QElapsedTimer waited;
        waited.start();
        while ((contents = shownContents()) == nullptr && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (contents == nullptr) {
            state.SkipWithError("the navigator did not show the contents page");
            return;
        }
        contents->viewport()->repaint();
        state.PauseTiming();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void ViewerStartAlone(benchmark::State& state) {
    for (auto _ : state) {
        auto window = std::make_unique<app::MainWindow>();
        window->loadPlugins({});
        window->showAndNotify();
        if (!QTest::qWaitForWindowExposed(window.get())) {
            state.SkipWithError("the window did not show");
            return;
        }
        window->repaint();
        state.PauseTiming();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

BENCHMARK(StartToContentsPage)->Apply(bench::repeated)->UseRealTime();
BENCHMARK(ViewerStartAlone)->Apply(bench::repeated)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    copyDemoSettings();
    std::printf("The navigator's own wait for its fifth timer tick: %.0f ms of the first.\n",
                kApplyWaitMs);
    return bench::runComparison(argc, argv, "StartToContentsPage", "ViewerStartAlone", 0);
}
