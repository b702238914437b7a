/*
 * Checks the pixel arithmetic of two page layouts with plain sizes and rectangles, without any
 * window. SettingsPageLayout yields one rectangle from the page size and an optional button
 * height. SearchPageLayout changes a vector of PageChild in place: it lets the controls flow into
 * rows in vector order, then sizes the list from the number of the last row. The order of the
 * children is therefore part of the input, and the expected rectangles are compared in that same
 * order.
 */
#include "plugin/settings/navigator_page_layout.h"

#include <gtest/gtest.h>

#include <ostream>

namespace falbrix {

// Lets GoogleTest print a Rect in failure messages. It stands outside the unnamed namespace
// because argument-dependent lookup searches falbrix, the namespace of Rect, and would not find it
// in there.
std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "{" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "}";
}

namespace {

// Width is min(page width, 440) - 16 and height is min(page height, 440) - 100, neither below 0.
// For 441 x 439 that is 424 x 339. The top is 100 plus the button height, or 100 without a button;
// the button moves the area but does not shrink it.
TEST(SettingsPageLayout, PlacesThePictureAreaBelowTheApplyButton) {
    struct Case {
        Size page;
        std::optional<int> buttonHeight;
        Rect expected;
    };
    const Case cases[] = {
        {{600, 500}, 23, {14, 123, 424, 340}}, // both sides capped at 440
        {{300, 200}, 23, {14, 123, 284, 100}}, {{440, 440}, 23, {14, 123, 424, 340}},
        {{441, 439}, 23, {14, 123, 424, 339}}, {{300, 200}, std::nullopt, {14, 100, 284, 100}},
        {{10, 50}, 23, {14, 123, 0, 0}}, // a tiny page gives an empty area, not a negative one
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SettingsPageLayout(c.page, c.buttonHeight), c.expected)
            << c.page.width << " x " << c.page.height;
    }
}

// A row of search page controls in template order, all 20 pixels high.
std::vector<PageChild> children(std::initializer_list<std::pair<int, int>> idsAndWidths) {
    std::vector<PageChild> result;
    for (const auto& [id, width] : idsAndWidths) {
        // The position -1, -1 marks a control the layout has not moved, since placed ones start at
        // x 8 and y 10 or more.
        result.push_back(PageChild{id, Rect{-1, -1, width, 20}});
    }
    return result;
}

// Drops the ids and keeps the order, so that a whole page can be compared at once.
std::vector<Rect> rects(const std::vector<PageChild>& children) {
    std::vector<Rect> result;
    for (const PageChild& child : children) {
        result.push_back(child.rect);
    }
    return result;
}

// Rows lie 29 pixels apart, the first at y 10, and controls have gaps of 7. After the first child
// x is 8 + 100 + 7 = 115, and the four controls behind it bring it to 322, 353, 420 and 487.
TEST(SearchPageLayout, ControlsOnOneRowPutTheListOnTheNext) {
    std::vector<PageChild> page =
        children({{1036, 100}, {1033, 200}, {1075, 24}, {1054, 60}, {1026, 60}, {1032, 400}});
    // A place away from the margin shows that the flow counts only the first child's width: the
    // second still lands at 115, not next to 130.
    page[0].rect = Rect{30, 40, 100, 20};
    SearchPageLayout(Size{700, 600}, page);
    const std::vector<Rect> expected = {
        {30, 40, 100, 20},  // the first child stays where it is
        {115, 10, 200, 20}, // 8 + 100 + 7
        {322, 10, 24, 20},  {353, 10, 60, 20}, {420, 10, 60, 20},
        {8, 39, 685, 559}, // 487 + 400 >= 500 opens row 1; P - 15 wide, H - 41 high
    };
    EXPECT_EQ(rects(page), expected);
}

// A control opens a new row when its right edge reaches the limit, not only when it passes it. The
// limit is the page width, but at most 500.
TEST(SearchPageLayout, ARightEdgeOnTheLimitMovesToTheNextRow) {
    struct Case {
        int pageWidth;
        int secondWidth;
        Rect expected;
    };
    const Case cases[] = {
        {300, 185, {8, 39, 185, 20}},   // 115 + 185 == 300
        {300, 184, {115, 10, 184, 20}}, // 299 < 300
        {800, 385, {8, 39, 385, 20}},   // the flow stops at 500 also on a wider page
        {800, 384, {115, 10, 384, 20}},
    };
    for (const Case& c : cases) {
        // Puts both widths into one number for the trace: 300 and 185 show as 300185.
        SCOPED_TRACE(c.pageWidth * 1000 + c.secondWidth);
        std::vector<PageChild> page = children({{1036, 100}, {1033, c.secondWidth}});
        SearchPageLayout(Size{c.pageWidth, 400}, page);
        EXPECT_EQ(page[1].rect, c.expected);
    }
}

