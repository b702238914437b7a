#include "plugin/dataset/writer/data_set_builder.h"

#include <gtest/gtest.h>

#include <vector>

namespace falbrix {
namespace {

std::vector<PositionCode> codesOf(const WordIndex& index, std::string_view word) {
    const std::optional<WordRecord> record = index.findWord(word);
    if (!record) {
        return {};
    }
    const CodeRun run = index.positions(*record);
    return {run.begin(), run.end()};
}

// Words met in any order, on pages of two documents, repeated on a page and met again on a
// page left before: each word's run holds each of its pages once, ascending, and its
// frequency counts every occurrence.
TEST(Writer, EachWordHasItsPagesOnceInCodeOrderAndCountsEveryOccurrence) {
    DataSetBuilder builder;
    const int first = builder.addDocument("a.pdf", "A");
    const int second = builder.addDocument("b.pdf", "B");
    struct Occurrence {
        int document;
        uint32_t page;
        const char* word;
    };
    const Occurrence occurrences[] = {
        {second, 3, "haus"}, {first, 5, "haus"}, {first, 5, "haus"}, {second, 3, "dach"},
        {first, 1, "haus"},  {first, 5, "haus"}, {first, 0, "dach"}, {second, 3, "haus"},
    };
    for (const Occurrence& o : occurrences) {
        builder.addWord(o.document, o.page, o.word);
    }
    builder.addFlatChain("Root"); // the documents get indexes 2 and 3
    const DataSetFiles files = builder.build();
    const WordIndex index = wordIndexOf(files);
    EXPECT_EQ(codesOf(index, "haus"), (std::vector<PositionCode>{20001, 20005, 30003}));
    EXPECT_EQ(codesOf(index, "dach"), (std::vector<PositionCode>{20000, 30003}));
    EXPECT_EQ(index.findWord("haus")->frequency, 6);
    EXPECT_EQ(index.findWord("dach")->frequency, 2);
    EXPECT_EQ(builder.summary().words, 2u);
}

TEST(Writer, AFrequencyStopsAtTheLargestItsFieldHolds) {
    DataSetBuilder builder;
    const int doc = builder.addDocument("a.pdf", "A");
    for (uint32_t i = 0; i < 70000; ++i) {
        builder.addNormalizedWord(doc, i / 10000, "oft");
    }
    builder.addNormalizedWord(doc, 0, "selten");
    builder.addFlatChain("Root");
    const DataSetFiles files = builder.build();
    const WordIndex index = wordIndexOf(files);
    EXPECT_EQ(index.findWord("oft")->frequency, 0xFFFF);
    EXPECT_EQ(index.findWord("oft")->positionCount, 7u);
    EXPECT_EQ(index.findWord("selten")->frequency, 1);
    // Pages added in order: one position code for each page a word is on.
    EXPECT_EQ(builder.summary().positionCodes, 8u);
}

} // namespace
} // namespace falbrix
