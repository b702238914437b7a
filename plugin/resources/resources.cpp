/*
 * Checks a number against the known bitmaps or icons, then loads the PNG of that number from the
 * Qt resources. Both kinds share one path scheme, so only the checks keep an icon number such as
 * 132 from being answered as a bitmap.
 */
#include "plugin/resources/resources.h"

namespace falbrix {
namespace {

bool isBitmapNumber(int number) {
    return (number >= 138 && number <= 157) || number == 159 || number == 530 || number == 531;
}

bool isIconNumber(int number) {
    return number == 128 || (number >= 132 && number <= 135);
}

QString picturePath(int number) {
    return QStringLiteral(":/falbrix/%1.png").arg(number);
}

} // namespace

QImage bitmapResource(int number) {
    if (!isBitmapNumber(number))
        return QImage();
    return QImage(picturePath(number));
}

QIcon iconResource(int number) {
    if (!isIconNumber(number))
        return QIcon();
    return QIcon(picturePath(number));
}

} // namespace falbrix
