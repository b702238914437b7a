// The hit marking's pass over a page of a real manual shown in the real viewer, called through
// the viewer's own tables as the plug-in calls them: the page drawn again (every redraw of the
// page shown), a page turned to between two pages the viewer has read (paging back and forth),
// and a page never read before. Warm: the file is opened and its first page drawn before any
// timing. The manual is the first argument (default: Octave's manual, Debian's octave-doc).
#include "plugin/viewer/document_opener.h"
#include "plugin/viewer/hit_marking.h"
#include "plugin/viewer/viewer_host.h"
#include "tests/plugin/marked_pixels.h"
#include "viewer/app/document_window.h"
#include "viewer/app/main_window.h"
#include "viewer/host/tables.h"
#include "viewer/view/page_view.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace falbrix;

constexpr const char* kDefaultManual = "/usr/share/doc/octave/octave.pdf";
constexpr int kFirstPage = 100;
// Common words of a manual, a required one and an excluded one: the marking looks for all.
constexpr const char* kMarkWords = "the function value +matrix -octave ";
// The view keeps the marks of every pass until it next renders; it renders after this many.
constexpr int kPassesBetweenDrawings = 500;

struct Viewer {
    app::MainWindow window;
    ViewerHost host;
    DocumentOpener documents{host};
    HitMarker marker{host, documents};
    view::PageView* pageView = nullptr;
    int pageCount = 0;
};

Viewer* g_viewer = nullptr;

// Renders the current page anew, which also drops the marks of the passes before.
void drawPage() {
    view::PageView& view = *g_viewer->pageView;
    bool drawn = false;
    const QMetaObject::Connection connection =
        QObject::connect(&view, &view::PageView::currentPageDrawn, [&drawn] { drawn = true; });
    view.refresh();
    while (!drawn)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QObject::disconnect(connection);
}

template <typename PageOfPass> void markPasses(benchmark::State& state, PageOfPass pageOfPass) {
    int pass = 0;
    for (auto _ : state) {
        if (++pass % kPassesBetweenDrawings == 0) {
            state.PauseTiming();
            drawPage();
            state.ResumeTiming();
        }
        g_viewer->pageView->goToPage(pageOfPass(pass));
        g_viewer->marker.MarkHits();
    }
}

void SamePageAgain(benchmark::State& state) {
    markPasses(state, [](int) { return kFirstPage; });
}

void TurnedBetweenTwoPages(benchmark::State& state) {
    markPasses(state, [](int pass) { return kFirstPage + pass % 2; });
}

constexpr int kRepetitions = 5;
constexpr int kNewPagesARepetition = 100;

void PageNeverReadBefore(benchmark::State& state) {
    static int next = kFirstPage + 2;
    if (g_viewer->pageCount < next + kNewPagesARepetition) {
        state.SkipWithError("the manual is too short for pages never read before");
        return;
    }
    markPasses(state, [](int) { return next++; });
}

BENCHMARK(SamePageAgain)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);
BENCHMARK(TurnedBetweenTwoPages)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);
BENCHMARK(PageNeverReadBefore)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kNewPagesARepetition)
    ->Repetitions(kRepetitions);

// The pass marks something on the page: else the timings say nothing.
bool marksThePage() {
    g_viewer->pageView->goToPage(kFirstPage);
    drawPage();
    g_viewer->marker.MarkHits();
    g_viewer->pageView->viewport()->repaint();
    const QImage shown = g_viewer->pageView->viewport()->grab().toImage();
    return testing::pixelsIn(shown, shown.rect()).red > 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QString manual = argc > 1 ? QString::fromLocal8Bit(argv[1]) : kDefaultManual;

    Viewer viewer;
    viewer.window.show();
    viewer.window.openFiles({manual});
    app::DocumentWindow* shown = viewer.window.currentDocument();
    if (!shown) {
        std::fprintf(stderr, "marking_bench: cannot open %s\n", qPrintable(manual));
        return 1;
    }
    viewer.pageView = shown->pageView();
    viewer.host.setCoreTable(host::coreTable());
    if (!viewer.host.importTables()) {
        std::fprintf(stderr, "marking_bench: the viewer offers no tables\n");
        return 1;
    }
    viewer.host.guarded([&] {
        viewer.pageCount =
            viewer.host.GetPageCount(viewer.host.GetPdfDocument(viewer.host.GetActiveDocument()));
    });
    viewer.marker.setMarkWords(kMarkWords);
    g_viewer = &viewer;
    if (viewer.pageCount <= kFirstPage + 2 || !marksThePage()) {
        std::fprintf(stderr, "marking_bench: page %d of %s shows no marks\n", kFirstPage + 1,
                     qPrintable(manual));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
