// The real viewer loads the real falbrix module from its plug-in folder. A collection is built
// by the data set writer from generated PDF files, searched with the core, and its first hit is
// opened through the module; the rendered page view must show the query's words in red.
#include "plugin/dataset/data_set.h"
#include "plugin/dataset/writer/data_set_builder.h"
#include "tests/plugin/engine_rows.h"
#include "tests/plugin/indexed_pdfs.h"
#include "tests/plugin/marked_pixels.h"
#include "tests/plugin/navigator_in_viewer.h"
#include "tests/support/temp_folder.h"
#include "viewer/app/document_window.h"
#include "viewer/app/main_window.h"
#include "viewer/host/host_words.h"
#include "viewer/view/page_view.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <link.h>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace falbrix::testing {
namespace {

const std::string kModule = FALBRIX_MODULE_PATH;

// The module exports nothing but its entry, so the test finds the operations the navigator's
// pages call by their place in the module's symbol table, added to where the viewer mapped it.
template <class Function> Function moduleFunction(const std::string& demangledName) {
    const std::string command = std::string(FALBRIX_NM) + " -C --defined-only " + kModule;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::optional<uintptr_t> offset;
    char line[4096];
    while (pipe && fgets(line, sizeof line, pipe.get()) != nullptr) {
        std::istringstream fields(line);
        std::string address, type;
        fields >> address >> type >> std::ws;
        std::string name;
        std::getline(fields, name);
        // The function itself, not a part the compiler split off ("[clone .cold]").
        if (name.rfind(demangledName + "(", 0) == 0 && name.back() == ')') {
            offset = std::stoull(address, nullptr, 16);
        }
    }
    void* module = dlopen(kModule.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!offset || module == nullptr) {
        return nullptr;
    }
    link_map* map = nullptr;
    dlinfo(module, RTLD_DI_LINKMAP, &map);
    dlclose(module); // only drops the reference taken here
    return reinterpret_cast<Function>(map->l_addr + *offset);
}

using OpenAtHitFunction = void (*)(int32_t, std::string_view, int32_t);
using SetMarkWordsFunction = void (*)(std::string_view);

// The viewer's "&Start" item of the Falbrix menu, or nullptr.
QAction* startItemOf(const app::MainWindow& window) {
    for (QAction* action : window.menuBar()->actions()) {
        if (action->menu() && action->menu()->objectName() == "Quorix:Falbrix") {
            for (QAction* item : action->menu()->actions()) {
                if (item->objectName() == "Quorix:DocPDFContentGetContent") {
                    return item;
                }
            }
        }
    }
    return nullptr;
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        writeCollection();
        // The navigator reads the per-user settings folder here: one of the test's own.
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(m_userData.path()));
        m_window = std::make_unique<app::MainWindow>();
        m_window->loadPlugins({QString::fromStdString(kModule).section('/', 0, -2)});
        m_window->showAndNotify();
    }
    void TearDown() override {
        m_window.reset();
        qunsetenv("XDG_DATA_HOME");
    }

    // Two documents; the index holds each page's words as the viewer's word finder reads them.
    void writeCollection() {
        DataSetBuilder builder;
        ASSERT_TRUE(addIndexedPdfs(builder, m_collection.path(),
                                   {{"alpha.pdf",
                                     "alpha.pdf",
                                     {{"Erste Seite ohne Treffer"},
                                      {"Das Rathaus am Markt", "Ein Haus und ein Boot"},
                                      {"Dritte Seite"}}},
                                    {"beta.pdf", "beta.pdf", {{"Haus am See"}}}}));
        builder.addFlatChain("Sammlung");
        builder.write(m_collection.file("data"));
    }

    // Searches like the search page and answers the first hit row and the term list.
    std::pair<ResultRow, std::string> firstHit(const std::string& query) {
        const EngineAnswer answer = searchCollection(m_collection.path(), query);
        EXPECT_GE(answer.parsed, 1);
        for (const EngineRow& found : answer.rows) {
            if (found.row.kind == RowKind::Hit) {
                m_hitPath = found.path;
                return {found.row, answer.terms};
            }
        }
        ADD_FAILURE() << "no hit for " << query;
        return {};
    }

    QAction* startItem() const { return startItemOf(*m_window); }

    TempFolder m_collection;
    TempFolder m_userData;
    std::unique_ptr<app::MainWindow> m_window;
    std::string m_hitPath;
};

