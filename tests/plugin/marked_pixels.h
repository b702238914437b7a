// What a picture of a page view shows inside a box: pixels of the marking red (red multiplied
// over paper, white or lightly tinted as real manuals tint their examples) and of white paper.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

namespace falbrix::testing {

struct BoxPixels {
    int red = 0;
    int white = 0;
    int all = 0;
};

inline BoxPixels pixelsIn(const QImage& image, const QRect& box) {
    BoxPixels pixels;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            pixels.red += pixel.red() > 200 && pixel.green() < 40 && pixel.blue() < 40;
            pixels.white += pixel.red() > 240 && pixel.green() > 240 && pixel.blue() > 240;
            ++pixels.all;
        }
    }
    return pixels;
}

} // namespace falbrix::testing
