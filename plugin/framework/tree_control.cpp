#include "plugin/framework/tree_control.h"

#include "plugin/framework/image_list.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace falbrix {
namespace {

// Shows an item's selected icon while it is selected, and a drop-highlighted item like a
// selected one.
class TreeItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Comes before the icon is chosen, so that a drop target gets its selected icon too.
        if (index.data(TreeModel::DropHighlightRole).toBool())
            option->state |= QStyle::State_Selected;
        if (option->state & QStyle::State_Selected) {
            const QVariant selected = index.data(TreeModel::SelectedDecorationRole);
            // Without an image list or a picture for the selected state, the ordinary icon stays.
            if (selected.isValid())
                option->icon = QIcon(selected.value<QPixmap>());
        }
    }
};

} // namespace

TreeControl::TreeControl(QWidget* parent) : QTreeView(parent), m_model(this) {
    setModel(&m_model);
    setItemDelegate(new TreeItemDelegate(this));
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    header()->setStretchLastSection(true);
    // QTreeView decorates top-level items by default; this brings view and model in line with an
    // m_style of 0.
    setStyleBitsValue(0);
}

TreeItem TreeControl::insertItem(TreeItem parent, InsertPosition position, const QString& text,
                                 int image, int selectedImage, ItemData data, bool hasChildren) {
    return m_model.insert(parent, position, text, image, selectedImage, data, hasChildren);
}

void TreeControl::deleteAllItems() {
    // The nodes are about to be freed, and the next selectDropTarget would otherwise write to the
    // old target.
    m_dropTarget = nullptr;
    m_model.removeAll();
}

void TreeControl::setItemImage(TreeItem item, int image, int selectedImage) {
    m_model.setImages(item, image, selectedImage);
}

TreeItem TreeControl::childItem(TreeItem item) const {
    if (!item)
        return nullptr;
    return item->children.empty() ? nullptr : item->children.front();
}

TreeItem TreeControl::nextSiblingItem(TreeItem item) const {
    if (!item)
        return nullptr;
    const TreeChildren& siblings = item->parent->children;
    const size_t next = siblings.rowOf(*item) + 1;
    return next < siblings.size() ? siblings.at(next) : nullptr;
}

TreeItem TreeControl::parentItem(TreeItem item) const {
    if (!item || !item->parent || !item->parent->parent)
        return nullptr; // top-level items hang from the invisible root
    return item->parent;
}

