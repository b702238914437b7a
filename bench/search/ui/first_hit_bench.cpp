// Enter in the navigator's search page up to the first hit's page drawn in the real viewer with
// the query's words marked, against the viewer alone opening that file at that page, in the
// same run. The navigator is the real module's, started as a user starts it in a settings
// folder that lists one collection: a handbook of 300 pages, and a library of 5 000 reports.
#include "bench/search/ui/ratio_report.h"
#include "tests/plugin/indexed_pdfs.h"
#include "tests/plugin/marked_pixels.h"
#include "tests/plugin/named_widgets.h"
#include "viewer/app/document_window.h"
#include "viewer/app/main_window.h"
#include "viewer/host/host_words.h"
#include "viewer/view/page_view.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace falbrix;

constexpr int kPages = 300;
constexpr int kReports = 5000;
constexpr int kReportPages = 20;

// A settings folder that lists one collection, beside that collection's folder.
struct Collection {
    std::string folder;
    std::string settings() const { return folder + "/settings"; }
    std::string files() const { return folder + "/collection"; }
    std::string firstFile;
    int rows; // what "haus" lists
};
const Collection kHandbook{BENCH_OUTPUT_DIR "/first_hit", "handbuch.pdf", 1 + kPages / 10};
const Collection kLibrary{BENCH_OUTPUT_DIR "/first_hit_5000", "bericht0001.pdf",
                          kReports*(1 + kReportPages / 10)};

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

void writeSettings(const Collection& collection, DataSetBuilder& builder) {
    builder.addFlatChain("Hafen");
    builder.write(collection.files() + "/data");
    const std::string& settings = collection.settings();
    for (const char* file : {"de.ini", "en.ini"})
        std::filesystem::copy_file(std::string(FALBRIX_LANG_DIR) + file, settings + "/" + file,
                                   std::filesystem::copy_options::overwrite_existing);
    writeText(settings + "/Falbrix.ini", "[Language]\r\nCountry=de\r\n");
    writeText(settings + "/Falbrix2.ini", "[Hafen]\r\nPath=" + collection.files() + "\r\n");
}

std::vector<std::vector<std::string>> pagesWithHausEveryTenth(int pages) {
    std::vector<std::vector<std::string>> lines;
    for (int page = 1; page <= pages; ++page)
        lines.push_back({"Seite " + std::to_string(page),
                         page % 10 == 1 ? "Das Haus am Hafen" : "Ein Boot am Steg",
                         "Die Auflage steigt von Jahr zu Jahr"});
    return lines;
}

// A 300-page handbook with "Haus" on its first page and on every tenth, indexed as the viewer
// reads it.
void writeHandbook() {
    std::filesystem::create_directories(kHandbook.settings());
    std::filesystem::create_directories(kHandbook.files());
    DataSetBuilder builder;
    if (!testing::addIndexedPdfs(builder, kHandbook.files(),
                                 {{"handbuch.pdf", "Handbuch", pagesWithHausEveryTenth(kPages)}}))
        return;
    builder.addContentsEntry(0, "Anfang", 1, 1);
    writeSettings(kHandbook, builder);
}

// 5 000 reports of 20 pages, "Haus" on pages 1 and 11 of each: one PDF file under 5 000 names
// (hard links), its words read once as the viewer reads them and indexed for every report. A
// search for "haus" lists 15 000 rows.
void writeLibrary() {
    std::filesystem::remove_all(kLibrary.folder);
    std::filesystem::create_directories(kLibrary.settings());
    std::filesystem::create_directories(kLibrary.files());
    const std::string source = kLibrary.folder + "/bericht.pdf";
    if (!testing::writePdf(source, pagesWithHausEveryTenth(kReportPages)))
        return;
    const auto pdf = pdf::PdfDocument::open(QString::fromStdString(source));
    std::vector<std::vector<std::string>> words;
    for (int page = 0; pdf && page < pdf->pageCount(); ++page) {
        words.emplace_back();
        for (const host::HostWord& word : host::toHostWords(pdf->words(page)))
            words.back().push_back(word.text);
    }
    DataSetBuilder builder;
    for (int report = 1; report <= kReports; ++report) {
        char name[32];
        std::snprintf(name, sizeof name, "bericht%04d.pdf", report);
        std::filesystem::create_hard_link(source, kLibrary.files() + "/" + name);
        const int document =
            builder.addDocument(name, "Bericht " + std::to_string(report), kReportPages);
        for (size_t page = 0; page < words.size(); ++page)
            for (const std::string& word : words[page])
                builder.addWord(document, static_cast<uint32_t>(page), word);
    }
    writeSettings(kLibrary, builder);
}

