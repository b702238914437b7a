/*
 * Keeps small images of one size as pixmaps, addressed by the order in which they were added.
 * Images are only appended, so an index once returned stays valid.
 */
#include "plugin/framework/image_list.h"

namespace falbrix {

ImageList::ImageList(int width, int height) : m_size(width, height) {}

int ImageList::addMasked(const QImage& bitmap, const QColor& transparent) {
    // Fast scaling copies pixels without blending them, so the transparent colour is still exact
    // when it is compared below.
    QImage image = bitmap.convertToFormat(QImage::Format_ARGB32)
                       .scaled(m_size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // Alpha is left out on both sides, so a pixel matches by its colour alone.
    const QRgb key = transparent.rgb() & 0xFFFFFFu;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0xFFFFFFu) == key)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    m_images.push_back(QPixmap::fromImage(image));
    return count() - 1;
}

int ImageList::addIcon(const QIcon& icon) {
    m_images.push_back(icon.pixmap(m_size));
    return count() - 1;
}

QPixmap ImageList::pixmap(int index) const {
    if (index < 0 || index >= count())
        return QPixmap();
    return m_images[static_cast<size_t>(index)];
}

QIcon ImageList::icon(int index) const {
    const QPixmap image = pixmap(index);
    return image.isNull() ? QIcon() : QIcon(image);
}

} // namespace falbrix