void TreeControl::selectItem(TreeItem item) {
    if (!item) {
        selectionModel()->clearSelection();
        // clearSelection leaves the current index where it was, so that is reset separately.
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    selectionModel()->setCurrentIndex(m_model.indexOf(item), QItemSelectionModel::ClearAndSelect);
}

TreeItem TreeControl::selectedItem() const {
    // Single selection in a one-column model gives at most one index.
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? nullptr : m_model.itemOf(selected.front());
}

void TreeControl::expandItem(TreeItem item, ExpandAction action) {
    if (!item)
        return;
    const QModelIndex index = m_model.indexOf(item);
    const bool expandIt =
        action == ExpandAction::Expand || (action == ExpandAction::Toggle && !isExpanded(index));
    if (expandIt)
        expand(index);
    else
        collapse(index);
}

bool TreeControl::isItemExpanded(TreeItem item) const {
    return item && isExpanded(m_model.indexOf(item));
}

void TreeControl::ensureVisible(TreeItem item) {
    if (!item)
        return;
    // parentItem gives nullptr for a top-level item, which ends the climb before the invisible
    // root.
    for (TreeItem ancestor = parentItem(item); ancestor; ancestor = parentItem(ancestor))
        expand(m_model.indexOf(ancestor));
    scrollTo(m_model.indexOf(item));
}

TreeItem TreeControl::hitTest(const QPoint& point) const {
    // The lookup below replaces the point's x, so a point beside the viewport has to be turned
    // away here.
    if (!viewport()->rect().contains(point))
        return nullptr;
    // The row decides, whatever part of it the point is on.
    const QModelIndex index = indexAt(QPoint(columnViewportPosition(0), point.y()));
    return m_model.itemOf(index);
}

void TreeControl::selectDropTarget(TreeItem item) {
    if (m_dropTarget == item)
        return;
    // The model ignores nullptr, so setting a first target, changing it and removing it all take
    // this path.
    m_model.setDropHighlight(m_dropTarget, false);
    m_dropTarget = item;
    m_model.setDropHighlight(item, true);
}

void TreeControl::setImageList(const ImageList* images) {
    m_dropTarget = nullptr;
    m_model.setImages(images);
    if (images)
        setIconSize(images->imageSize());
}

void TreeControl::setStyleBitsValue(unsigned bits) {
    m_style = bits;
    setRootIsDecorated((bits & TreeStyle::LinesAtRoot) != 0);
    const bool editable = (bits & TreeStyle::EditLabels) != 0;
    m_model.setEditable(editable);
    setEditTriggers(editable ? (SelectedClicked | EditKeyPressed) : NoEditTriggers);
    // HasLines and HasButtons are read only while drawing, so a change of them shows after a
    // repaint.
    viewport()->update();
}

void TreeControl::OnBeginDrag(Qt::MouseButton, const QPoint&) {}

void TreeControl::mousePressEvent(QMouseEvent* event) {
    m_pressButton = event->button();
    m_pressPoint = event->position().toPoint();
    m_dragDetected = false;
    // Taken before the base class handles the press and moves the selection; mouseMoveEvent
    // restores it when the press becomes a drag.
    m_selectedAtPress = selectedItem();
    // A right press leaves the selection alone; the page decides what a right click selects.
    if (event->button() != Qt::RightButton)
        QTreeView::mousePressEvent(event);
}

void TreeControl::mouseMoveEvent(QMouseEvent* event) {
    // The button must still be held according to the event itself, so a press whose release never
    // arrived here starts no drag.
    const bool pressed = m_pressButton != Qt::NoButton && (event->buttons() & m_pressButton);
    // The distance is the sum of both axes: with a drag distance of 10, a move by (6, 4) is enough
    // and one by (6, 3) is not. The press point must lie on an item's row, so pressing the empty
    // area never starts a drag.
    if (pressed && !m_dragDetected &&
        (event->position().toPoint() - m_pressPoint).manhattanLength() >=
            QApplication::startDragDistance() &&
        hitTest(m_pressPoint)) {
        // Set before OnBeginDrag, so that further moves of this press, even those arriving while
        // an override is still running, do not report the drag again.
        m_dragDetected = true;
        // A press that turns into a drag selects nothing.
        if (selectedItem() != m_selectedAtPress)
            selectItem(m_selectedAtPress);
        OnBeginDrag(m_pressButton, event->position().toPoint());
    }
    // Once a drag runs the mouse no longer sweeps the selection along.
    if (!m_dragDetected)
        QTreeView::mouseMoveEvent(event);
}

void TreeControl::mouseReleaseEvent(QMouseEvent* event) {
    // Kept because the reset below clears the flag, and a release that ends a drag must not count
    // as a click.
    const bool wasDrag = m_dragDetected;
    const Qt::MouseButton button = event->button();
    if (button == m_pressButton) {
        m_pressButton = Qt::NoButton;
        m_dragDetected = false;
    }
    // Right releases stay away from the base class just as right presses do. For the other buttons
    // it runs before the click signal, so handlers find its work done.
    if (button != Qt::RightButton)
        QTreeView::mouseReleaseEvent(event);
    if (wasDrag)
        return;
    if (button == Qt::LeftButton)
        emit clickedAt(event->position().toPoint());
    else if (button == Qt::RightButton)
        emit rightClickedAt(event->position().toPoint());
}

void TreeControl::drawBranches(QPainter* painter, const QRect& rect,
                               const QModelIndex& index) const {
    const int indent = indentation();
    // A top-level row has no branch area when LinesAtRoot is off.
    if (rect.width() < indent)
        return;
    painter->save();
    painter->setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DotLine));
    const int middleY = rect.center().y();
    // The item's own branch column is the rightmost one. QRect::right() is the last pixel inside,
    // hence the + 1: with an indent of 20 and a rect from 0 to 39, the column starts at 20 and its
    // middle is 30.
    int columnLeft = rect.right() + 1 - indent;
    const TreeItem item = m_model.itemOf(index);
    if (m_style & TreeStyle::HasLines) {
        const int middleX = columnLeft + indent / 2;
        const bool hasNext = nextSiblingItem(item) != nullptr;
        // The last sibling's line stops at the middle of the row and forms a corner; otherwise it
        // runs on to the next row.
        painter->drawLine(middleX, rect.top(), middleX, hasNext ? rect.bottom() : middleY);
        painter->drawLine(middleX, middleY, columnLeft + indent - 2, middleY);
        // Lines of the ancestors that have siblings below them pass through this row.
        for (TreeItem ancestor = parentItem(item); ancestor && columnLeft - indent >= rect.left();
             ancestor = parentItem(ancestor)) {
            // One column to the left for each ancestor. The loop stops at the rect's edge, since
            // top-level ancestors have no column when the root is not decorated.
            columnLeft -= indent;
            if (nextSiblingItem(ancestor)) {
                const int x = columnLeft + indent / 2;
                painter->drawLine(x, rect.top(), x, rect.bottom());
            }
        }
    }
    // The model also answers true for an item that only carries childrenFlag, so its button shows
    // before any child exists.
    if ((m_style & TreeStyle::HasButtons) && m_model.hasChildren(index)) {
        const int middleX = rect.right() + 1 - indent / 2;
        const QRect box(middleX - 4, middleY - 4, 8, 8);
        painter->setPen(QPen(palette().color(QPalette::Dark), 1));
        // The filled box is drawn after the lines and hides them where they cross it.
        painter->setBrush(palette().color(QPalette::Base));
        painter->drawRect(box);
        painter->drawLine(box.left() + 2, middleY, box.right() - 2, middleY);
        // The upright stroke makes a plus for a collapsed item; an expanded one keeps the minus.
        if (!isExpanded(index))
            painter->drawLine(middleX, box.top() + 2, middleX, box.bottom() - 2);
    }
    painter->restore();
}

} // namespace falbrix
