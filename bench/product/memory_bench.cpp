// The resident memory of the product with a 1000-page document open: the real viewer with the
// real module, the navigator's collection open and the document opened from a search hit at
// page 500, then 100 pages on with the marking looking at each; against poppler alone rendering
// the same pages at the same scale, each side in a process of its own, in the same run. Goal:
// what opening and paging add to the product is at most what they add to poppler, plus the
// viewer's page cache (the images of the page shown and of one page on either side).
#include "tests/plugin/named_widgets.h"
#include "tests/viewer/pdf_fixture.h"
#include "viewer/app/document_window.h"
#include "viewer/app/main_window.h"
#include "viewer/pdf/pdf_document.h"
#include "viewer/view/page_view.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTabBar>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace falbrix;

constexpr int kPages = 1000;
constexpr int kHitPage = 499; // from 0: the 500th page holds the one hit
constexpr int kPagesOn = 100;
constexpr int kRounds = 5;

const std::string kFolder = BENCH_OUTPUT_DIR "/memory";
const std::string kCollection = kFolder + "/collection";
const std::string kSettings = kFolder + "/settings";
const std::string kFile = kCollection + "/handbuch.pdf";

std::size_t residentNow() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages >> pages;
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// A manual's pages (A4, 50 lines of 9-point text), "Leuchtturm" on the 500th only; indexed by
// falbrix-index as a user indexes a folder, listed alone in the settings folder.
bool writeCollection() {
    if (std::filesystem::exists(kCollection + "/data/data.idx"))
        return true;
    std::filesystem::create_directories(kCollection);
    testing::FixtureDocument document;
    document.pageSize = {595, 842};
    document.fontSize = 9;
    document.lineHeight = 14;
    for (int page = 0; page < kPages; ++page) {
        std::vector<std::string> lines{"Kapitel " + std::to_string(page / 20 + 1) + ", Seite " +
                                       std::to_string(page + 1)};
        for (int line = 1; line < 50; ++line)
            lines.push_back("Die Pumpe " + std::to_string(line) +
                            " fördert Wasser aus dem Becken in den Kessel der Anlage");
        if (page == kHitPage)
            lines.back() = "Der Leuchtturm steht am Ende der Mole";
        document.pages.push_back(std::move(lines));
    }
    if (!testing::writePdf(kFile, document))
        return false;
    const std::string index = std::string(FALBRIX_INDEX_PATH) + " '" + kCollection +
                              "' --name Handbuch --settings '" + kSettings + "' > /dev/null";
    if (std::system(index.c_str()) != 0)
        return false;
    for (const char* language : {"de.ini", "en.ini", "Falbrix.ini"})
        std::filesystem::copy_file(std::string(FALBRIX_LANG_DIR "/") + language,
                                   kSettings + "/" + language,
                                   std::filesystem::copy_options::overwrite_existing);
    return true;
}

