// The tree control of the contents and keyword register pages: a tree that paints through an
// off-screen bitmap, shows drag feedback without moving anything, and owns the icon list
// attached to it.
#pragma once

#include "plugin/framework/image_list.h"
#include "plugin/framework/tree_control.h"

#include <QPixmap>
#include <memory>

namespace falbrix {

// The pages' icon list: 16 x 16, bitmaps 138 to 157 as images 0 to 19, white transparent.
// An item's selected icon is its icon + 1.
class NavigationIcons : public ImageList {
public:
    static constexpr int kImageCount = 20;
    static constexpr int kFirstBitmap = 138;
    NavigationIcons();
};

class OutlineTree : public TreeControl {
    Q_OBJECT
public:
    explicit OutlineTree(QWidget* parent = nullptr);
    ~OutlineTree() override;

    // Clears the style bits (TreeStyle), sets them again when on is true, and applies the style.
    void setStyleBits(unsigned bits, bool on);
    // The tree keeps the list as its normal image list and destroys it with its window.
    void attachIcons(std::unique_ptr<ImageList> icons);

    bool isDragging() const { return m_dragging; }
    TreeItem dragItem() const { return m_dragItem; }
    TreeItem lastDropTarget() const { return m_dropTarget; }
    const QPixmap& dragImage() const { return m_dragImage; }
    // The part of the viewport that the last paint copied from the off-screen bitmap.
    QRect lastCopiedRect() const { return m_lastCopiedRect; }

protected:
    void OnBeginDrag(Qt::MouseButton button, const QPoint& point) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap makeDragImage(TreeItem item) const;
    void endDrag();

    bool m_dragging = false;
    TreeItem m_dragItem = nullptr;
    TreeItem m_dropTarget = nullptr;
    QPixmap m_dragImage;
    QPoint m_dragImagePoint;
    QRect m_lastCopiedRect;
    std::unique_ptr<ImageList> m_icons;
};

} // namespace falbrix
