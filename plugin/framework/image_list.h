// A list of equally sized small images addressed by index, as lists and trees show them.
#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <vector>

namespace falbrix {

class ImageList {
public:
    ImageList(int width, int height);

    // Adds a bitmap whose pixels of the transparent colour are masked out; returns its index.
    int addMasked(const QImage& bitmap, const QColor& transparent);
    int addIcon(const QIcon& icon);

    int count() const { return static_cast<int>(m_images.size()); }
    QSize imageSize() const { return m_size; }
    // A null pixmap for an index outside the list.
    QPixmap pixmap(int index) const;
    QIcon icon(int index) const;

private:
    QSize m_size;
    std::vector<QPixmap> m_images;
};

} // namespace falbrix
