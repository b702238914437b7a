// A collection of three data sets in the real viewer with the real module: one pick on the
// settings page opens all of it, a search lists the rows of every shard in document order, the
// stepping bar walks from a hit of one shard to the next shard's with the words marked, the
// contents show the group that runs across two shards once, its register merges them, and the
// index word browser lists the words of all three.
#include "plugin/dataset/writer/collection_builder.h"
#include "tests/plugin/indexed_pdfs.h"
#include "tests/plugin/navigator_in_viewer.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <filesystem>

namespace falbrix::testing {
namespace {

// Shard 1: the root heading, "Wasser", Ankerbuch. Shard 2: (the root, "Wasser"), Bootsbuch,
// Seebuch. Shard 3: (the root), "Wald", Waldbuch.
constexpr size_t kRecordLimit = 14;

const std::vector<PdfPages> kFiles = {
    {"anker.pdf", "Ankerbuch", {{"Das Haus am Hafen"}, {"Anker und Kette"}}},
    {"boot.pdf", "Bootsbuch", {{"Ein Boot"}, {"Das Haus am Steg"}}},
    {"see.pdf", "Seebuch", {{"Haus am See"}}},
    {"wald.pdf", "Waldbuch", {{"Baum"}, {"Haus im Wald"}}},
};

class ShardedEndToEnd : public ::testing::Test, protected NavigatorInViewer {
protected:
    void SetUp() override {
        DataSetBuilder structure;
        ASSERT_TRUE(addPdfDocuments(structure, m_collection.path(), kFiles));
        const std::vector<std::vector<std::pair<std::string, uint16_t>>> contents = {
            {{"Am Hafen", 1}, {"Kette", 2}},
            {{"Boote", 1}, {"Steg", 2}},
            {{"Am See", 1}},
            {{"Wald", 1}, {"Lichtung", 2}}};
        const std::vector<std::pair<std::string, uint16_t>> keywords = {
            {"Hafen", 1}, {"Haus", 2}, {"See", 1}, {"Holz", 2}};
        for (int document = 0; document < 4; ++document) {
            for (const auto& [title, page] : contents[static_cast<size_t>(document)]) {
                structure.addContentsEntry(document, title, 1, page);
            }
            const auto& [keyword, page] = keywords[static_cast<size_t>(document)];
            structure.addKeywordEntry(document, keyword.substr(0, 1), 2, page);
            structure.addKeywordEntry(document, keyword, 3, page, 1);
        }
        structure.addChainEntry("Wasser und Wald", 1);
        structure.addChainEntry("Wasser", 2);
        for (const int document : {0, 1, 2}) {
            structure.addChainEntry("", 3, document);
        }
        structure.addChainEntry("Wald", 2);
        structure.addChainEntry("", 3, 3);
        CollectionBuilder collection(structure, kRecordLimit);
        ASSERT_EQ(collection.shardCount(), 3u);
        ASSERT_TRUE(addPdfWords(collection, m_collection.path(), kFiles));
        collection.write(m_collection.file("data"));
        ASSERT_TRUE(std::filesystem::exists(m_collection.file("data/shard-3/data.re0")));

        writeSettings("de", "Wasser und Wald", m_collection.path());
        startViewer();
        ASSERT_TRUE(waitForTabs(4)) << "one collection, all its shards, opened by itself";
    }

    QStringList resultTexts() { return childTexts(results(), {}); }
    void step(int button) { QTest::mouseClick(control(162, button), Qt::LeftButton); }

