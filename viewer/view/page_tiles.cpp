/*
 * Integer arithmetic on device pixels that decides whether one image serves a page and, where it
 * does not, cuts the image along a fixed tile grid.
 */
#include "viewer/view/page_tiles.h"

#include <algorithm>

namespace falbrix::view {

namespace {
constexpr long long kWholePageViewports = 3;
} // namespace

bool rendersWhole(QSize pageImage, QSize viewport) {
    const long long page = static_cast<long long>(pageImage.width()) * pageImage.height();
    const long long shown =
        static_cast<long long>(std::max(1, viewport.width())) * std::max(1, viewport.height());
    return page <= kWholePageViewports * shown;
}

std::vector<QRect> tilesTouching(QSize pageImage, const QRect& area) {
    // Clipped first, so that the divisions below see no negative coordinates.
    const QRect part = area.intersected(QRect(QPoint(), pageImage));
    std::vector<QRect> tiles;
    if (part.isEmpty()) {
        return tiles;
    }
    // QRect's bottom is the last row inside: pixels 500 to 1023 give 500 / 512 = 0 to 1023 / 512 =
    // 1.
    for (int row = part.top() / kTileSize; row <= part.bottom() / kTileSize; ++row) {
        for (int column = part.left() / kTileSize; column <= part.right() / kTileSize; ++column) {
            tiles.push_back(QRect(column * kTileSize, row * kTileSize, kTileSize, kTileSize)
                                .intersected(QRect(QPoint(), pageImage)));
        }
    }
    return tiles;
}

} // namespace falbrix::view
