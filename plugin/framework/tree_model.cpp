#include "plugin/framework/tree_model.h"

#include "plugin/framework/image_list.h"

#include <algorithm>

namespace falbrix {

TreeNode* TreeChildren::at(size_t row) const {
    // With the gap at [2, 4), row 1 is slot 1 and row 2 is slot 4.
    return m_slots[row < m_gapStart ? row : row + gapLength()].get();
}

size_t TreeChildren::rowOf(const TreeNode& child) const {
    // The reverse of at: with the gap at [2, 4), slot 4 is row 2. Children behind the gap change
    // their row when the gap shrinks, without their slot being touched.
    return child.slot < m_gapStart ? child.slot : child.slot - gapLength();
}

// The row may be 0 to size(), where size() appends. A free slot must exist before the gap moves,
// because the child takes the gap's first slot.
void TreeChildren::insert(size_t row, std::unique_ptr<TreeNode> child) {
    if (gapLength() == 0)
        widenGap();
    moveGapTo(row);
    place(m_gapStart++, std::move(child));
}

void TreeChildren::clear() {
    // Destroys the children and, through their own lists, everything below them; handles to those
    // nodes are dead afterwards.
    m_slots.clear();
    m_gapStart = m_gapEnd = 0;
}

void TreeChildren::place(size_t slot, std::unique_ptr<TreeNode> child) {
    // rowOf computes from this number, so a child may change its slot only together with it.
    child->slot = slot;
    m_slots[slot] = std::move(child);
}

// Moving the gap moves the children between its old and new place, and only those.
void TreeChildren::moveGapTo(size_t row) {
    // Moving the gap from [2, 4) to row 0 puts slot 1 into slot 3 and slot 0 into slot 2, leaving
    // the gap at [0, 2).
    while (m_gapStart > row) {
        --m_gapStart;
        --m_gapEnd;
        place(m_gapEnd, std::move(m_slots[m_gapStart]));
    }
    while (m_gapStart < row) {
        place(m_gapStart, std::move(m_slots[m_gapEnd]));
        ++m_gapStart;
        ++m_gapEnd;
    }
}

// The gap grows with the children, so that inserting stays constant time on average.
void TreeChildren::widenGap() {
    // Called with an empty gap, so this at least doubles the array: 3 children get 4 free slots,
    // 10 get 10.
    const size_t added = std::max<size_t>(4, size());
    const size_t tail = m_slots.size() - m_gapEnd;
    m_slots.resize(m_slots.size() + added);
    // Shifts the children behind the gap to the new end, last one first. With 4 children and the
    // gap at 1, slots 1 to 3 go to 5 to 7 and the gap becomes [1, 5).
    for (size_t moved = 0; moved < tail; ++moved) {
        const size_t to = m_slots.size() - 1 - moved;
        place(to, std::move(m_slots[to - added]));
    }
    m_gapEnd += added;
}

TreeModel::TreeModel(QObject* parent) : QAbstractItemModel(parent) {}

TreeNode* TreeModel::nodeOf(const QModelIndex& index) const {
    // The const_cast lets const lookups return the same mutable nodes that the item handles point
    // to.
    return index.isValid() ? static_cast<TreeNode*>(index.internalPointer())
                           : const_cast<TreeNode*>(&m_root);
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex& parent) const {
    const TreeNode* node = nodeOf(parent);
    if (column != 0 || row < 0 || row >= static_cast<int>(node->children.size()))
        return QModelIndex();
    return createIndex(row, 0, node->children.at(static_cast<size_t>(row)));
}

QModelIndex TreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid())
        return QModelIndex();
    const TreeNode* parentNode = nodeOf(child)->parent;
    // Top-level items report no parent, as Qt knows the root only as the invalid index.
    if (parentNode == &m_root)
        return QModelIndex();
    return createIndex(parentNode->row(), 0, const_cast<TreeNode*>(parentNode));
}

int TreeModel::rowCount(const QModelIndex& parent) const {
    // By Qt's convention only column 0 has children.
    if (parent.column() > 0)
        return 0;
    return static_cast<int>(nodeOf(parent)->children.size());
}

int TreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