    TempFolder m_collection;
};

constexpr int kForward = 1016;
constexpr int kBack = 1083;

TEST_F(ShardedEndToEnd, TheStepBarWalksTheHitsOfEveryShardWithTheWordsMarked) {
    clickTab(0);
    search("haus");
    EXPECT_EQ(resultTexts(), (QStringList{"Ankerbuch", "Am Hafen", "Bootsbuch", "Steg", "Seebuch",
                                          "Am See", "Waldbuch", "Lichtung"}));
    EXPECT_EQ(shown(), "anker.pdf 1");
    EXPECT_TRUE(markedRed(QStringLiteral("Haus")));
    screenshot(navigator(), "sharded_search_results");

    step(kForward); // the hit row of Ankerbuch
    EXPECT_EQ(shown(), "anker.pdf 1");
    step(kForward); // over Bootsbuch's document row, in the second shard, to its hit
    EXPECT_EQ(shown(), "boot.pdf 2");
    EXPECT_EQ(results()->currentIndex().row(), 3);
    EXPECT_TRUE(markedRed(QStringLiteral("Haus")));
    EXPECT_EQ(redShare(QStringLiteral("Steg")), 0) << "only the query's words";
    screenshot(&viewer(), "sharded_hit_marked");
    step(kForward);
    EXPECT_EQ(shown(), "see.pdf 1");
    step(kForward); // into the third shard
    EXPECT_EQ(shown(), "wald.pdf 2");
    EXPECT_EQ(results()->currentIndex().row(), 7);
    EXPECT_TRUE(markedRed(QStringLiteral("Haus")));
    step(kBack);
    step(kBack); // back over the shard boundary
    EXPECT_EQ(shown(), "boot.pdf 2");
    EXPECT_EQ(results()->currentIndex().row(), 3);
    step(kBack);
    EXPECT_EQ(shown(), "anker.pdf 1");
    EXPECT_EQ(results()->currentIndex().row(), 1);
}

TEST_F(ShardedEndToEnd, TheContentsAndTheRegisterSpanTheShards) {
    QTreeView* contents = tree(141, 1015);
    ASSERT_NE(contents, nullptr) << "the contents page comes to the front";
    const QModelIndex root = contents->model()->index(0, 0);
    EXPECT_EQ(root.data().toString(), QStringLiteral("Wasser und Wald"));
    EXPECT_EQ(childTexts(contents, root), (QStringList{"Wasser", "Wald"}));
    const QModelIndex water = row(contents, QStringLiteral("Wasser"));
    clickExpandButton(contents, water);
    EXPECT_EQ(childTexts(contents, water), (QStringList{"Ankerbuch", "Bootsbuch", "Seebuch"}));

    const QModelIndex boats = row(contents, QStringLiteral("Bootsbuch"));
    click(contents, boats); // a document of the second shard
    ASSERT_TRUE(waitForPage(m_collection.file("boot.pdf"), 0));
    EXPECT_EQ(childTexts(contents, boats), (QStringList{"Boote", "Steg"}));
    clickExpandButton(contents, boats);
    click(contents, row(contents, QStringLiteral("Steg")));
    ASSERT_TRUE(waitForPage(m_collection.file("boot.pdf"), 1));
    screenshot(navigator(), "sharded_contents");

    // The group runs across the first two shards: its register holds the headings of all three
    // of its documents.
    click(contents, water);
    ASSERT_TRUE(clickTab(QStringLiteral("Stichworte")));
    QTreeView* keywords = tree(143, 1036);
    ASSERT_NE(keywords, nullptr);
    EXPECT_EQ(childTexts(keywords, {}), (QStringList{"H", "S"}));
    const QModelIndex h = row(keywords, QStringLiteral("H"));
    click(keywords, h);
    EXPECT_EQ(childTexts(keywords, h), (QStringList{" Hafen [1]", " Haus [2]"}));
    click(keywords, row(keywords, QStringLiteral(" Haus [2]")));
    ASSERT_TRUE(waitForPage(m_collection.file("boot.pdf"), 1));
    screenshot(navigator(), "sharded_register");
}

TEST_F(ShardedEndToEnd, TheIndexWordBrowserListsTheWordsOfEveryShardOnce) {
    clickTab(0);
    QStringList listed;
    QString count;
    QTimer::singleShot(0, [&] {
        QWidget* browser = QApplication::activeModalWidget();
        ASSERT_NE(browser, nullptr);
        listed = childTexts(tree(131, 1056), {});
        count = control(131, 1063)->property("text").toString(); // the word count
        screenshot(browser, "sharded_index_words");
        QTest::mouseClick(control(131, 2), Qt::LeftButton);
    });
    QTest::mouseClick(control(140, 1054), Qt::LeftButton);
    // "haus", "das" and "am" are in several shards; "anker", "boot" and "baum" each in one.
    const QStringList words = {"am",   "anker", "baum",  "boot", "das",  "ein", "hafen",
                               "haus", "im",    "kette", "see",  "steg", "und", "wald"};
    EXPECT_EQ(listed, words);
    EXPECT_EQ(count, QString::number(words.size()));
}

} // namespace
} // namespace falbrix::testing
