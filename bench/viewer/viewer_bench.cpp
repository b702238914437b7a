// falbrix-viewer against poppler alone, side by side in one run, on a 1000-page file: opening
// it at page 500, paging through 50 pages (real time and the CPU time of all threads), and the
// resident memory after 100 pages. Both sides render on a thread of their own and read the next
// and the previous page ahead. The file is warm in the page cache; each measure is repeated and
// its median and spread printed at the end, with the ratios the goals are stated in.
#include "bench/viewer/poppler_pager.h"
#include "bench/viewer/viewer_bench_summary.h"
#include "tests/viewer/pdf_fixture.h"
#include "viewer/app/document_window.h"
#include "viewer/app/main_window.h"
#include "viewer/view/page_view.h"

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kPages = 1000;
constexpr int kStartPage = 499;
constexpr int kPagesThrough = 50;
constexpr int kPagesForMemory = 100;
constexpr int kRepetitions = 7;

// Pages set like a manual's: A4, 56 lines of 9-point text, words of a small vocabulary.
const QString& largePdf() {
    static const QString path = [] {
        static const char* const kWords[] = {
            "Rathaus", "am",     "Markt", "Haus",     "See",     "Die",       "Auflage",
            "steigt",  "von",    "Jahr",  "zu",       "der",     "Navigator", "zeigt",
            "Seiten",  "Inhalt", "Suche", "Ergebnis", "Begriff", "und",       "Register"};
        falbrix::testing::FixtureDocument document;
        document.pageSize = {595, 842};
        document.fontSize = 9;
        document.lineHeight = 12;
        document.outline.emplace();
        unsigned next = 1;
        for (int page = 1; page <= kPages; ++page) {
            std::vector<std::string> lines{"Seite " + std::to_string(page)};
            for (int line = 1; line < 56; ++line) {
                std::string text;
                while (text.size() < 80) {
                    next = next * 1103515245u + 12345u;
                    text += kWords[(next >> 16) % std::size(kWords)];
                    text += ' ';
                }
                lines.push_back(text);
            }
            document.pages.push_back(std::move(lines));
        }
        const std::string file = BENCH_OUTPUT_DIR "/thousand_pages.pdf";
        falbrix::testing::writePdf(file, document);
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
        auto pager = std::make_unique<falbrix::bench::PopplerPager>(largePdf(), scale);
        benchmark::DoNotOptimize(pager->show(kStartPage));
        state.PauseTiming();
        pager.reset();
        state.ResumeTiming();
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
    falbrix::bench::PopplerPager pager(largePdf(), viewerScale());
    int offset = 0;
    for (auto _ : state) {
        offset = nextStretch(offset);
        state.PauseTiming();
        pager.show(kStartPage + offset);
        state.ResumeTiming();
        for (int step = 1; step <= kPagesThrough; ++step) {
            benchmark::DoNotOptimize(pager.show(kStartPage + offset + step));
        }
    }
}

// Both sides count the CPU time of every thread of the process, the renderers' included.
BENCHMARK(ViewerOpenAtPage500)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(kRepetitions);
BENCHMARK(PopplerOpenAtPage500)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(kRepetitions);
BENCHMARK(ViewerPageThrough50)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Repetitions(kRepetitions);
BENCHMARK(PopplerPageThrough50)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Repetitions(kRepetitions);

// ---- Resident memory, each side in a process of its own --------------------------------------

size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t total = 0;
    size_t resident = 0;
    statm >> total >> resident;
    return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

// The viewer opened at page 500 and paged on through 100 pages, every one drawn.
void viewerResident() {
    falbrix::app::MainWindow window;
    window.show();
    QCoreApplication::processEvents();
    const size_t before = residentBytes();
    falbrix::view::PageView& view = openInViewer(window);
    for (int step = 1; step <= kPagesForMemory; ++step) {
        showPage(view, kStartPage + step);
    }
    // The neighbours read ahead, and paging paused long enough for the viewer to give back the
    // memory of the images it let go.
    QEventLoop settle;
    QTimer::singleShot(1000, &settle, &QEventLoop::quit);
    settle.exec();
    std::printf("%zu %zu\n", residentBytes(), before);
}

// Poppler's document and one page's image: each page rendered in turn, only the last kept.
void popplerResident(double scale) {
    const size_t before = residentBytes();
    const auto document = falbrix::pdf::PdfDocument::open(largePdf());
    QImage image;
    for (int step = 0; step <= kPagesForMemory; ++step) {
        image = document->render(kStartPage + step, scale);
    }
    std::printf("%zu %zu\n", residentBytes(), before);
}

falbrix::bench::Resident measureResident(const char* side, double scale) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--resident-of=%1").arg(QLatin1String(side)),
                 QStringLiteral("--scale=%1").arg(scale, 0, 'g', 17)});
    child.waitForFinished(120000);
    falbrix::bench::Resident measured;
    std::sscanf(child.readAllStandardOutput().constData(), "%zu %zu", &measured.after,
                &measured.before);
    return measured;
}

const char* optionValue(int argc, char** argv, const char* name) {
    const size_t length = std::strlen(name);
    for (int index = 1; index < argc; ++index) {
        if (std::strncmp(argv[index], name, length) == 0) {
            return argv[index] + length;
        }
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (const char* side = optionValue(argc, argv, "--resident-of=")) {
        if (std::strcmp(side, "poppler") == 0) {
            popplerResident(std::atof(optionValue(argc, argv, "--scale=")));
            return 0;
        }
        QApplication application(argc, argv);
        viewerResident();
        return 0;
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    falbrix::bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::vector<falbrix::bench::Resident> viewer;
    std::vector<falbrix::bench::Resident> poppler;
    for (int round = 0; round < kRepetitions; ++round) {
        viewer.push_back(measureResident("viewer", viewerScale()));
        poppler.push_back(measureResident("poppler", viewerScale()));
    }
    const QImage page =
        falbrix::pdf::PdfDocument::open(largePdf())->render(kStartPage, viewerScale());
    reporter.printSummary(stdout, viewer, poppler, static_cast<size_t>(page.sizeInBytes()));
    benchmark::Shutdown();
    return 0;
}