bool waitFor(const std::function<bool()>& condition) {
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

// Goes to the page and returns once the view has drawn it (the marking has then looked at it).
bool drawPage(view::PageView& view, int page) {
    bool drawn = false;
    const auto connection =
        QObject::connect(&view, &view::PageView::currentPageDrawn, [&drawn] { drawn = true; });
    view.goToPage(page);
    const bool done = waitFor([&] { return drawn; });
    QObject::disconnect(connection);
    return done;
}

// What one process prints for the parent: resident bytes after the pages, before the document
// was opened, and the scale the pages were drawn at.
void report(std::size_t before, double scale) {
    std::printf("%zu %zu %.17g\n", residentNow(), before, scale);
}

// The product: the viewer started in the settings folder, the navigator open with its
// collection, a search for the word on page 500, Down to its hit row, 100 pages on.
int productSide() {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(kSettings);
    app::MainWindow window;
    window.loadPlugins({QString::fromUtf8(FALBRIX_MODULE_FOLDER)});
    std::filesystem::current_path(previous);
    window.showAndNotify();
    QTabBar* tabs = nullptr;
    if (!waitFor([&] {
            QWidget* settings = testing::findWidget(QStringLiteral("dialog136"));
            tabs = settings ? settings->window()->findChild<QTabBar*>() : nullptr;
            return tabs && tabs->count() == 4 &&
                   testing::findWidget(QStringLiteral("dialog137")) == nullptr;
        }))
        return 1;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    auto* query = qobject_cast<QComboBox*>(testing::findWidget(QStringLiteral("1033")));
    auto* results = qobject_cast<QAbstractItemView*>(testing::findWidget(QStringLiteral("1032")));
    if (!query || !results)
        return 1;
    const std::size_t before = residentNow();
    QTest::keyClicks(query->lineEdit(), "leuchtturm");
    QTest::keyClick(query->lineEdit(), Qt::Key_Return);
    QTest::keyClick(results, Qt::Key_Down); // row 1: the hit on page 500
    app::DocumentWindow* shown = window.currentDocument();
    if (!shown || !waitFor([&] { return shown->pageView()->currentPage() == kHitPage; }))
        return 1;
    view::PageView& view = *shown->pageView();
    for (int page = kHitPage + 1; page <= kHitPage + kPagesOn; ++page)
        if (!drawPage(view, page))
            return 1;
    QTest::qWait(1000); // the neighbours read ahead settle
    report(before, view.zoom() * view::kPixelsPerPointAtFullSize);
    return 0;
}

// Poppler alone: the document, and each page rendered in turn with only the last image kept.
int popplerSide(double scale) {
    const std::size_t before = residentNow();
    const auto document = pdf::PdfDocument::open(QString::fromStdString(kFile));
    if (!document)
        return 1;
    QImage image;
    for (int page = kHitPage; page <= kHitPage + kPagesOn; ++page)
        image = document->render(page, scale);
    report(before, scale);
    return 0;
}

struct Resident {
    double after = 0; // MB
    double added = 0; // MB, after less before
    double scale = 0;
};

Resident runSide(const QString& side, double scale) {
    QProcess child;
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--side=") + side, QStringLiteral("--scale=%1").arg(scale, 0, 'g', 17)});
    child.waitForFinished(300000);
    std::size_t after = 0;
    std::size_t before = 0;
    Resident measured;
    if (std::sscanf(child.readAllStandardOutput().constData(), "%zu %zu %lf", &after, &before,
                    &measured.scale) != 3)
        return measured;
    measured.after = static_cast<double>(after) / (1024.0 * 1024.0);
    measured.added = static_cast<double>(after - before) / (1024.0 * 1024.0);
    return measured;
}

struct Spread {
    double median, low, high;
};
Spread spreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

const char* option(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], name, std::strlen(name)) == 0)
            return argv[i] + std::strlen(name);
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (const char* side = option(argc, argv, "--side=")) {
        if (std::strcmp(side, "poppler") == 0)
            return popplerSide(std::atof(option(argc, argv, "--scale=")));
        return productSide();
    }
    if (!writeCollection()) {
        std::fprintf(stderr, "memory_bench: the collection could not be written\n");
        return 1;
    }
    std::vector<double> productAfter, productAdded, popplerAfter, popplerAdded;
    double scale = 0;
    for (int round = 0; round < kRounds; ++round) {
        const Resident product = runSide(QStringLiteral("product"), 0);
        const Resident poppler = runSide(QStringLiteral("poppler"), product.scale);
        if (product.scale <= 0 || poppler.scale <= 0) {
            std::fprintf(stderr, "memory_bench: a side did not finish\n");
            return 1;
        }
        scale = product.scale;
        productAfter.push_back(product.after);
        productAdded.push_back(product.added);
        popplerAfter.push_back(poppler.after);
        popplerAdded.push_back(poppler.added);
    }
    const QImage page =
        pdf::PdfDocument::open(QString::fromStdString(kFile))->render(kHitPage, scale);
    const double pageCache = 3 * static_cast<double>(page.sizeInBytes()) / (1024.0 * 1024.0);
    const auto print = [](const char* what, const Spread& product, const Spread& poppler) {
        std::printf("%-40s %7.1f MB (%.1f-%.1f)   %7.1f MB (%.1f-%.1f)\n", what, product.median,
                    product.low, product.high, poppler.median, poppler.low, poppler.high);
    };
    std::printf("Median (lowest-highest) of %d processes each, file warm in the page cache\n",
                kRounds);
    std::printf("%-40s %-26s %s\n", "", "viewer with the navigator", "poppler alone");
    print("resident after 100 pages", spreadOf(productAfter), spreadOf(popplerAfter));
    print("of it, opening and paging added", spreadOf(productAdded), spreadOf(popplerAdded));
    const double allowed = spreadOf(popplerAdded).median + pageCache;
    std::printf("page cache (three page images at scale %.2f): %.1f MB\n", scale, pageCache);
    std::printf("goal: added <= poppler's added + page cache = %.1f MB: %s (%.1f MB)\n", allowed,
                spreadOf(productAdded).median <= allowed ? "met" : "MISSED",
                spreadOf(productAdded).median);
    return 0;
}
