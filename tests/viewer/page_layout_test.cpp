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

TEST(PageLayout, FindsPagesInViewAndTheMostVisibleOne) {
    const PageLayout layout = threePages();
    struct Case {
        int top, height, first, last, most;
    };
    for (const Case& c : {Case{0, 100, 0, 0, 0}, Case{180, 100, 0, 1, 1}, Case{150, 300, 0, 2, 2},
                          Case{209, 5, 1, 0, 1}, Case{520, 100, 2, 2, 2}}) {
        // A gap between pages touches no page; the page below it counts as most visible.
        const auto [first, last] = layout.pagesIn(c.top, c.height);
        EXPECT_EQ(first, c.first) << c.top;
        EXPECT_EQ(last, c.last) << c.top;
        EXPECT_EQ(layout.mostVisiblePage(c.top, c.height), c.most) << c.top;
    }
}

TEST(PageLayout, FitScalesLeaveTheGapAroundThePage) {
    const PageLayout layout = threePages();
    EXPECT_DOUBLE_EQ(layout.fitWidthScale(416), 2.0);
    EXPECT_DOUBLE_EQ(layout.fitPageScale(0, QSize(1000, 416)), 2.0);
    EXPECT_DOUBLE_EQ(layout.fitPageScale(1, QSize(216, 1000)), 1.0);
}

} // namespace
} // namespace falbrix::view