bool TreeModel::hasChildren(const QModelIndex& parent) const {
    if (parent.column() > 0)
        return false;
    const TreeNode* node = nodeOf(parent);
    // childrenFlag promises children that are not inserted yet; rowCount still says 0 for such a
    // node.
    return !node->children.empty() || (parent.isValid() && node->childrenFlag);
}

QVariant TreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return QVariant();
    const TreeNode* node = nodeOf(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return node->text;
    case Qt::DecorationRole:
    case SelectedDecorationRole: {
        if (!m_images)
            return QVariant();
        const QPixmap image =
            m_images->pixmap(role == Qt::DecorationRole ? node->image : node->selectedImage);
        return image.isNull() ? QVariant() : QVariant(image);
    }
    case DropHighlightRole:
        return node->dropHighlighted;
    default:
        return QVariant();
    }
}

Qt::ItemFlags TreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_editable)
        result |= Qt::ItemIsEditable;
    return result;
}

bool TreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !m_editable)
        return false;
    nodeOf(index)->text = value.toString();
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

void TreeModel::setImages(const ImageList* images) {
    // The reset makes views drop their selection and expanded rows, while the nodes and their
    // handles stay.
    beginResetModel();
    m_images = images;
    endResetModel();
}

TreeItem TreeModel::insert(TreeItem parent, InsertPosition position, const QString& text, int image,
                           int selectedImage, ItemData data, bool childrenFlag) {
    TreeNode* parentNode = parent ? parent : &m_root;
    TreeChildren& siblings = parentNode->children;
    size_t place = siblings.size();
    // Sorted items mostly come in order (a register is written alphabetically): one comparison
    // with the last sibling places them. Otherwise after the last sibling that is not greater.
    const auto before = [&](size_t row) {
        return QString::compare(text, siblings.at(row)->text, Qt::CaseInsensitive) < 0;
    };
    // place - 1 is the last sibling here. The search needs siblings that are already in order.
    if (position == InsertPosition::Sorted && !siblings.empty() && before(place - 1)) {
        size_t low = 0;
        // Finds the first sibling that is greater. For "c" among A, C, E: middle 1 is equal, so
        // low becomes 2; middle 2 is greater, so place becomes 2, right after C.
        while (low < place) {
            const size_t middle = low + (place - low) / 2;
            if (before(middle))
                place = middle;
            else
                low = middle + 1;
        }
    }
    const int row = static_cast<int>(place);
    auto node = std::make_unique<TreeNode>();
    node->text = text;
    node->image = image;
    node->selectedImage = selectedImage;
    node->data = data;
    node->childrenFlag = childrenFlag;
    node->parent = parentNode;
    // Taken now, because the move below leaves node empty; the parent's list owns the new node
    // from then on.
    TreeNode* inserted = node.get();
    // Qt requires the announcement before the rows change and endInsertRows after it.
    beginInsertRows(parent ? indexOf(parent) : QModelIndex(), row, row);
    siblings.insert(place, std::move(node));
    endInsertRows();
    return inserted;
}

void TreeModel::removeAll() {
    beginResetModel();
    m_root.children.clear();
    endResetModel();
}

void TreeModel::setImages(TreeItem item, int image, int selectedImage) {
    if (!item)
        return;
    item->image = image;
    item->selectedImage = selectedImage;
    changed(item, {Qt::DecorationRole, SelectedDecorationRole});
}

void TreeModel::setDropHighlight(TreeItem item, bool on) {
    // An unchanged state sends no dataChanged and so causes no repaint.
    if (!item || item->dropHighlighted == on)
        return;
    item->dropHighlighted = on;
    changed(item, {DropHighlightRole});
}

TreeItem TreeModel::firstRoot() const {
    return m_root.children.empty() ? nullptr : m_root.children.front();
}

QModelIndex TreeModel::indexOf(TreeItem item) const {
    return item ? createIndex(item->row(), 0, item) : QModelIndex();
}

TreeItem TreeModel::itemOf(const QModelIndex& index) const {
    return index.isValid() ? nodeOf(index) : nullptr;
}

void TreeModel::changed(TreeItem item, const QList<int>& roles) {
    const QModelIndex index = indexOf(item);
    emit dataChanged(index, index, roles);
}

} // namespace falbrix