TEST_F(EndToEnd, TheModuleAddsTheFalbrixMenuWithItsStartItem) {
    const auto& extensions = m_window->pluginHost().extensions();
    ASSERT_EQ(extensions.size(), 1u);
    EXPECT_TRUE(extensions[0].loaded) << extensions[0].refusal.toStdString();
    EXPECT_EQ(extensions[0].name, "Quorix_Falbrix");
    QAction* item = startItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), "&Start");
    const QList<QAction*> menus = m_window->menuBar()->actions();
    EXPECT_EQ(menus.back()->menu()->objectName(), "Quorix:Falbrix");
    EXPECT_EQ(menus.back()->text(), "Falbrix");
}

TEST_F(EndToEnd, TheFirstHitShowsItsPageWithTheQueryWordsMarkedInRed) {
    const auto openAtHit = moduleFunction<OpenAtHitFunction>("falbrix::OpenAtHit");
    const auto setMarkWords = moduleFunction<SetMarkWordsFunction>("falbrix::setMarkWords");
    ASSERT_TRUE(openAtHit && setMarkWords);
    QAction* start = startItem();
    ASSERT_TRUE(start);
    start->trigger(); // the marking follows every drawn page from here on

    const auto [hit, terms] = firstHit("haus boot");
    const SplitCode at = splitCode(hit.itemData);
    EXPECT_EQ(m_hitPath, m_collection.file("alpha.pdf"));
    EXPECT_EQ(at.page, 1u);
    setMarkWords(terms);
    openAtHit(static_cast<int32_t>(at.document), m_hitPath, static_cast<int32_t>(at.page) + 1);

    app::DocumentWindow* shown = m_window->currentDocument();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->path().toStdString(), m_hitPath);
    view::PageView* pageView = shown->pageView();
    const int page = static_cast<int>(at.page);
    EXPECT_EQ(pageView->currentPage(), page);

    const std::vector<host::HostWord>& words = shown->words(page);
    ASSERT_EQ(words.size(), 9u);
    const auto boxOf = [&](size_t i) {
        return pageView->pageToViewport(page, words[i].box).toRect().adjusted(1, 1, -1, -1);
    };
    // Rathaus (word 1), Haus (word 5) and Boot (word 8) carry the terms.
    const auto marked = [](size_t i) { return i == 1 || i == 5 || i == 8; };
    QImage image;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            image = pageView->viewport()->grab().toImage();
            return pixelsIn(image, boxOf(5)).red > 0;
        },
        10000))
        << "the page was never marked";
    ASSERT_TRUE(m_window->grab().save(QStringLiteral(FALBRIX_TEST_OUTPUT_DIR "/marked_hit.png")));
    for (size_t i = 0; i < words.size(); ++i) {
        const BoxPixels pixels = pixelsIn(image, boxOf(i));
        if (marked(i)) {
            EXPECT_GT(pixels.red, pixels.all / 3) << words[i].text;
            EXPECT_EQ(pixels.white, 0) << words[i].text;
        } else {
            EXPECT_EQ(pixels.red, 0) << words[i].text;
            EXPECT_GT(pixels.white, pixels.all / 3) << words[i].text;
        }
    }
    // The marks stay inside the words: the paper above the first line stays white.
    const QRectF gap = words[0].box.united(words[3].box).translated(0, -words[0].box.height());
    EXPECT_EQ(pixelsIn(image, pageView->pageToViewport(page, gap).toRect()).red, 0);
}

TEST_F(EndToEnd, ADocumentClosedInTheViewerIsOpenedAgainByTheNextHit) {
    const auto openAtHit = moduleFunction<OpenAtHitFunction>("falbrix::OpenAtHit");
    ASSERT_TRUE(openAtHit);
    const std::string alpha = m_collection.file("alpha.pdf");
    openAtHit(1, alpha, 2);
    ASSERT_EQ(m_window->documentCount(), 1);
    m_window->pluginHost().closeWindow(m_window->currentDocument());
    ASSERT_EQ(m_window->documentCount(), 0);

    openAtHit(1, alpha, 3);
    ASSERT_EQ(m_window->documentCount(), 1);
    EXPECT_EQ(m_window->currentDocument()->path().toStdString(), alpha);
    EXPECT_EQ(m_window->currentDocument()->pageView()->currentPage(), 2);
    // Another document replaces it; a page beyond the last one shows the last page.
    openAtHit(2, m_collection.file("beta.pdf"), 7);
    ASSERT_EQ(m_window->documentCount(), 1);
    EXPECT_EQ(m_window->currentDocument()->path().toStdString(), m_collection.file("beta.pdf"));
    EXPECT_EQ(m_window->currentDocument()->pageView()->currentPage(), 0);
}

// ---- The contents and keyword register pages on the demo collection, in the navigator that
// "&Start" opens. The navigator's windows live in the module; the test finds them by the
// numbers the framework names them with, and works their trees as the Qt views they are.

