#include "viewer/view/page_geometry.h"

namespace falbrix::view {

int normalizedQuarterTurns(int quarterTurns) {
    return ((quarterTurns % 4) + 4) % 4;
}

QSizeF turnedSize(QSizeF pageSize, int quarterTurns) {
    return normalizedQuarterTurns(quarterTurns) % 2 == 0 ? pageSize : pageSize.transposed();
}

QTransform pageToImage(QSizeF pageSize, double pixelsPerPoint, int quarterTurns) {
    const double s = pixelsPerPoint;
    const double width = pageSize.width() * s;
    const double height = pageSize.height() * s;
    // QTransform(m11, m12, m21, m22, dx, dy): x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy.
    switch (normalizedQuarterTurns(quarterTurns)) {
    case 1: // the page's left edge becomes the top
        return QTransform(0, s, -s, 0, height, 0);
    case 2:
        return QTransform(-s, 0, 0, -s, width, height);
    case 3: // the page's left edge becomes the bottom
        return QTransform(0, -s, s, 0, 0, width);
    default:
        return QTransform(s, 0, 0, s, 0, 0);
    }
}

} // namespace falbrix::view
