/*
 * Writes small collections with the data set builder and checks which documents a selection string
 * of "0" and "1" characters lets through. In the fixture, build() must run first, because
 * targets() and rebuild() work on the structure and shards it leaves behind. A test then rebuilds
 * the filter with a selection and compares what it lists, counts and admits with expected document
 * numbers, which targets() turns into the indices the filter reports. The last test repeats this
 * on a collection split into three shards.
 */
#include "plugin/search/group_filter.h"

#include "plugin/dataset/writer/collection_builder.h"
#include "plugin/dataset/writer/data_set_builder.h"
#include "tests/support/sharded_library.h"

#include <gtest/gtest.h>

namespace falbrix {
namespace {

// A collection chain of groups; each group lists the numbers of its documents.
struct Chain {
    // The place of a group here is the place of its character in the selection string: "010"
    // chooses groups[1].
    std::vector<std::vector<int>> groups;
    // Nine covers the highest number used in this file, 8. Documents that no group lists are still
    // added to the collection.
    int documents = 9;
};

class GroupFilterTest : public ::testing::Test {
protected:
    void build(const Chain& chain) {
        DataSetBuilder builder;
        for (int d = 0; d < chain.documents; ++d) {
            builder.addDocument("d" + std::to_string(d) + ".pdf", "D");
        }
        // The second argument is the level: root 1, groups 2, documents 3. A group therefore owns
        // the level 3 entries up to the next level 2 entry, or up to the end of the chain.
        builder.addChainEntry("Root", 1);
        for (size_t g = 0; g < chain.groups.size(); ++g) {
            builder.addChainEntry("Group " + std::to_string(g), 2);
            for (const int d : chain.groups[g]) {
                builder.addChainEntry("", 3, d);
            }
        }
        m_files = builder.build();
        m_structure = structureOf(m_files);
        m_shards = shardsOf(m_files);
    }
    // The document index (record of the chain) of each document number, read back.
    std::vector<uint32_t> targets(const std::vector<int>& numbers) const {
        std::vector<uint32_t> result;
        for (const int number : numbers) {
            for (uint32_t r = 1; r < m_structure.recordCount(); ++r) {
                const StructureRecord record = *m_structure.structureRecord(r);
                // All documents share the title "D", so the file name has to tell them apart. The
                // first match is enough, since a document listed under two groups has the same
                // target in both places. A number that no group lists adds nothing, so callers
                // that take [0] must ask for a listed document.
                if (record.target != 0 &&
                    m_structure.recordText(record) == "d" + std::to_string(number) + ".pdf") {
                    result.push_back(record.target);
                    break;
                }
            }
        }
        return result;
    }

