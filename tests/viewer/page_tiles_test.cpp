#include "viewer/view/page_tiles.h"

#include <gtest/gtest.h>

namespace falbrix::view {
namespace {

TEST(PageTiles, APageIsRenderedWholeUpToThreeViewports) {
    const QSize viewport(900, 1000);
    EXPECT_TRUE(rendersWhole(QSize(868, 1228), viewport));
    EXPECT_TRUE(rendersWhole(QSize(1500, 1800), viewport));
    EXPECT_FALSE(rendersWhole(QSize(1500, 1801), viewport));
    EXPECT_FALSE(rendersWhole(QSize(3025, 4280), viewport));
    // A viewport not laid out yet renders nothing enormous whole.
    EXPECT_FALSE(rendersWhole(QSize(3025, 4280), QSize(0, 0)));
}

TEST(PageTiles, TheTilesTouchingAnAreaRowByRowCutAtTheImagesEdges) {
    const int t = kTileSize;
    const QSize image(2 * t + 452, t + 476);
    const std::vector<QRect> tiles = tilesTouching(image, QRect(t - 24, t + 76, t + 76, 300));
    const std::vector<QRect> expected{QRect(0, t, t, 476), QRect(t, t, t, 476),
                                      QRect(2 * t, t, 452, 476)};
    EXPECT_EQ(tiles, expected);
    // An area running over the image takes only the tiles of the image.
    EXPECT_EQ(tilesTouching(image, QRect(2 * t + 352, -500, 800, 600)),
              std::vector<QRect>{QRect(2 * t, 0, 452, t)});
    EXPECT_TRUE(tilesTouching(image, QRect(3 * t, 0, 100, 100)).empty());
    EXPECT_TRUE(tilesTouching(image, QRect()).empty());
}

} // namespace
} // namespace falbrix::view
