// Where a point of a page, in points from its top left as the file lays it out, lies on the
// page's image at a scale and a turn.
#pragma once

#include <QSizeF>
#include <QTransform>

namespace falbrix::view {

// Quarter turns clockwise, 0 to 3.
int normalizedQuarterTurns(int quarterTurns);

// The page's size once turned.
QSizeF turnedSize(QSizeF pageSize, int quarterTurns);

// From page points to pixels of the page's image rendered at `pixelsPerPoint` and turned
// clockwise by `quarterTurns`; invert it for the way back.
QTransform pageToImage(QSizeF pageSize, double pixelsPerPoint, int quarterTurns);

} // namespace falbrix::view
