#include "view/page_tiles.h"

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
    const QSize image(2500, 1500);
    const std::vector<QRect> tiles = tilesTouching(image, QRect(1000, 1100, 1100, 300));
    const std::vector<QRect> expected{QRect(0, 1024, 1024, 476), QRect(1024, 1024, 1024, 476),
                                      QRect(2048, 1024, 452, 476)};
    EXPECT_EQ(tiles, expected);
    // An area running over the image takes only the tiles of the image.
    EXPECT_EQ(tilesTouching(image, QRect(2400, -500, 800, 600)),
              std::vector<QRect>{QRect(2048, 0, 452, 1024)});
    EXPECT_TRUE(tilesTouching(image, QRect(3000, 0, 100, 100)).empty());
    EXPECT_TRUE(tilesTouching(image, QRect()).empty());
}

} // namespace
} // namespace falbrix::view
