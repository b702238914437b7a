// A tree control: items with text, an icon pair and item data, inserted last or sorted, and
// the click notifications the pages react to.
#pragma once

#include "plugin/framework/tree_model.h"

#include <QTreeView>

namespace falbrix {

class ImageList;

namespace TreeStyle {
enum : unsigned { HasButtons = 0x1, HasLines = 0x2, LinesAtRoot = 0x4, EditLabels = 0x8 };
}

enum class ExpandAction { Expand, Collapse, Toggle };

class TreeControl : public QTreeView {
    Q_OBJECT
public:
    explicit TreeControl(QWidget* parent = nullptr);

    TreeItem insertItem(TreeItem parent, InsertPosition position, const QString& text, int image,
                        int selectedImage, ItemData data, bool hasChildren = false);
    void deleteAllItems();
    // nullptr or 0 for no item.
    ItemData itemData(TreeItem item) const { return item ? item->data : 0; }
    QString itemText(TreeItem item) const { return item ? item->text : QString(); }
    int itemImage(TreeItem item) const { return item ? item->image : -1; }
    int itemSelectedImage(TreeItem item) const { return item ? item->selectedImage : -1; }
    void setItemImage(TreeItem item, int image, int selectedImage);

    TreeItem rootItem() const { return m_model.firstRoot(); }
    TreeItem childItem(TreeItem item) const;
    TreeItem nextSiblingItem(TreeItem item) const;
    TreeItem parentItem(TreeItem item) const;

    // Makes the item the caret item; nullptr leaves no item selected.
    void selectItem(TreeItem item);
    TreeItem selectedItem() const;
    void expandItem(TreeItem item, ExpandAction action);
    bool isItemExpanded(TreeItem item) const;
    // Expands the item's ancestors and scrolls it into view.
    void ensureVisible(TreeItem item);
    // The item whose row lies under a point of the viewport (any part of the row counts), or
    // nullptr.
    TreeItem hitTest(const QPoint& point) const;
    void selectDropTarget(TreeItem item);
    TreeItem dropTarget() const { return m_dropTarget; }

    // The images stay owned by the caller (or by a subclass that takes them over).
    void setImageList(const ImageList* images);
    const ImageList* imageList() const { return m_model.images(); }

    unsigned styleBits() const { return m_style; }
    void setStyleBitsValue(unsigned bits);

    const TreeModel& treeModel() const { return m_model; }

signals:
    // Sent when a button is released without a drag; the point is in viewport coordinates.
    void clickedAt(const QPoint& point);
    void rightClickedAt(const QPoint& point);

protected:
    // Called once per press that began over an item, when the mouse has moved the drag
    // distance with the button held down; the point is where the mouse is then.
    virtual void OnBeginDrag(Qt::MouseButton button, const QPoint& point);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void drawBranches(QPainter* painter, const QRect& rect,
                      const QModelIndex& index) const override;

private:
    TreeModel m_model;
    unsigned m_style = 0;
    TreeItem m_dropTarget = nullptr;
    Qt::MouseButton m_pressButton = Qt::NoButton;
    QPoint m_pressPoint;
    bool m_dragDetected = false;
    TreeItem m_selectedAtPress = nullptr;
};

} // namespace falbrix
