// The contents and the register of a collection of several data sets: the tree one data set of
// the same documents gives, each heading once, and a choice opening its document by its number
// in the collection.
#include "plugin/navigation/contents_tree.h"
#include "plugin/navigation/register_tree.h"

#include "plugin/dataset/writer/collection_builder.h"
#include "tests/navigation/recording_outline.h"
#include "tests/support/sharded_library.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace falbrix {
namespace {

using testing::RecordingOutline;
using Lines = std::vector<std::string>;
using Opened = std::vector<std::pair<int32_t, int32_t>>; // document, page

// The contents page and the register page of one collection, on plain trees.
struct Navigation {
    explicit Navigation(CollectionBuilder collection)
        : files(collection.build()), shards(shardsOf(files)) {
        contents.fill(shards, [this] { ++steps; });
    }
    // A click on the first item of that text in the contents, then the register's activation.
    void choose(const std::string& text) {
        contents.choose(contentsView.find(text));
        registerTree.activate(shards, selection);
    }
    std::string titleOf(int32_t document) const {
        return std::string(shards.documentTitle(static_cast<uint32_t>(document)));
    }

    CollectionFiles files;
    CollectionShards shards;
    RecordingOutline contentsView;
    RecordingOutline registerView;
    ContentsSelection selection;
    Opened opened;
    int steps = 0;
    ContentsTree contents{contentsView, selection, [this](int32_t document, int32_t page) {
                              opened.emplace_back(document, page);
                          }};
    RegisterTree registerTree{registerView, [this](int32_t document, int32_t page) {
                                  opened.emplace_back(document, page);
                              }};
};

class ShardedNavigation : public ::testing::Test {
protected:
    Navigation m_sharded{testing::shardedLibrary()};
    Navigation m_one{CollectionBuilder(testing::libraryAsOneDataSet())};
};

TEST_F(ShardedNavigation, TheContentsShowEachHeadingOnce) {
    ASSERT_EQ(m_sharded.shards.size(), 3u);
    const Lines expected = {"Bibliothek #0 *",    "  Alpha #4",       "    Anfang #16 +",
                            "    Ausblick #16 +", "  Beta #4",        "    Bericht #16 +",
                            "    Brief #16 +",    "    Bilanz #16 +", "    Buch #16 +",
                            "  Gamma #4",         "    Grund #16 +"};
    EXPECT_EQ(m_sharded.contentsView.lines(), expected);
    EXPECT_EQ(m_one.contentsView.lines(), expected);
    // A progress step between each two records of the collection chain.
    EXPECT_EQ(m_sharded.steps, 10);
    EXPECT_EQ(ContentsTree::collectionLinkCount(m_sharded.shards), 10u);
}

TEST_F(ShardedNavigation, ADocumentOfALaterShardOpensByItsNumberAndLoadsItsEntries) {
    m_sharded.choose("Bilanz");
    ASSERT_EQ(m_sharded.opened.size(), 1u);
    EXPECT_EQ(m_sharded.titleOf(m_sharded.opened[0].first), "Bilanz");
    EXPECT_EQ(m_sharded.opened[0].second, 1);
    EXPECT_EQ(m_sharded.selection, (ContentsSelection{1, m_sharded.opened[0].first}));
    m_sharded.contents.choose(m_sharded.contentsView.find("Posten"));
    EXPECT_EQ(m_sharded.opened.back(), std::make_pair(m_sharded.opened[0].first, 2));
    m_one.choose("Bilanz");
    m_one.contents.choose(m_one.contentsView.find("Posten"));
    EXPECT_EQ(m_sharded.contentsView.lines(), m_one.contentsView.lines());
}

TEST_F(ShardedNavigation, TheRegisterOfAHeadingMergesItsDocumentsInEveryShard) {
    // Beta's documents lie in all three shards.
    for (Navigation* navigation : {&m_sharded, &m_one}) {
        navigation->choose("Beta");
        EXPECT_EQ(navigation->selection.documentChosen, 0);
        EXPECT_TRUE(navigation->opened.empty());
        EXPECT_EQ(navigation->registerView.lines(), (Lines{"H #8", "Z #8"}));
        navigation->registerTree.click(navigation->registerView.find("H"));
        EXPECT_EQ(
            navigation->registerView.lines(),
            (Lines{"H #8 *", "   Hafen [2] #12", "   Halle [1] #12", "   Haus [2] #12", "Z #8"}));
        navigation->registerTree.click(navigation->registerView.find(" Halle [1]"));
        ASSERT_EQ(navigation->opened.size(), 2u);
        EXPECT_EQ(navigation->titleOf(navigation->opened[0].first), "Bericht"); // the heading's
        EXPECT_EQ(navigation->titleOf(navigation->opened[1].first), "Buch");
        EXPECT_EQ(navigation->opened[1].second, 1);
    }
    // The whole library: every document's headings, merged.
    m_sharded.choose("Bibliothek");
    EXPECT_EQ(m_sharded.registerView.lines(), (Lines{"G #8", "H #8", "Z #8"}));
}

TEST_F(ShardedNavigation, TheRegisterOfADocumentOfALaterShardIsItsOwn) {
    m_sharded.choose("Grund");
    EXPECT_EQ(m_sharded.registerView.lines(), (Lines{"G #8"}));
    m_sharded.registerTree.click(m_sharded.registerView.find("G"));
    EXPECT_EQ(m_sharded.registerView.lines(), (Lines{"G #8 *", "   Garten [2] #12"}));
    EXPECT_EQ(m_sharded.titleOf(m_sharded.opened.back().first), "Grund");
}

} // namespace
} // namespace falbrix
