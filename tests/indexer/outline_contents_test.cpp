/*
 * Checks how a PDF outline is turned into contents lines that a data set can hold, and into
 * keywords. outlineContents takes the entries in file order with the document's page count,
 * adjusts levels and pages against the line kept before, and counts the entries it drops for going
 * back. linesOf reduces the result to tuples for comparison. One test also passes the lines
 * through DataSetBuilder and checkDataSet, so the rules are held against the real check as well as
 * against expected values.
 */
#include "indexer/outline_contents.h"

#include "tools/index/data_set_check.h"

#include <gtest/gtest.h>

namespace falbrix {
namespace {

std::vector<std::tuple<std::string, int, int>> linesOf(const OutlineContents& contents) {
    std::vector<std::tuple<std::string, int, int>> lines;
    for (const ContentsLine& line : contents.lines) {
        lines.emplace_back(line.title, line.level, line.page);
    }
    return lines;
}

TEST(OutlineContents, LevelsAndPagesTheTreesCanShow) {
    // With 10 pages in the document, page 0 and page 40 name no place in it. Such an entry takes
    // the page of the line before, so "Beyond" gets 3 from "Deep", or page 1 if it comes first.
    // "Deep" falls from level 12 to 4, one below "Three".
    const OutlineContents contents = outlineContents({{"Elsewhere", 1, 0},
                                                      {"One", 1, 2},
                                                      {"Two", 2, 2},
                                                      {"Three", 3, 2},
                                                      {"Deep", 12, 3},
                                                      {"Beyond", 2, 40},
                                                      {"Last", 1, 5}},
                                                     10);
    const std::vector<std::tuple<std::string, int, int>> expected = {
        {"Elsewhere", 1, 1}, {"One", 1, 2},    {"Two", 2, 2}, {"Three", 3, 2},
        {"Deep", 4, 3},      {"Beyond", 2, 3}, {"Last", 1, 5}};
    EXPECT_EQ(linesOf(contents), expected);
    // Entries without a usable page are given one and kept, so they do not count as out of order.
    EXPECT_EQ(contents.leftOutOfOrder, 0u);
}

// What --check would reject is mended: the lines stay in page order and rise one level at most.
TEST(OutlineContents, EntriesThatGoBackAreLeftOutAndLevelsRiseByOne) {
    struct Case {
        const char* what;
        std::vector<PdfOutlineEntry> outline;
        std::vector<std::tuple<std::string, int, int>> lines;
        size_t leftOut;
    };
    // Order and level are measured against the last line kept, not the last entry read. In the
    // third case "B" is dropped because page 1 lies before 4, so "B1" is compared with "A" at
    // level 1 and rises to 2 instead of 3.
    const Case cases[] = {
        {"one entry goes back", {{"Late", 1, 7}, {"Early", 1, 3}}, {{"Late", 1, 7}}, 1},
        {"its children stay under the line above",
         {{"A", 1, 2}, {"B", 1, 5}, {"Index", 1, 1}, {"Index x", 2, 6}, {"C", 1, 8}},
         {{"A", 1, 2}, {"B", 1, 5}, {"Index x", 2, 6}, {"C", 1, 8}},
         1},
        {"a child of a left-out line rises one level at most",
         {{"A", 1, 4}, {"B", 2, 1}, {"B1", 3, 5}},
         {{"A", 1, 4}, {"B1", 2, 5}},
         1},
        {"the same page is in order", {{"A", 1, 3}, {"B", 1, 3}}, {{"A", 1, 3}, {"B", 1, 3}}, 0},
        {"an outline that starts deep", {{"Deep", 4, 2}}, {{"Deep", 1, 2}}, 0},
        {"no outline", {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OutlineContents contents = outlineContents(c.outline, 10);
        EXPECT_EQ(linesOf(contents), c.lines);
        EXPECT_EQ(contents.leftOutOfOrder, c.leftOut);
    }
}

// A document with the mended contents passes the indexer's own check.
TEST(OutlineContents, WhatIsWrittenPassesTheCheck) {
    const OutlineContents contents = outlineContents(
        {{"B", 1, 5}, {"A", 1, 2}, {"A1", 2, 3}, {"Deep", 7, 6}, {"C", 1, 9}, {"Out", 1, 0}}, 10);
    DataSetBuilder builder;
    const int document = builder.addDocument("a.pdf", "A", 10);
    for (const ContentsLine& line : contents.lines) {
        builder.addContentsEntry(document, line.title, line.level, line.page);
    }
    builder.addWord(document, 0, "wort");
    builder.addFlatChain("Root");
    const DataSetFiles files = builder.build();
    // The callback answers 10 whatever it is asked, the same page count that addDocument was
    // given, so the check needs no real a.pdf.
    const FaultReport report =
        checkDataSet(DataSetBytes::of(files),
                     [](const std::string&, std::string&) { return std::optional<int>(10); });
    EXPECT_TRUE(report.empty()) << ::testing::PrintToString(report.lines());
    EXPECT_EQ(contents.leftOutOfOrder, 2u) << "A and its child A1 go back before B";
}

TEST(OutlineContents, KeywordsFromTheContentsLeaveOutEmptyTitles) {
    const KeywordList list = keywordsFromContents({{"Start", 1, 1}, {"", 2, 2}, {"End", 2, 4}});
    // Both keywords are at the top although "End" was at outline level 2: the outline's nesting is
    // not carried over.
    ASSERT_EQ(list.keywords.size(), 2u);
    EXPECT_EQ(list.keywords[1].text, "End");
    EXPECT_EQ(list.keywords[1].pages, std::vector<uint16_t>{4});
}

} // namespace
} // namespace falbrix
