/*
 * Checks how several shards are read as one collection, on files built in memory without touching
 * a disk. The same library is built twice, in three shards and as one data set, so that the walks
 * over both can be compared. A shard's own document and record numbers are shifted by the bases of
 * its place in the collection, and the walks report the shifted numbers. The last test covers the
 * text form of the shard list, apart from the library.
 */
#include "plugin/dataset/collection_shards.h"

#include "plugin/dataset/shard_list.h"
#include "plugin/dataset/writer/collection_builder.h"
#include "tests/support/sharded_library.h"

#include <gtest/gtest.h>

namespace falbrix {
namespace {

// The library in three shards and as one data set, both read as collections.
class CollectionShardsTest : public ::testing::Test {
protected:
    // The files must stay declared ahead of the shards: members are initialised in this order, and
    // shardsOf() reads the finished files.
    CollectionFiles m_shardedFiles = testing::shardedLibrary().build();
    CollectionFiles m_oneFiles = CollectionBuilder(testing::libraryAsOneDataSet()).build();
    CollectionShards m_sharded = shardsOf(m_shardedFiles);
    CollectionShards m_one = shardsOf(m_oneFiles);
};

// "level text" for each record a walk visits; a document by its collection number and title.
template <typename Walk>
std::vector<std::string> visited(const CollectionShards& shards, Walk walk) {
    // The walk is passed in as a callable that takes the visitor, so one collector serves the
    // chain, subtree and group walks.
    std::vector<std::string> lines;
    walk([&](const CollectionChainRecord& r) {
        // Document 0 marks a heading, shown by its text, as in "2 Alpha". A document has its
        // number between level and title: "3 10 Bilanz" is document 10 at level 3.
        lines.push_back(std::to_string(r.record.level) + " " +
                        (r.document == 0 ? std::string(shards.recordText(r.number))
                                         : std::to_string(r.document) + " " +
                                               std::string(shards.documentTitle(r.document))));
        // True lets the walk go on; headingNumber() below returns false to end it early.
        return true;
    });
    return lines;
}

std::vector<std::string> contentsOf(const CollectionShards& shards) {
    // The lambda takes its visitor as auto because the visitor is itself a lambda, whose type has
    // no name.
    return visited(shards, [&](auto visit) { shards.walkCollectionChain(visit); });
}

// The collection number of the first chain record with that text.
uint32_t headingNumber(const CollectionShards& shards, std::string_view text) {
    // Stays 0 when no heading has the text. Documents are passed over even if their record text
    // matches.
    uint32_t number = 0;
    shards.walkCollectionChain([&](const CollectionChainRecord& r) {
        if (r.document == 0 && shards.recordText(r.number) == text) {
            number = r.number;
            return false;
        }
        return true;
    });
    return number;
}

// A collection number is the shard's documentBase plus the index inside the shard: Bilanz is index
// 4 after base 6, so 10, and Buch is index 3 after base 10, so 13.
TEST_F(CollectionShardsTest, DocumentsAreNumberedAfterThoseOfTheShardBefore) {
    ASSERT_EQ(m_sharded.size(), 3u);
    EXPECT_EQ(m_sharded[1].documentBase, 6u);  // shard 1 lists documents up to index 6
    EXPECT_EQ(m_sharded[2].documentBase, 10u); // and shard 2 up to its index 4
    EXPECT_EQ(m_sharded[1].recordBase, m_sharded[0].structure.recordCount());
    // The gaps are numbers taken by heading records. Shard 2 begins with its own records for
    // headings it continues, so its first document, Brief, is index 3 and gets 6 + 3 = 9.
    const std::vector<std::pair<uint32_t, const char*>> titles = {
        {3, "Anfang"},  {4, "Ausblick"}, {6, "Bericht"}, {9, "Brief"},
        {10, "Bilanz"}, {13, "Buch"},    {15, "Grund"}};
    for (const auto& [number, title] : titles) {
        EXPECT_EQ(m_sharded.documentTitle(number), title) << number;
    }
    // The edge between two shards: 10 is also the base of the third shard, yet it belongs to the
    // second, because a base is the last number of the shard before. Likewise 7 is the first
    // number of the second shard, and 0 falls to the first.
    const std::optional<ShardPlace> bilanz = m_sharded.document(10);
    ASSERT_TRUE(bilanz);
    EXPECT_EQ(bilanz->shard, 1u);
    EXPECT_EQ(bilanz->index, 4u);
    EXPECT_EQ(m_sharded.document(7)->shard, 1u); // the root heading's record of shard 2
    EXPECT_EQ(m_sharded.document(0)->shard, 0u);
    EXPECT_EQ(m_sharded.documentPath("/coll", 13), "/coll/beta/b4.pdf");

    // A shard's code is the collection's with its document numbered collection-wide; a code of
    // a document beyond those a shard's chain lists would take a number of the next shard.
    EXPECT_EQ(m_sharded[1].collectionCode(30001), 90001u);
    // A code holds the document times 10000 plus a remainder. Above, 30001 is document 3, and base
    // 6 adds 60000, which gives 90001. Here document 6 is the last one the first shard lists, so
    // 60001 passes, while 70000 would be document 7 and gets no code.
    EXPECT_EQ(m_sharded[0].collectionCode(60001), 60001u);
    EXPECT_FALSE(m_sharded[0].collectionCode(70000));
    EXPECT_FALSE(m_sharded[1].collectionCode(5)); // document 0 would be the first shard's 6
    EXPECT_EQ(m_sharded[0].collectionCode(5), 5u);
    EXPECT_EQ(m_sharded[2].collectionCode(990000), 1090000u); // the last shard has no bound
    // Adding base 10 times 10000 would pass the end of uint32_t, so there is no code instead of a
    // wrapped one.
    EXPECT_FALSE(m_sharded[2].collectionCode(UINT32_MAX - 5));
}

TEST_F(CollectionShardsTest, OneDataSetKeepsItsOwnNumbers) {
    ASSERT_EQ(m_one.size(), 1u);
    const StructureFile structure = m_one[0].structure;
    // Runs over every index, headings included, so both sides must also agree where a record is
    // not a document.
    for (uint32_t index = 0; index < structure.recordCount(); ++index) {
        EXPECT_EQ(m_one.recordText(index), structure.recordText(index));
        EXPECT_EQ(m_one.documentTitle(index), structure.documentTitle(index));
    }
    // With a base of 0 the code comes back unchanged.
    EXPECT_EQ(m_one[0].collectionCode(123456), 123456u);
    EXPECT_EQ(m_one.wordAt(5), m_one[0].words.wordAt(5));
}

TEST_F(CollectionShardsTest, TheCollectionChainShowsEachContinuedHeadingOnce) {
    // Bibliothek and Beta have records in several shards but appear once, at their first place.
    // Beta's documents come from all three: 6 from the first, 9 and 10 from the second, 13 from
    // the third.
    const std::vector<std::string> expected = {
        "1 Bibliothek", "2 Alpha",     "3 3 Anfang", "3 4 Ausblick", "2 Beta",    "3 6 Bericht",
        "3 9 Brief",    "3 10 Bilanz", "3 13 Buch",  "2 Gamma",      "3 15 Grund"};
    EXPECT_EQ(contentsOf(m_sharded), expected);
    // As one data set: the same records, the documents numbered by their own chain.
    EXPECT_EQ(contentsOf(m_one),
              (std::vector<std::string>{"1 Bibliothek", "2 Alpha", "3 3 Anfang", "3 4 Ausblick",
                                        "2 Beta", "3 6 Bericht", "3 7 Brief", "3 8 Bilanz",
                                        "3 9 Buch", "2 Gamma", "3 11 Grund"}));
}

TEST_F(CollectionShardsTest, AHeadingsSubtreeGoesOnInEveryShardThatContinuesIt) {
    // Looks the heading up by text first, because the subtree walk starts from a collection record
    // number.
    const auto subtree = [&](std::string_view heading) {
        return visited(m_sharded, [&](auto visit) {
            m_sharded.walkCollectionSubtree(headingNumber(m_sharded, heading), visit);
        });
    };
    EXPECT_EQ(subtree("Beta"), (std::vector<std::string>{"2 Beta", "3 6 Bericht", "3 9 Brief",
                                                         "3 10 Bilanz", "3 13 Buch"}));
    // Alpha ends where Beta, a heading of the same level, begins.
    EXPECT_EQ(subtree("Alpha"),
              (std::vector<std::string>{"2 Alpha", "3 3 Anfang", "3 4 Ausblick"}));
    // Gamma occurs only in the last shard, so its subtree starts there.
    EXPECT_EQ(subtree("Gamma"), (std::vector<std::string>{"2 Gamma", "3 15 Grund"}));
    EXPECT_EQ(subtree("Bibliothek"), contentsOf(m_sharded));
    // A number beyond every record visits nothing.
    EXPECT_TRUE(visited(m_sharded, [&](auto visit) {
                    m_sharded.walkCollectionSubtree(UINT32_MAX, visit);
                }).empty());
}

TEST_F(CollectionShardsTest, TheGroupWalkMeetsEachGroupOnce) {
    const auto groupWalk = [](const CollectionShards& shards) {
        return visited(shards, [&](auto visit) { shards.walkGroupRecords(visit); });
    };
    // Built from the chain walk, so this test relies on the expected contents checked above.
    std::vector<std::string> expected = contentsOf(m_sharded);
    expected.erase(expected.begin()); // the walk begins after the root heading
    EXPECT_EQ(groupWalk(m_sharded), expected);
}

TEST(ShardList, ReadsWhatItWritesAndRefusesAnythingElse) {
    std::string whyNot;
    // The first shard's entry is not written, having no folder of its own to name: three entries
    // give two lines.
    EXPECT_EQ(formatShardList({0, 2, 1}), "shard-2 2\nshard-3 1\n");
    EXPECT_EQ(parseShardList("shard-2 2\nshard-3 1\n", whyNot), (std::vector<uint32_t>{0, 2, 1}));
    // An empty list stands for a collection of one shard.
    EXPECT_EQ(parseShardList("", whyNot), std::vector<uint32_t>{0});
    // Every line must have the one name that fits its place, a single digit and a line end. A name
    // such as ../x is therefore refused like any other wrong name, and the reason gives the first
    // line that does not fit.
    const std::vector<std::pair<std::string, std::string>> damaged = {
        {"shard-2 2", "line 1 of the shard list has no line end"},
        {"shard-3 2\n", "line 1 of the shard list is not \"shard-2 \" and a count of 0 to 9"},
        {"shard-2 2\nshard-2 1\n",
         "line 2 of the shard list is not \"shard-3 \" and a count of 0 to 9"},
        {"shard-2 12\n", "line 1 of the shard list is not \"shard-2 \" and a count of 0 to 9"},
        {"shard-2\n", "line 1 of the shard list is not \"shard-2 \" and a count of 0 to 9"},
        {"../x 2\n", "line 1 of the shard list is not \"shard-2 \" and a count of 0 to 9"},
        {"shard-2 x\n", "line 1 of the shard list is not \"shard-2 \" and a count of 0 to 9"},
    };
    for (const auto& [text, why] : damaged) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseShardList(text, whyNot));
        EXPECT_EQ(whyNot, why);
    }
    // The limit includes the first shard, which has no line, so the longest list accepted has one
    // line fewer than kMostShards. One more entry must be refused.
    std::vector<uint32_t> most(kMostShards, 1);
    EXPECT_TRUE(parseShardList(formatShardList(most), whyNot));
    most.push_back(1);
    EXPECT_FALSE(parseShardList(formatShardList(most), whyNot));
    EXPECT_EQ(whyNot, "the shard list names more than 1024 shards");
}

} // namespace
} // namespace falbrix
