// Enter in the navigator's search page up to the first hit's page drawn in the real viewer with
// the query's words marked, against the viewer alone opening that file at that page, in the
// same run. The navigator is the real module's, started as a user starts it in a settings
// folder that lists one collection.
#include "app/document_window.h"
#include "app/main_window.h"
#include "indexed_pdfs.h"
#include "marked_pixels.h"
#include "named_widgets.h"
#include "ratio_report.h"
#include "view/page_view.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace falbrix;

const std::string kFolder = BENCH_OUTPUT_DIR "/first_hit";
const std::string kSettings = kFolder + "/settings";
const std::string kCollection = kFolder + "/collection";
constexpr int kPages = 300;

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A 300-page handbook with "Haus" on its first page and on every tenth, indexed as the viewer
// reads it; the settings folder lists it as the one collection.
void writeCollection() {
    std::filesystem::create_directories(kSettings);
    std::filesystem::create_directories(kCollection);
    testing::PdfPages handbook{"handbuch.pdf", "Handbuch", {}};
    for (int page = 1; page <= kPages; ++page)
        handbook.pages.push_back({"Seite " + std::to_string(page),
                                  page % 10 == 1 ? "Das Haus am Hafen" : "Ein Boot am Steg",
                                  "Die Auflage steigt von Jahr zu Jahr"});
    DataSetBuilder builder;
    if (!testing::addIndexedPdfs(builder, kCollection, {handbook}))
        return;
    builder.addContentsEntry(0, "Anfang", 1, 1);
    builder.addFlatChain("Hafen");
    builder.write(kCollection + "/data");
    for (const char* file : {"de.ini", "en.ini"})
        std::filesystem::copy_file(std::string(FALBRIX_LANG_DIR) + file, kSettings + "/" + file,
                                   std::filesystem::copy_options::overwrite_existing);
    writeText(kSettings + "/Falbrix.ini", "[Language]\r\nCountry=de\r\n");
    writeText(kSettings + "/Falbrix2.ini", "[Hafen]\r\nPath=" + kCollection + "\r\n");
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
QLineEdit* openSearchPage(app::MainWindow& window) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(kSettings);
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

void EnterToMarkedFirstHit(benchmark::State& state) {
    app::MainWindow window;
    QLineEdit* queryBox = openSearchPage(window);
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

void ViewerOpensThePage(benchmark::State& state) {
    app::MainWindow window;
    window.show();
    const QString file = QString::fromStdString(kCollection + "/handbuch.pdf");
    for (auto _ : state) {
        window.openFiles({file});
        waitUntilDrawn(*window.currentDocument()->pageView());
        state.PauseTiming();
        closeAll(window);
        state.ResumeTiming();
    }
}

BENCHMARK(EnterToMarkedFirstHit)->Apply(bench::repeated);
BENCHMARK(ViewerOpensThePage)->Apply(bench::repeated);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    writeCollection(); // once, outside every timing
    return falbrix::bench::runComparison(argc, argv, "EnterToMarkedFirstHit", "ViewerOpensThePage",
                                         0);
}
