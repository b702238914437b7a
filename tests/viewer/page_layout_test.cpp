#include "viewer/view/page_layout.h"

#include <gtest/gtest.h>

namespace falbrix::view {
namespace {

PageLayout threePages() {
    PageLayout layout({QSizeF(100, 200), QSizeF(200, 100), QSizeF(100, 200)});
    layout.update(1.0, 400);
    return layout;
}

TEST(PageLayout, StacksPagesWithGapsCentredInTheViewport) {
    const PageLayout layout = threePages();
    EXPECT_EQ(layout.pageRect(0), QRect(150, 8, 100, 200));
    // Left is (400 - 200) / 2 = 100; top is 8 + 200 + 8 = 216, below page 0 and two gaps.
    EXPECT_EQ(layout.pageRect(1), QRect(100, 216, 200, 100));
    EXPECT_EQ(layout.pageRect(2), QRect(150, 324, 100, 200));
    EXPECT_EQ(layout.contentSize(), QSize(400, 532));
}

TEST(PageLayout, WidestPageWiderThanViewportWidensTheContent) {
    PageLayout layout({QSizeF(500, 100)});
    layout.update(1.0, 300);
    EXPECT_EQ(layout.contentSize().width(), 516);
    EXPECT_EQ(layout.pageRect(0).left(), 8);
}

// Rows top..top+height: the pages first..last touch them, `most` covers most of them.
struct InView {
    int top, height, first, last, most;
};

void expectPagesInView(const PageLayout& layout, const std::vector<InView>& cases) {
    for (const InView& c : cases) {
        const auto [first, last] = layout.pagesIn(c.top, c.height);
        EXPECT_EQ(first, c.first) << c.top;
        EXPECT_EQ(last, c.last) << c.top;
        EXPECT_EQ(layout.mostVisiblePage(c.top, c.height), c.most) << c.top;
    }
}

TEST(PageLayout, FindsPagesInViewAndTheMostVisibleOne) {
    // A gap between pages touches no page; the page below it counts as most visible.
    expectPagesInView(threePages(), {{0, 100, 0, 0, 0},
                                     {180, 100, 0, 1, 1},
                                     {150, 300, 0, 2, 2},
                                     {209, 5, 1, 0, 1},
                                     {520, 100, 2, 2, 2}});
}

TEST(PageLayout, FitScalesLeaveTheGapAroundThePage) {
    const PageLayout layout = threePages();
    // The widest page decides: (416 - 2 * 8) / 200 = 2.
    EXPECT_DOUBLE_EQ(layout.fitWidthScale(416), 2.0);
    EXPECT_DOUBLE_EQ(layout.fitPageScale(0, QSize(1000, 416)), 2.0);
    EXPECT_DOUBLE_EQ(layout.fitPageScale(1, QSize(216, 1000)), 1.0);
}

PageLayout facingPages() {
    PageLayout layout(
        {QSizeF(100, 200), QSizeF(200, 100), QSizeF(100, 200), QSizeF(100, 150), QSizeF(100, 200)});
    layout.setFacing(true);
    layout.update(1.0, 600);
    return layout;
}

TEST(PageLayout, FacingPagesMeetInTheMiddleTheFirstOnTheLeft) {
    const PageLayout layout = facingPages();
    EXPECT_EQ(layout.pagesPerRow(), 2);
    EXPECT_EQ(layout.rowStart(3), 2);
    // Pages 1 and 2, 3 and 4, then 5 alone on the left; each row as high as its highest page.
    EXPECT_EQ(layout.pageRect(0), QRect(196, 8, 100, 200));
    EXPECT_EQ(layout.pageRect(1), QRect(304, 8, 200, 100));
    EXPECT_EQ(layout.pageRect(2), QRect(196, 216, 100, 200));
    EXPECT_EQ(layout.pageRect(3), QRect(304, 216, 100, 150));
    EXPECT_EQ(layout.pageRect(4), QRect(196, 424, 100, 200));
    EXPECT_EQ(layout.contentSize(), QSize(600, 632));
}

TEST(PageLayout, FacingPagesAreFoundByTheirRows) {
    // Below the shorter page of a row, the row still counts; the left page wins a tie.
    expectPagesInView(
        facingPages(),
        {{0, 100, 0, 1, 0}, {150, 60, 0, 1, 0}, {380, 20, 2, 3, 2}, {400, 100, 2, 4, 4}});
}

TEST(PageLayout, FacingFitScalesMakeRoomForBothPages) {
    const PageLayout layout = facingPages();
    // The widest page twice and three gaps.
    EXPECT_DOUBLE_EQ(layout.fitWidthScale(424), 1.0);
    EXPECT_DOUBLE_EQ(layout.fitPageScale(1, QSize(824, 1000)), 2.0);
    EXPECT_DOUBLE_EQ(layout.fitPageScale(3, QSize(1000, 216)), 1.0);
}

} // namespace
} // namespace falbrix::view
