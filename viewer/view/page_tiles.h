// A page too large to render whole at the zoom shown is rendered in square tiles, only those in
// view or about to come into it, so that the memory the images take stays bounded however far
// the view zooms in and the page in view comes sharp as soon as its part in view is rendered.
#pragma once

#include <QRect>
#include <QSize>

#include <vector>

namespace falbrix::view {

// In device pixels: large enough that a page's few tiles in view cost little more than one
// rendering, small enough that those scrolled into view come quickly.
inline constexpr int kTileSize = 512;

// A page's image of `pageImage` pixels is rendered whole while it takes no more than a few
// viewports of `viewport` pixels.
bool rendersWhole(QSize pageImage, QSize viewport);

// The tiles of a page's image that touch `area` (in the image's pixels), row by row; the tiles at
// the right and bottom edges are cut to the image.
std::vector<QRect> tilesTouching(QSize pageImage, const QRect& area);

} // namespace falbrix::view
