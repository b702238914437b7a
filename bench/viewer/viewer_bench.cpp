// Opening a 1000-page file at page 500 and paging through 50 pages in the real viewer, timed
// against poppler rendering the same pages at the same scale in the same run.
#include "app/document_window.h"
#include "app/main_window.h"
#include "pdf/pdf_document.h"
#include "pdf_fixture.h"
#include "view/page_view.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kPages = 1000;
constexpr int kStartPage = 499;
constexpr int kPagesThrough = 50;

const QString& largePdf() {
    static const QString path = [] {
        std::vector<std::vector<std::string>> pages;
        for (int page = 1; page <= kPages; ++page) {
            pages.push_back({"Seite " + std::to_string(page), "Rathaus am Markt, Haus am See",
                             "Die Auflage steigt von Jahr zu Jahr"});
        }
        const std::string file = BENCH_OUTPUT_DIR "/thousand_pages.pdf";
        falbrix::testing::writePdf(file, pages);
        return QString::fromStdString(file);
    }();
    return path;
}

// Shows the page and returns once the view has the page rendered.
void showPage(falbrix::view::PageView& view, int page) {
    bool drawn = false;
    const QMetaObject::Connection connection = QObject::connect(
        &view, &falbrix::view::PageView::currentPageDrawn, [&drawn] { drawn = true; });
    view.goToPage(page);
    while (!drawn) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QObject::disconnect(connection);
}

falbrix::view::PageView& openInViewer(falbrix::app::MainWindow& window) {
    window.openFiles({largePdf()});
    falbrix::view::PageView& view = *window.currentDocument()->pageView();
    showPage(view, kStartPage);
    return view;
}

void closeAll(falbrix::app::MainWindow& window) {
    window.pluginHost().closeAllDocuments();
    // Closed tabs go with deleteLater, which processEvents() leaves alone: without this the
    // last round's renderer would still be rendering its neighbour pages in the next round.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The scale the viewer shows pages at; poppler alone renders at the same one. Measured on its
// own, so that the benchmarks may run in any order (--benchmark_enable_random_interleaving).
double viewerScale() {
    static const double scale = [] {
        falbrix::app::MainWindow window;
        window.show();
        const double shown = openInViewer(window).zoom() * falbrix::view::kPixelsPerPointAtFullSize;
        closeAll(window);
        return shown;
    }();
    return scale;
}

void ViewerOpenAtPage500(benchmark::State& state) {
    largePdf();
    falbrix::app::MainWindow window;
    window.show();
    for (auto _ : state) {
        openInViewer(window);
        state.PauseTiming();
        closeAll(window);
        state.ResumeTiming();
    }
}

void PopplerOpenAtPage500(benchmark::State& state) {
    const double scale = viewerScale();
    for (auto _ : state) {
        const auto pdf = falbrix::pdf::PdfDocument::open(largePdf());
        benchmark::DoNotOptimize(pdf->render(kStartPage, scale));
    }
}

// Each round pages through a stretch not read before, so neither side profits from a cache.
int nextStretch(int previous) {
    return (previous + kPagesThrough + 1) % (kPages - kStartPage - kPagesThrough);
}

void ViewerPageThrough50(benchmark::State& state) {
    falbrix::app::MainWindow window;
    window.show();
    falbrix::view::PageView& view = openInViewer(window);
    int offset = 0;
    for (auto _ : state) {
        offset = nextStretch(offset);
        state.PauseTiming();
        showPage(view, kStartPage + offset);
        state.ResumeTiming();
        for (int step = 1; step <= kPagesThrough; ++step) {
            showPage(view, kStartPage + offset + step);
        }
    }
}

void PopplerPageThrough50(benchmark::State& state) {
    const double scale = viewerScale();
    const auto pdf = falbrix::pdf::PdfDocument::open(largePdf());
    int offset = 0;
    for (auto _ : state) {
        offset = nextStretch(offset);
        state.PauseTiming();
        benchmark::DoNotOptimize(pdf->render(kStartPage + offset, scale));
        state.ResumeTiming();
        for (int step = 1; step <= kPagesThrough; ++step) {
            benchmark::DoNotOptimize(pdf->render(kStartPage + offset + step, scale));
        }
    }
}

BENCHMARK(ViewerOpenAtPage500)->Unit(benchmark::kMillisecond);
BENCHMARK(PopplerOpenAtPage500)->Unit(benchmark::kMillisecond);
BENCHMARK(ViewerPageThrough50)->Unit(benchmark::kMillisecond);
BENCHMARK(PopplerPageThrough50)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
