/*
 * Checks how a cache of page images keeps to a budget in bytes and which images it gives up first.
 * Images go in under a key of page, scale, turn and optional tile, and both inserting and finding
 * one make it the most recently used. The tests therefore depend on the order of their calls: each
 * sets up an order of use, goes over or lowers the budget, and looks at what is left.
 */
#include "viewer/view/render_cache.h"

#include <gtest/gtest.h>

namespace falbrix::view {
namespace {

// One row at four bytes a pixel, so the image takes just the bytes asked for: 1000 gives 250
// pixels. The number has to be a multiple of four, or the division rounds it down.
QImage imageOf(int bytesWide) {
    return QImage(bytesWide / 4, 1, QImage::Format_RGB32);
}

TEST(RenderCache, KeepsTheRecentlyUsedImagesWithinTheBudget) {
    RenderCache cache(3000);
    cache.insert({0, 1000}, imageOf(1000));
    cache.insert({1, 1000}, imageOf(1000));
    cache.insert({2, 1000}, imageOf(1000));
    ASSERT_TRUE(cache.find({0, 1000})); // page 0 is now the most recent
    // The budget is full at 3 x 1000 bytes and the order of use is now 1, 2, 0, so page 1 has to
    // go.
    cache.insert({3, 1000}, imageOf(1000));
    EXPECT_TRUE(cache.contains({0, 1000}));
    EXPECT_FALSE(cache.contains({1, 1000}));
    EXPECT_TRUE(cache.contains({3, 1000}));
    EXPECT_LE(cache.usedBytes(), 3000u);
}

TEST(RenderCache, ScaleTurnAndTileArePartOfTheKeyButOtherScalesOfTheTurnStandIn) {
    RenderCache cache(10000);
    cache.insert({4, 1500, 1}, imageOf(800));
    cache.insert({4, 2000, 1, QRect(0, 0, 10, 10)}, imageOf(400));
    cache.insert({4, 1000, 1}, imageOf(800));
    EXPECT_FALSE(cache.contains({4, 1000, 0}));
    // A tile of this scale and turn does not count as the whole page.
    EXPECT_FALSE(cache.contains({4, 2000, 1}));
    EXPECT_FALSE(cache.contains({4, 2000, 1, QRect(10, 0, 10, 10)}));
    EXPECT_TRUE(cache.contains({4, 2000, 1, QRect(0, 0, 10, 10)}));
    // Those of other scales, the least recently used first; none of the scale asked for.
    const std::vector<RenderedImage> standIns = cache.standIns(4, 1, 1000);
    ASSERT_EQ(standIns.size(), 2u);
    EXPECT_EQ(standIns[0].key.scaleMilli, 1500);
    EXPECT_EQ(standIns[1].key.tile, QRect(0, 0, 10, 10));
    EXPECT_TRUE(cache.standIns(4, 0, 1000).empty());
    EXPECT_TRUE(cache.standIns(5, 1, 1000).empty());
    // Any scale of the turn, the most recently used.
    ASSERT_TRUE(cache.findAnyScale(4, 1));
    // 800 bytes are 200 pixels across, while the tile would be 100, so this is a whole page.
    EXPECT_EQ(cache.findAnyScale(4, 1)->width(), 200);
    EXPECT_FALSE(cache.findAnyScale(4, 0));
    EXPECT_FALSE(cache.findAnyScale(5, 1));
}

TEST(RenderCache, AShrunkBudgetDropsTheLeastRecentlyUsedAtOnce) {
    RenderCache cache(10000);
    for (int page = 0; page < 4; ++page) {
        cache.insert({page, 1000}, imageOf(1000));
    }
    ASSERT_TRUE(cache.find({0, 1000}));
    // The order is 1, 2, 3, 0 by now; dropping 1 and 2 brings 4000 bytes down to 2000.
    cache.setBudget(2000);
    EXPECT_EQ(cache.usedBytes(), 2000u);
    EXPECT_TRUE(cache.contains({0, 1000}));
    EXPECT_TRUE(cache.contains({3, 1000}));
    EXPECT_FALSE(cache.contains({1, 1000}));
}

TEST(RenderCache, AnImageOverTheBudgetStaysAsTheNewest) {
    RenderCache cache(100);
    cache.insert({0, 1000}, imageOf(400));
    cache.insert({1, 1000}, imageOf(400));
    EXPECT_FALSE(cache.contains({0, 1000}));
    EXPECT_TRUE(cache.contains({1, 1000}));
}

TEST(RenderCache, ReplacingAnImageCountsItOnce) {
    RenderCache cache(10000);
    cache.insert({0, 1000}, imageOf(400));
    // The old 400 bytes must be taken off, or the sum would be 1200.
    cache.insert({0, 1000}, imageOf(800));
    EXPECT_EQ(cache.usedBytes(), 800u);
}

} // namespace
} // namespace falbrix::view
