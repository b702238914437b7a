/*
 * Checks the filter that turns a string of chosen groups into the list of documents a search may
 * admit. Each test builds a small data set whose chain has a root, groups below it and documents
 * below those, then rebuilds the filter from a selection and compares it with document indexes
 * read back from the chain. An inactive filter admits documents freely, whereas an active one with
 * an empty list refuses them.
 */
#include "group_filter.h"

#include "data_set_builder.h"

#include <gtest/gtest.h>

namespace falbrix {
namespace {

// A collection chain of groups; each group lists the numbers of its documents.
struct Chain {
    std::vector<std::vector<int>> groups;
    // This many documents are added whether or not a group lists them, so the numbers used in
    // groups have to stay below it.
    int documents = 9;
};

class GroupFilterTest : public ::testing::Test {
protected:
    void build(const Chain& chain) {
        DataSetBuilder builder;
        for (int d = 0; d < chain.documents; ++d) {
            builder.addDocument("d" + std::to_string(d) + ".pdf", "D");
        }
        builder.addChainEntry("Root", 1);
        for (size_t g = 0; g < chain.groups.size(); ++g) {
            builder.addChainEntry("Group " + std::to_string(g), 2);
            for (const int d : chain.groups[g]) {
                builder.addChainEntry("", 3, d);
            }
        }
        // StructureFile is given pointers into these buffers, so they are kept in a member that is
        // declared before structure and destroyed after it.
        files = builder.build();
        structure =
            StructureFile(files.re0.data(), files.re0.size(), {files.toc.data(), files.toc.size()});
    }
    // The document index (record of the chain) of each document number, read back.
    std::vector<uint32_t> targets(const std::vector<int>& numbers) const {
        std::vector<uint32_t> result;
        for (const int number : numbers) {
            // Stops at the first record with the document's name, so a document under two groups
            // still gives one index. A number without a record adds nothing, which makes the
            // result shorter than the input.
            for (uint32_t r = 1; r < structure.recordCount(); ++r) {
                const StructureRecord record = *structure.structureRecord(r);
                if (record.target != 0 &&
                    structure.recordText(record) == "d" + std::to_string(number) + ".pdf") {
                    result.push_back(record.target);
                    break;
                }
            }
        }
        return result;
    }

    DataSetFiles files;
    StructureFile structure;
    GroupFilter filter;
};

TEST_F(GroupFilterTest, ChosenGroupsListTheirDocumentsInWalkOrder) {
    build({{{0, 1}, {2, 3, 4}, {5, 6, 7, 8}}});
    struct Case {
        const char* selection;
        bool active;
        std::vector<int> documents;
    };
    // Character i of the selection stands for group i: "101" takes groups 0 and 2, so documents 0,
    // 1 and 5 to 8. The fourth character of "1111" has no group and is ignored.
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
        filter.rebuild(c.selection, structure);
        EXPECT_EQ(filter.isActive(), c.active);
        EXPECT_EQ(filter.documents(), targets(c.documents));
        EXPECT_EQ(filter.count(), c.documents.size());
    }
    filter.rebuild("100", structure);
    const std::vector<uint32_t> first = targets({0});
    const std::vector<uint32_t> other = targets({5});
    EXPECT_TRUE(filter.admits(first[0]));
    EXPECT_FALSE(filter.admits(other[0]));
    EXPECT_FALSE(filter.admits(60000));
    filter.rebuild("", structure);
    // The same document was refused under "100"; with nothing chosen the filter is off and lets it
    // pass.
    EXPECT_TRUE(filter.admits(other[0]));
}

TEST_F(GroupFilterTest, AnEmptyChosenGroupAdmitsNothing) {
    build({{{}, {0, 1}}});
    filter.rebuild("10", structure);
    // The filter is active because a group was chosen, not because documents were found.
    EXPECT_TRUE(filter.isActive());
    EXPECT_EQ(filter.count(), 0u);
    EXPECT_FALSE(filter.admits(targets({0})[0]));
}

TEST_F(GroupFilterTest, ADocumentUnderTwoChosenGroupsIsListedTwice) {
    build({{{0, 1}, {1, 2}}});
    filter.rebuild("11", structure);
    // Written out index by index because targets() would give document 1 only once per mention;
    // the walk order is 0, 1, 1, 2.
    const std::vector<uint32_t> expected = {targets({0})[0], targets({1})[0], targets({1})[0],
                                            targets({2})[0]};
    EXPECT_EQ(filter.documents(), expected);
}

TEST_F(GroupFilterTest, AChosenGroupEndingTheChainContributesNothing) {
    // The last group's entry is also the last of the chain, so the walk has to stop there without
    // a following record.
    build({{{0}, {}}});
    filter.rebuild("01", structure);
    EXPECT_TRUE(filter.isActive());
    EXPECT_EQ(filter.count(), 0u);
    filter.rebuild("11", structure);
    EXPECT_EQ(filter.documents(), targets({0}));
}

TEST_F(GroupFilterTest, NoStructureMeansNoFilter) {
    build({{{0}}});
    filter.rebuild("1", structure);
    ASSERT_TRUE(filter.isActive());
    // Rebuilding without a structure must also drop the result of the rebuild before it, even
    // though the selection is the same.
    filter.rebuild("1", StructureFile());
    EXPECT_FALSE(filter.isActive());
    EXPECT_EQ(filter.count(), 0u);
    filter.rebuild("1", structure);
    filter.clear();
    EXPECT_FALSE(filter.isActive());
}

} // namespace
} // namespace falbrix
