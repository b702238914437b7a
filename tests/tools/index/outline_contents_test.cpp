/*
 * Checks how outline entries become contents lines, with levels and pages brought into range and
 * page order judged, and how such lines become keywords.
 */
#include "outline_contents.h"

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
    const OutlineContents contents = outlineContents(
        {{"Elsewhere", 1, 0}, {"One", 1, 2}, {"Deep", 12, 3}, {"Beyond", 2, 40}, {"Two", 1, 5}},
        10);
    // Level 12 comes out as 9 and page 0 as 1. Page 40 of a 10-page document becomes 3, the page
    // of the line before it.
    const std::vector<std::tuple<std::string, int, int>> expected = {
        {"Elsewhere", 1, 1}, {"One", 1, 2}, {"Deep", 9, 3}, {"Beyond", 2, 3}, {"Two", 1, 5}};
    EXPECT_EQ(linesOf(contents), expected);
    EXPECT_TRUE(contents.inPageOrder);
}

TEST(OutlineContents, AnOutlineThatGoesBackIsNotInPageOrder) {
    EXPECT_FALSE(outlineContents({{"Late", 1, 7}, {"Early", 1, 3}}, 10).inPageOrder);
    // An empty outline counts as in order, because no line goes back.
    EXPECT_TRUE(outlineContents({}, 10).inPageOrder);
}

TEST(OutlineContents, KeywordsFromTheContentsLeaveOutEmptyTitles) {
    const KeywordList list = keywordsFromContents({{"Start", 1, 1}, {"", 2, 2}, {"End", 2, 4}});
    ASSERT_EQ(list.keywords.size(), 2u);
    // The empty title is dropped, so "End" moves up to index 1.
    EXPECT_EQ(list.keywords[1].text, "End");
    EXPECT_EQ(list.keywords[1].pages, std::vector<uint16_t>{4});
}

} // namespace
} // namespace falbrix
