/*
 * Draws the navigation tree through a buffer and follows a drag with a half-transparent picture of
 * the item. OnBeginDrag makes the picture, mouse moves shift it and mark the item below as drop
 * target, and releasing a button clears both. These steps only change state and request updates;
 * paintEvent does the drawing, with the picture on top of the items.
 */
#include "plugin/navigation/ui/outline_tree.h"

#include "plugin/resources/resources.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace falbrix {

NavigationIcons::NavigationIcons() : ImageList(16, 16) {
    // The ascending order ties image numbers to bitmaps: image 8 is bitmap 146, and its selected
    // form, image 9, is bitmap 147.
    for (int image = 0; image < kImageCount; ++image)
        addMasked(bitmapResource(kFirstBitmap + image), QColor(0xFF, 0xFF, 0xFF));
}

OutlineTree::OutlineTree(QWidget* parent) : TreeControl(parent) {}

// m_icons is destroyed before the base class part, so the base must let go of the list first.
OutlineTree::~OutlineTree() {
    setImageList(nullptr);
}

void OutlineTree::setStyleBits(unsigned bits, bool on) {
    // The bits are cleared in either case and other bits stay: style 5 with bits 4 becomes 1 when
    // off and 5 when on.
    unsigned style = styleBits() & ~bits;
    if (on)
        style |= bits;
    setStyleBitsValue(style);
    updateGeometries();
}

void OutlineTree::attachIcons(std::unique_ptr<ImageList> icons) {
    // The tree is switched to the new list first, because the move assignment destroys the old
    // one.
    setImageList(icons.get());
    m_icons = std::move(icons);
}

void OutlineTree::OnBeginDrag(Qt::MouseButton, const QPoint& point) {
    const TreeItem item = hitTest(point);
    if (!item)
        return;
    m_dragging = true;
    m_dragItem = item;
    m_dropTarget = nullptr;
    m_dragImage = makeDragImage(item);
    m_dragImagePoint = point; // hot spot (0, 0)
    viewport()->update();
}

void OutlineTree::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging) {
        const QPoint point = event->position().toPoint();
        const QRect oldImage(m_dragImagePoint, m_dragImage.deviceIndependentSize().toSize());
        m_dragImagePoint = point;
        // Over empty space the last drop highlight stays.
        if (const TreeItem item = hitTest(point)) {
            selectDropTarget(item);
            m_dropTarget = item;
        }
        // The update covers the old and the new place, so no trace is left: an 80 by 18 picture
        // moved from (10, 10) to (14, 12) repaints 84 by 20 pixels from (10, 10).
        viewport()->update(oldImage.united(QRect(point, oldImage.size())));
    }
    TreeControl::mouseMoveEvent(event);
}

void OutlineTree::mouseReleaseEvent(QMouseEvent* event) {
    // Either button ends a drag; the drop changes no item.
    if (m_dragging)
        endDrag();
    TreeControl::mouseReleaseEvent(event);
}

void OutlineTree::endDrag() {
    // The rectangle is taken before the pixmap is cleared, since its size comes from that pixmap.
    const QRect oldImage(m_dragImagePoint, m_dragImage.deviceIndependentSize().toSize());
    m_dragImage = QPixmap();
    m_dragging = false;
    selectDropTarget(nullptr);
    viewport()->update(oldImage);
}

QPixmap OutlineTree::makeDragImage(TreeItem item) const {
    const QPixmap icon = imageList() ? imageList()->pixmap(itemImage(item)) : QPixmap();
    const QFontMetrics metrics(font());
    const int iconWidth = icon.isNull() ? 0 : icon.width() + 3;
    // A 16 pixel icon gives iconWidth 19, so a text 50 pixels wide makes a picture 73 wide;
    // without an icon it is 54.
    const QSize size(iconWidth + metrics.horizontalAdvance(itemText(item)) + 4,
                     std::max(metrics.height(), icon.height()) + 2);
    QPixmap image(size);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setOpacity(0.7);
    if (!icon.isNull())
        painter.drawPixmap(0, (size.height() - icon.height()) / 2, icon);
    painter.setPen(palette().color(QPalette::Text));
    painter.setFont(font());
    painter.drawText(QRect(iconWidth, 0, size.width() - iconWidth, size.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, itemText(item));
    return image;
}

void OutlineTree::paintEvent(QPaintEvent* event) {
    // The tree is drawn into a client-sized bitmap, clipped to the part to repaint, and that part
    // is copied to the screen in one go, so refills and scrolling never flicker.
    const QRect box = event->region().boundingRect();
    const qreal ratio = devicePixelRatioF();
    // The buffer is sized in device pixels: a 200 by 100 viewport at ratio 1.5 needs 300 by 150.
    QPixmap buffer(viewport()->size() * ratio);
    buffer.setDevicePixelRatio(ratio);
    buffer.fill(viewport()->palette().color(viewport()->backgroundRole()));
    {
        // The inner block ends this painter before the buffer is copied to the screen.
        QPainter memory(&buffer);
        memory.setClipRect(box);
        drawTree(&memory, QRegion(box));
        if (m_dragging && !m_dragImage.isNull())
            memory.drawPixmap(m_dragImagePoint, m_dragImage);
    }
    QPainter screen(viewport());
    // The target is in logical and the source in device pixels: at ratio 1.5 a box at (10, 20) of
    // 40 by 30 is read from (15, 30) at 60 by 45.
    screen.drawPixmap(box, buffer, QRectF(box.topLeft() * ratio, QSizeF(box.size()) * ratio));
    m_lastCopiedRect = box;
}

} // namespace falbrix
