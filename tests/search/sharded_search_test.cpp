// A collection of several data sets answers every query as one data set of the same documents
// would: the same rows in the same order, only the documents numbered across the shards.
#include "tests/search/search_fixture.h"

#include "tests/support/sharded_library.h"

#include <gtest/gtest.h>
#include <regex>

namespace falbrix {
namespace {

using Rows = std::vector<std::string>;
using testing::SearchFixture;

// "H 9:2 Inhalt" without the document's number: "H 2 Inhalt".
Rows withoutNumbers(const Rows& rows) {
    Rows plain;
    for (const std::string& row : rows) {
        plain.push_back(std::regex_replace(row, std::regex("^H [0-9]+:"), "H "));
    }
    return plain;
}

class ShardedSearch : public ::testing::Test {
protected:
    SearchFixture m_sharded{testing::shardedLibrary()};
    SearchFixture m_one{testing::libraryAsOneDataSet()};
};

TEST_F(ShardedSearch, EveryKindOfQueryFindsWhatOneDataSetFinds) {
    ASSERT_EQ(m_sharded.shards().size(), 3u);
    ASSERT_EQ(m_one.shards().size(), 1u);
    const char* queries[] = {
        "haus",
        "ha*",
        "*en",
        "*a*",
        "h?f*",
        "+haus -dach",
        "+gemeinsam",
        "dach haus",
        "gemeinsam ende",
        "haus or zins",
        "(haus or hof) and not dach",
        "haus and garten",
        "gemeinsam and not haus",
    };
    for (const char* query : queries) {
        SCOPED_TRACE(query);
        const Rows sharded = m_sharded.search(query);
        EXPECT_FALSE(sharded.empty());
        EXPECT_EQ(withoutNumbers(sharded), withoutNumbers(m_one.search(query)));
        EXPECT_EQ(m_sharded.last.counts.documentRows, m_one.last.counts.documentRows);
        EXPECT_EQ(m_sharded.last.counts.hitRows, m_one.last.counts.hitRows);
    }
}

TEST_F(ShardedSearch, RowsFollowTheDocumentsAcrossTheShards) {
    EXPECT_EQ(m_sharded.search("haus"),
              (Rows{"D Anfang", "H 3:1 Einleitung", "H 3:2 Einleitung", "D Brief", "H 9:2 Inhalt",
                    "D Buch", "H 13:1 Buch", "D Grund", "H 15:2 Grundlagen"}));
    EXPECT_TRUE(std::is_sorted(m_sharded.last.items.begin(), m_sharded.last.items.end()));
    EXPECT_EQ(m_sharded.last.counts.documentRows, 4);
    EXPECT_EQ(m_sharded.last.counts.hitRows, 5);
}

TEST_F(ShardedSearch, AWordOfSeveralShardsIsOneWordRowWithAllItsOccurrences) {
    // "haus" occurs five times: twice in the first shard, once in the second, twice in the third.
    const Rows sharded = m_sharded.search("ha*", true);
    const Rows one = m_one.search("ha*", true);
    EXPECT_EQ(Rows(sharded.begin(), sharded.begin() + 2), (Rows{"W 0001 hafen", "W 0005 haus"}));
    EXPECT_EQ(withoutNumbers(sharded), withoutNumbers(one));
    // Each term lists its words; a word both terms match is listed for each.
    EXPECT_EQ(withoutNumbers(m_sharded.search("hof* *of", true)),
              withoutNumbers(m_one.search("hof* *of", true)));
}

TEST_F(ShardedSearch, TheGroupFilterChoosesAcrossTheShards) {
    m_sharded.filter().rebuild("01", m_sharded.shards()); // Beta only
    EXPECT_EQ(m_sharded.search("haus"), (Rows{"D Brief", "H 9:2 Inhalt", "D Buch", "H 13:1 Buch"}));
    m_one.filter().rebuild("01", m_one.shards());
    EXPECT_EQ(withoutNumbers(m_sharded.search("gemeinsam")),
              withoutNumbers(m_one.search("gemeinsam")));
}

} // namespace
} // namespace falbrix