// Returns once the view has drawn its current page; the plug-in's page-drawn procedure (the
// marking) has run by then, and the marks are painted with the page.
void waitUntilDrawn(view::PageView& view) {
    bool drawn = false;
    const QMetaObject::Connection connection =
        QObject::connect(&view, &view::PageView::currentPageDrawn, [&drawn] { drawn = true; });
    while (!drawn)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QObject::disconnect(connection);
    view.viewport()->repaint();
}

void closeAll(app::MainWindow& window) {
    window.pluginHost().closeAllDocuments();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The viewer started in the settings folder: the navigator opens and applies the collection;
// the search page is brought to the front with the query typed. nullptr when that failed.
QLineEdit* openSearchPage(app::MainWindow& window, const Collection& collection) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(collection.settings());
    window.loadPlugins({QString::fromUtf8(FALBRIX_MODULE_FOLDER)});
    std::filesystem::current_path(previous);
    window.showAndNotify();
    QTabBar* tabs = nullptr;
    const bool opened = QTest::qWaitFor(
        [&] {
            QWidget* settings = testing::findWidget(QStringLiteral("dialog136"));
            tabs = settings ? settings->window()->findChild<QTabBar*>() : nullptr;
            return tabs && tabs->count() == 4 &&
                   testing::findWidget(QStringLiteral("dialog137")) == nullptr;
        },
        10000);
    if (!opened)
        return nullptr;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    auto* box = qobject_cast<QComboBox*>(testing::findWidget(QStringLiteral("1033")));
    if (!box)
        return nullptr;
    QTest::keyClicks(box->lineEdit(), "haus");
    return box->lineEdit();
}

void EnterToMarkedFirstHit(benchmark::State& state, const Collection& collection) {
    app::MainWindow window;
    QLineEdit* queryBox = openSearchPage(window, collection);
    if (!queryBox) {
        state.SkipWithError("the navigator did not open the collection");
        return;
    }
    QTest::keyClick(queryBox, Qt::Key_Return);
    if (!window.currentDocument()) {
        state.SkipWithError("Enter opened no document");
        return;
    }
    waitUntilDrawn(*window.currentDocument()->pageView());
    auto* results = qobject_cast<QAbstractItemView*>(testing::findWidget(QStringLiteral("1032")));
    if (!results || results->model()->rowCount() != collection.rows) {
        state.SkipWithError("the result list does not hold the rows the collection gives");
        return;
    }
    const QImage page = window.currentDocument()->pageView()->viewport()->grab().toImage();
    if (testing::pixelsIn(page, page.rect()).red == 0) {
        state.SkipWithError("the first hit's page shows no marks");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        closeAll(window);
        state.ResumeTiming();
        QTest::keyClick(queryBox, Qt::Key_Return);
        waitUntilDrawn(*window.currentDocument()->pageView());
    }
}

void ViewerOpensThePage(benchmark::State& state, const Collection& collection) {
    app::MainWindow window;
    window.show();
    const QString file = QString::fromStdString(collection.files() + "/" + collection.firstFile);
    for (auto _ : state) {
        window.openFiles({file});
        waitUntilDrawn(*window.currentDocument()->pageView());
        state.PauseTiming();
        closeAll(window);
        state.ResumeTiming();
    }
}

BENCHMARK_CAPTURE(EnterToMarkedFirstHit, handbook, kHandbook)->Apply(bench::repeated);
BENCHMARK_CAPTURE(ViewerOpensThePage, handbook, kHandbook)->Apply(bench::repeated);
BENCHMARK_CAPTURE(EnterToMarkedFirstHit, library5000, kLibrary)->Apply(bench::repeated);
BENCHMARK_CAPTURE(ViewerOpensThePage, library5000, kLibrary)->Apply(bench::repeated);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    writeHandbook(); // once, outside every timing
    writeLibrary();
    benchmark::Initialize(&argc, argv);
    falbrix::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("EnterToMarkedFirstHit/handbook", "ViewerOpensThePage/handbook");
    reporter.printRatio("EnterToMarkedFirstHit/library5000", "ViewerOpensThePage/library5000");
    benchmark::Shutdown();
    return 0;
}
