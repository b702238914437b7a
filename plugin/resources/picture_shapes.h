// The drawings behind the numbered pictures: one function per picture number.
#pragma once

#include <QImage>

namespace falbrix {

// The picture with the given resource number, or a null image for an unknown number.
// Tree bitmaps are drawn on white, which the icon list makes transparent.
QImage drawPicture(int number);

} // namespace falbrix