TEST(SearchPageLayout, TheListTakesWhatTheRowsLeave) {
    // Three rows above the list: each control of 300 pixels fills a row of its own.
    std::vector<PageChild> page =
        children({{1036, 300}, {1033, 300}, {1032, 300}, {1054, 300}, {1031, 50}});
    // The list is placed in row 2 with its own width of 300 and gets its final size only after the
    // flow has ended. By then the last row is 3, so its height is 300 - 99 = 201, while its top
    // stays at 68.
    SearchPageLayout(Size{480, 300}, page);
    const std::vector<Rect> expected = {
        {-1, -1, 300, 20},
        {8, 39, 300, 20},
        {8, 68, 465, 300 - (29 * 3 + 12)}, // the list, moved in the flow, sized by the last row
        {8, 97, 300, 20},
        {315, 97, 50, 20},
    };
    EXPECT_EQ(rects(page), expected);
}

// The status is left out of the flow. As a control 430 wide it would take row 2 for itself and
// push the list down to row 3, but the list must start at y 68 in both layouts.
TEST(SearchPageLayout, TheStatusSitsUnderTheListWhichStartsWhereItWouldWithoutIt) {
    // The search page's template order: the status comes between the buttons and the list.
    const auto pageWith = [](bool status) {
        std::vector<PageChild> page = children({{1036, 100},
                                                {1033, 280},
                                                {1075, 24},
                                                {1054, 80},
                                                {1026, 80},
                                                {1031, 80},
                                                {1032, 430}});
        if (status) {
            // Inserted in front of the list, which puts the status at index 6 and keeps the list
            // last, as back() below relies on.
            page.insert(page.end() - 1, PageChild{1034, Rect{-1, -1, 430, 14}});
        }
        SearchPageLayout(Size{460, 500}, page);
        return page;
    };
    const std::vector<PageChild> without = pageWith(false);
    const std::vector<PageChild> with = pageWith(true);
    const Rect list = without.back().rect;
    // The buttons from 1054 on no longer fit beside 1075 (433 + 80 >= 460) and open row 1, so the
    // list falls into row 2 and is 500 - 70 = 430 high.
    EXPECT_EQ(list, (Rect{8, 68, 445, 500 - (29 * 2 + 12)}));
    EXPECT_EQ(with.back().rect, (Rect{8, 68, 445, list.height - 16})) << "gives up 14 + 2";
    // The status starts at 68 + 430 - 14 = 484 and ends at 498, where the list ended without it.
    // The list now ends at 482, which leaves the gap of 2.
    EXPECT_EQ(with[6].rect, (Rect{8, 68 + list.height - 14, 445, 14})) << "the status";
    // Stops before the last element, the list, whose index and height differ between the two
    // pages.
    for (size_t i = 0; i + 1 < without.size(); ++i) {
        EXPECT_EQ(with[i].rect, without[i].rect) << "control " << without[i].controlId;
    }
}

// The flow must cope with no children, a list that is also the first child, no list, and a page
// smaller than its controls.
TEST(SearchPageLayout, SmallPagesAndOddChildLists) {
    std::vector<PageChild> none;
    SearchPageLayout(Size{300, 300}, none);
    EXPECT_TRUE(none.empty());

    std::vector<PageChild> onlyList = children({{1032, 200}});
    SearchPageLayout(Size{300, 300}, onlyList);
    // As first child the list is not moved, yet it still gets its size: 300 - 15 wide and 300 - 12
    // high.
    EXPECT_EQ(onlyList[0].rect, (Rect{-1, -1, 285, 288})) << "row 0: H - 12";

    std::vector<PageChild> noList = children({{1036, 50}, {1033, 50}});
    SearchPageLayout(Size{300, 300}, noList);
    EXPECT_EQ(rects(noList), (std::vector<Rect>{{-1, -1, 50, 20}, {65, 10, 50, 20}}));

    std::vector<PageChild> tiny = children({{1036, 50}, {1033, 50}, {1032, 50}});
    SearchPageLayout(Size{10, 20}, tiny);
    // On a page 10 wide no control fits, and each one after the first simply takes the next row.
    // The sizes 10 - 15 and 20 - 70 would be negative and become 0.
    EXPECT_EQ(tiny[2].rect, (Rect{8, 68, 0, 0})) << "sizes stop at 0";
}

} // namespace
} // namespace falbrix