const std::string kDemoCollection = FALBRIX_DEMO_COLLECTION;

struct DemoLanguage {
    const char* code;
    const char* contentsTab;
    const char* registerTab;
};

class DemoNavigation : public ::testing::TestWithParam<DemoLanguage>, protected NavigatorInViewer {
protected:
    void SetUp() override {
        copyDemoSettings(GetParam().code);
        startViewer();
    }

    static QTreeView* pageTree(int page, int id) { return tree(page, id); }
    // The viewer's document in front and its page, once it shows that file.
    bool showsPage(const std::string& file, int page) const {
        return waitForPage(kDemoCollection + "/" + file, page);
    }
    void saveScreenshots(QWidget* navigator, const std::string& name) const {
        const std::string prefix = name + "_" + GetParam().code;
        screenshot(navigator, prefix);
        EXPECT_TRUE(pageDrawn());
        screenshot(&viewer(), prefix + "_viewer");
    }
};

TEST_P(DemoNavigation, ChaptersAndKeywordsOfADemoDocumentOpenTheirPages) {
    QAction* start = startItemOf(viewer());
    ASSERT_TRUE(start);
    start->trigger();
    // The navigator applies the one collection by itself and puts the contents page in front.
    ASSERT_TRUE(QTest::qWaitFor([] { return pageTree(141, 1015) != nullptr; }, 10000));
    QTreeView* contents = pageTree(141, 1015);
    QWidget* navigator = contents->window();

    const QModelIndex root = contents->model()->index(0, 0);
    EXPECT_EQ(root.data().toString(), QStringLiteral("Bibliothek Norderwik"));
    EXPECT_TRUE(contents->isExpanded(root));
    EXPECT_EQ(childTexts(contents, root), (QStringList{"Deutsch", "English"}));
    const QModelIndex german = row(contents, QStringLiteral("Deutsch"));
    clickExpandButton(contents, german);
    EXPECT_EQ(
        childTexts(contents, german),
        (QStringList{QStringLiteral("Der Gemüsegarten in Norderwik"),
                     QStringLiteral("Obstbäume pflegen"), childTexts(contents, german).value(2)}));
    const QModelIndex garden = row(contents, QStringLiteral("Der Gemüsegarten in Norderwik"));
    EXPECT_EQ(contents->model()->rowCount(garden), 0) << "chapters load on the first click";

    click(contents, garden);
    ASSERT_TRUE(showsPage("Deutsch/01-gemuesegarten.pdf", 0));
    EXPECT_EQ(childTexts(contents, garden),
              (QStringList{"Kapitel 1: Boden und Lage", "Kapitel 2: Aussaat und Pflege",
                           "Kapitel 3: Ernte und Vorrat"}));
    clickExpandButton(contents, garden);
    click(contents, row(contents, QStringLiteral("Kapitel 3: Ernte und Vorrat")));
    ASSERT_TRUE(showsPage("Deutsch/01-gemuesegarten.pdf", 3));
    saveScreenshots(navigator, "navigation_contents");

    ASSERT_TRUE(clickTab(QString::fromUtf8(GetParam().registerTab)));
    QTreeView* keywords = pageTree(143, 1036);
    ASSERT_TRUE(keywords);
    EXPECT_EQ(childTexts(keywords, {}), (QStringList{"B", "G", "H", "K", "N", "W"}));
    const QModelIndex k = row(keywords, QStringLiteral("K"));
    click(keywords, k);
    EXPECT_TRUE(keywords->isExpanded(k));
    EXPECT_EQ(childTexts(keywords, k), (QStringList{" Kalender [3]", " Kartoffeln [4]"}));
    click(keywords, row(keywords, QStringLiteral(" Kalender [3]")));
    ASSERT_TRUE(showsPage("Deutsch/01-gemuesegarten.pdf", 2));
    saveScreenshots(navigator, "navigation_register");

    // Back on the contents page, a group: its register merges both German documents' headings.
    ASSERT_TRUE(clickTab(QString::fromUtf8(GetParam().contentsTab)));
    click(contents, german);
    ASSERT_TRUE(clickTab(QString::fromUtf8(GetParam().registerTab)));
    const QStringList merged = childTexts(keywords, {});
    EXPECT_TRUE(merged.contains("A") && merged.contains("S") && merged.contains("K"))
        << merged.join(',').toStdString();
    EXPECT_EQ(merged.count("B"), 1) << "one heading B for both documents";
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, DemoNavigation,
                         ::testing::Values(DemoLanguage{"de", "Inhalt", "Stichworte"},
                                           DemoLanguage{"en", "Contents", "Keywords"}),
                         [](const auto& info) { return std::string(info.param.code); });

} // namespace
} // namespace falbrix::testing