    // Declared first and so destroyed last, after the structure and the shards made from it.
    DataSetFiles m_files;
    StructureFile m_structure;
    CollectionShards m_shards;
    GroupFilter m_filter;
};

TEST_F(GroupFilterTest, ChosenGroupsListTheirDocumentsInWalkOrder) {
    build({{{0, 1}, {2, 3, 4}, {5, 6, 7, 8}}});
    struct Case {
        const char* selection;
        bool active;
        std::vector<int> documents;
    };
    const Case cases[] = {
        {"101", true, {0, 1, 5, 6, 7, 8}},
        {"010", true, {2, 3, 4}},
        {"1", true, {0, 1}}, // positions past the end count as not chosen
        {"000", false, {}},
        {"", false, {}},
        {"x1y", true, {2, 3, 4}}, // only "1" chooses
        {"1111", true, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        m_filter.rebuild(c.selection, m_shards);
        EXPECT_EQ(m_filter.isActive(), c.active);
        EXPECT_EQ(m_filter.documents(), targets(c.documents));
        EXPECT_EQ(m_filter.count(), c.documents.size());
    }
    // An active filter refuses both a document of another group and an index far beyond this short
    // chain. With the empty selection the same document of group 2 is admitted again, because an
    // inactive filter holds nothing back.
    m_filter.rebuild("100", m_shards);
    const std::vector<uint32_t> first = targets({0});
    const std::vector<uint32_t> other = targets({5});
    EXPECT_TRUE(m_filter.admits(first[0]));
    EXPECT_FALSE(m_filter.admits(other[0]));
    EXPECT_FALSE(m_filter.admits(60000));
    m_filter.rebuild("", m_shards);
    EXPECT_TRUE(m_filter.admits(other[0]));
}

// Active with a count of 0 differs from inactive: the first refuses every document, the second
// lets them through.
TEST_F(GroupFilterTest, AnEmptyChosenGroupAdmitsNothing) {
    build({{{}, {0, 1}}});
    m_filter.rebuild("10", m_shards);
    EXPECT_TRUE(m_filter.isActive());
    EXPECT_EQ(m_filter.count(), 0u);
    EXPECT_FALSE(m_filter.admits(targets({0})[0]));
}

TEST_F(GroupFilterTest, ADocumentUnderTwoChosenGroupsIsListedTwice) {
    build({{{0, 1}, {1, 2}}});
    m_filter.rebuild("11", m_shards);
    const std::vector<uint32_t> expected = {targets({0})[0], targets({1})[0], targets({1})[0],
                                            targets({2})[0]};
    EXPECT_EQ(m_filter.documents(), expected);
}

// Group 1 is the last entry of the chain, so no following entry marks its end and the walk has to
// stop with the chain itself.
TEST_F(GroupFilterTest, AChosenGroupEndingTheChainContributesNothing) {
    build({{{0}, {}}});
    m_filter.rebuild("01", m_shards);
    EXPECT_TRUE(m_filter.isActive());
    EXPECT_EQ(m_filter.count(), 0u);
    m_filter.rebuild("11", m_shards);
    EXPECT_EQ(m_filter.documents(), targets({0}));
}

TEST_F(GroupFilterTest, NoStructureMeansNoFilter) {
    build({{{0}}});
    m_filter.rebuild("1", m_shards);
    ASSERT_TRUE(m_filter.isActive());
    CollectionShards unmapped;
    // This collection has one shard, but its structure is default-constructed, which is a
    // different case from having no shard at all.
    unmapped.add(StructureFile(), WordIndex(), 0);
    for (const CollectionShards& none : {CollectionShards(), unmapped}) {
        // Makes the filter active before each pass. Without it the second pass would start
        // inactive and could not show that rebuild() drops the old choice.
        m_filter.rebuild("1", m_shards);
        m_filter.rebuild("1", none);
        EXPECT_FALSE(m_filter.isActive());
    }
    EXPECT_EQ(m_filter.count(), 0u);
    m_filter.rebuild("1", m_shards);
    m_filter.clear();
    EXPECT_FALSE(m_filter.isActive());
}

TEST(GroupFilterOfShards, AGroupRunningOnInTheNextShardsIsOneGroup) {
    // Beta's documents lie in all three shards, Gamma's in the last; the groups are the
    // collection's three.
    CollectionFiles files = testing::shardedLibrary().build();
    const CollectionShards shards = shardsOf(files);
    ASSERT_EQ(shards.size(), 3u);
    const auto titlesOf = [&](const GroupFilter& filter) {
        std::vector<std::string> titles;
        for (const uint32_t document : filter.documents()) {
            titles.emplace_back(shards.documentTitle(document));
        }
        return titles;
    };
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"100", {"Anfang", "Ausblick"}},
        {"010", {"Bericht", "Brief", "Bilanz", "Buch"}},
        {"001", {"Grund"}},
        {"011", {"Bericht", "Brief", "Bilanz", "Buch", "Grund"}},
    };
    GroupFilter filter;
    for (const auto& [selection, titles] : cases) {
        SCOPED_TRACE(selection);
        filter.rebuild(selection, shards);
        EXPECT_TRUE(filter.isActive());
        EXPECT_EQ(titlesOf(filter), titles);
    }
    // admits() takes the same collection-wide indices that documents() returns and documentTitle()
    // resolves, not positions within a shard.
    filter.rebuild("010", shards);
    EXPECT_TRUE(filter.admits(13)); // Buch, in the third shard
    EXPECT_FALSE(filter.admits(15));
    EXPECT_FALSE(filter.admits(3));
}

} // namespace
} // namespace falbrix
