// The plug-in's icons and bitmaps, looked up by their resource numbers.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace falbrix {

// Bitmap resources 138 to 157, 159, 530 and 531; a null image for any other number.
QImage bitmapResource(int number);
// Icon resources 128 and 132 to 135; a null icon for any other number.
QIcon iconResource(int number);

} // namespace falbrix
