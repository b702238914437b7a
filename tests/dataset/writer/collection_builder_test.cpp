/*
 * Checks how a collection too large for one data set is divided into shards. The sample library is
 * built twice, as one data set and through CollectionBuilder under a record limit, and the results
 * are compared by file bytes, heading chains, position codes and summary counts. The structure is
 * divided when the CollectionBuilder is made, so most refusals are expected from its constructor;
 * words are added afterwards and build() then writes the files of each shard.
 */
#include "plugin/dataset/writer/collection_builder.h"

#include "tests/support/sharded_library.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace falbrix {
namespace {

using testing::kLibraryRecordLimit;

// A data set's collection chain as "level text" lines; a document by its title.
std::vector<std::string> chainOf(DataSetFiles& files) {
    const StructureFile structure = structureOf(files);
    std::vector<std::string> chain;
    // The walk follows the chain in order and goes on as long as the function returns true. A
    // target of 0 marks a heading, which has its own text; otherwise the target is the record that
    // leads to the document's title.
    structure.walkChain(structure.collectionStart(), [&](uint32_t, const StructureRecord& r) {
        const std::string text(r.target == 0 ? structure.recordText(r)
                                             : structure.documentTitle(r.target));
        chain.push_back(std::to_string(r.level) + " " + text);
        return true;
    });
    return chain;
}

void expectSameFiles(const DataSetFiles& a, const DataSetFiles& b) {
    EXPECT_EQ(a.idx, b.idx);
    EXPECT_EQ(a.txt, b.txt);
    EXPECT_EQ(a.re1, b.re1);
    EXPECT_EQ(a.toc, b.toc);
    EXPECT_EQ(a.re0, b.re0);
}

TEST(CollectionBuilder, ACollectionThatFitsIsTheDataSetItsStructureWrites) {
    const DataSetFiles alone = testing::libraryAsOneDataSet().build();
    const size_t records = testing::libraryStructure().structureRecords();
    // Ties the count to the bytes written: if structureRecords() were off by one, the exact limit
    // tried below would test the wrong border.
    ASSERT_EQ(records * StructureRecord::kSize, alone.re0.size());
    // Up to the very record the limit allows.
    for (const size_t limit : {kMostStructureRecords, records}) {
        SCOPED_TRACE(limit);
        const CollectionFiles files = testing::shardedLibrary(limit).build();
        ASSERT_EQ(files.dataSets.size(), 1u);
        // One data set that continues no earlier one, hence a single 0.
        EXPECT_EQ(files.continuedHeadings, std::vector<uint32_t>{0});
        expectSameFiles(files.dataSets[0], alone);
    }
    // One record less than needed is enough to force a second shard.
    EXPECT_EQ(testing::shardedLibrary(records - 1).shardCount(), 2u);
}

TEST(CollectionBuilder, SplitsBetweenChainEntriesEachShardBelowTheHeadingsStillOpen) {
    CollectionFiles files = testing::shardedLibrary().build();
    ASSERT_EQ(files.dataSets.size(), 3u);
    // The number of headings at the start of a shard that repeat those still open in the one
    // before. Shards 2 and 3 both begin inside "Beta" and so repeat "Bibliothek" and "Beta";
    // whoever joins the chains has to skip these two.
    EXPECT_EQ(files.continuedHeadings, (std::vector<uint32_t>{0, 2, 2}));
    EXPECT_EQ(chainOf(files.dataSets[0]),
              (std::vector<std::string>{"1 Bibliothek", "2 Alpha", "3 Anfang", "3 Ausblick",
                                        "2 Beta", "3 Bericht"}));
    EXPECT_EQ(chainOf(files.dataSets[1]),
              (std::vector<std::string>{"1 Bibliothek", "2 Beta", "3 Brief", "3 Bilanz"}));
    EXPECT_EQ(chainOf(files.dataSets[2]),
              (std::vector<std::string>{"1 Bibliothek", "2 Beta", "3 Buch", "2 Gamma", "3 Grund"}));
    for (DataSetFiles& shard : files.dataSets) {
        EXPECT_LE(shard.re0.size() / StructureRecord::kSize, kLibraryRecordLimit);
    }
}

TEST(CollectionBuilder, EachShardHoldsTheWordsAndEntriesOfItsOwnDocuments) {
    CollectionFiles files = testing::shardedLibrary().build();
    // "haus" is on pages of a1 (shard 1), b2 (shard 2), b4 and g1 (shard 3); "hof" of a2 only.
    const WordIndex first = wordIndexOf(files.dataSets[0]);
    const WordIndex second = wordIndexOf(files.dataSets[1]);
    const WordIndex third = wordIndexOf(files.dataSets[2]);
    // A word the shard lacks gives an empty list, the same as a word without positions.
    const auto codes = [](const WordIndex& index, std::string_view word) {
        const std::optional<WordRecord> record = index.findWord(word);
        const CodeRun run = record ? index.positions(*record) : CodeRun{};
        return std::vector<PositionCode>(run.begin(), run.end());
    };
    // Documents are numbered by their record in their own shard. Record 0 is the head and the
    // headings take 1 and 2, so the first document below them is 3 in all three shards: 30001 is
    // page 1 of a1 here and page 1 of b2 in the second.
    EXPECT_EQ(codes(first, "haus"), (std::vector<PositionCode>{30000, 30001}));
    EXPECT_EQ(codes(second, "haus"), (std::vector<PositionCode>{30001}));
    // "Gamma" takes record 4 between the two documents, so g1 is 5.
    EXPECT_EQ(codes(third, "haus"), (std::vector<PositionCode>{30000, 50001}));
    EXPECT_EQ(codes(first, "hof"), (std::vector<PositionCode>{40002}));
    EXPECT_TRUE(codes(second, "hof").empty());
    EXPECT_EQ(structureOf(files.dataSets[1]).documentTitle(4), "Bilanz");
    const std::optional<uint16_t> posten = structureOf(files.dataSets[1]).entryForPage(4, 1);
    ASSERT_TRUE(posten);
    EXPECT_EQ(structureOf(files.dataSets[1]).recordText(*posten), "Posten");
}

TEST(CollectionBuilder, SummaryCountsAWordOfSeveralShardsOnce) {
    const WriteSummary sharded = testing::shardedLibrary().summary();
    const WriteSummary alone = testing::libraryAsOneDataSet().summary();
    EXPECT_EQ(sharded.documents, 7u);
    EXPECT_EQ(sharded.documents, alone.documents);
    EXPECT_EQ(sharded.pages, alone.pages);
    // "haus" has a record in all three shards, so adding up their record counts would give too
    // many. Documents, pages and codes belong to one shard each.
    EXPECT_EQ(sharded.words, alone.words);
    EXPECT_EQ(sharded.positionCodes, alone.positionCodes);
}

TEST(CollectionBuilder, RefusesWhatNoShardCanHold) {
    // b2 needs its chain record, title, three contents and two keyword entries, below two
    // headings and the head.
    EXPECT_NO_THROW(CollectionBuilder(testing::libraryStructure(), 10));
    try {
        CollectionBuilder(testing::libraryStructure(), 9);
        FAIL() << "b2 fits no shard";
    } catch (const std::length_error& tooBig) {
        // The 6 are the title, three contents and two keyword entries. Of 9 records the head, two
        // headings and the chain record take 4, which leaves 5.
        EXPECT_STREQ(tooBig.what(), "beta/b2.pdf: its title, contents and keywords need 6 "
                                    "records; a data set holds 9 in all");
    }

    DataSetBuilder twice = testing::libraryStructure();
    // Document 0 now stands in the chain a second time, so a split could not give it one shard of
    // its own.
    twice.addChainEntry("", 2, 0);
    EXPECT_THROW(CollectionBuilder(twice, kLibraryRecordLimit), std::invalid_argument);
    DataSetBuilder unnamed = testing::libraryStructure();
    // No chain entry leads to this document, so the split has no place for it.
    unnamed.addDocument("loose.pdf", "Lose");
    EXPECT_THROW(CollectionBuilder(unnamed, kLibraryRecordLimit), std::invalid_argument);
    // As one data set either is laid out as ever.
    EXPECT_EQ(CollectionBuilder(twice).shardCount(), 1u);
    // Words come after the split, into the data set of their document.
    EXPECT_THROW(CollectionBuilder(testing::libraryAsOneDataSet(), kLibraryRecordLimit),
                 std::invalid_argument);
}

TEST(CollectionBuilder, RefusesMoreDocumentsThanPositionCodesCanNumber) {
    // Each shard numbers its documents after the largest of the shard before; codes stay below
    // 2^31, so 214 747 documents at most.
    DataSetBuilder many;
    many.addChainEntry("Root", 1);
    for (int d = 0; d < 215000; ++d) {
        // The empty text goes with a document entry, whose title comes from addDocument.
        many.addChainEntry("", 2, many.addDocument("d.pdf", "D"));
    }
    try {
        // The limit of 60000 forces several shards, so that the numbers running on across them are
        // what fails. With 10000 pages to a document, 2^31 / 10000 leaves 214747 as the highest
        // number.
        CollectionBuilder(many, 60000);
        FAIL() << "215 000 documents are more than codes can number";
    } catch (const std::length_error& tooMany) {
        EXPECT_STREQ(tooMany.what(),
                     "the collection has more documents than position codes can number");
    }
}

} // namespace
} // namespace falbrix
