// The items of a tree control: plain nodes, and the Qt model that shows them.
#pragma once

#include "plugin/framework/item_data.h"

#include <QAbstractItemModel>
#include <QString>
#include <memory>
#include <vector>

namespace falbrix {

class ImageList;
struct TreeNode;

// A node's children in row order, held with a gap where the last one went in: items placed in
// sorted position near the one before (arriving in reverse order, or one document's lines
// merged between another's) cost no more than appending, and a child's row reads in constant
// time, without renumbering the later siblings.
class TreeChildren {
public:
    size_t size() const { return m_slots.size() - gapLength(); }
    bool empty() const { return size() == 0; }
    TreeNode* at(size_t row) const;
    TreeNode* front() const { return at(0); }
    TreeNode* back() const { return at(size() - 1); }
    size_t rowOf(const TreeNode& child) const;
    void insert(size_t row, std::unique_ptr<TreeNode> child);
    void clear();

private:
    size_t gapLength() const { return m_gapEnd - m_gapStart; }
    void place(size_t slot, std::unique_ptr<TreeNode> child);
    void moveGapTo(size_t row);
    void widenGap();

    // The children before the gap, the gap [m_gapStart, m_gapEnd) of empty slots, the rest.
    std::vector<std::unique_ptr<TreeNode>> m_slots;
    size_t m_gapStart = 0;
    size_t m_gapEnd = 0;
};

struct TreeNode {
    QString text;
    int image = -1;
    int selectedImage = -1;
    ItemData data = 0;
    bool childrenFlag = false; // shows an expand button before any child is inserted
    bool dropHighlighted = false;
    TreeNode* parent = nullptr;
    size_t slot = 0; // where the parent's TreeChildren holds it
    TreeChildren children;

    int row() const { return parent ? static_cast<int>(parent->children.rowOf(*this)) : 0; }
};

// An item handle as the pages hold it; nullptr stands for none.
using TreeItem = TreeNode*;

enum class InsertPosition { Last, Sorted };

class TreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role { SelectedDecorationRole = Qt::UserRole + 1, DropHighlightRole };

    explicit TreeModel(QObject* parent = nullptr);

    QModelIndex index(int row, int column,
                      const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    void setImages(const ImageList* images);
    const ImageList* images() const { return m_images; }
    void setEditable(bool editable) { m_editable = editable; }

    // parent nullptr inserts at the top level. Sorted places the item after the siblings whose
    // text is smaller or equal, comparing without regard to letter case.
    TreeItem insert(TreeItem parent, InsertPosition position, const QString& text, int image,
                    int selectedImage, ItemData data, bool childrenFlag);
    void removeAll();
    void setImages(TreeItem item, int image, int selectedImage);
    void setDropHighlight(TreeItem item, bool on);

    TreeItem firstRoot() const;
    QModelIndex indexOf(TreeItem item) const;
    TreeItem itemOf(const QModelIndex& index) const;

private:
    TreeNode* nodeOf(const QModelIndex& index) const;
    void changed(TreeItem item, const QList<int>& roles);

    TreeNode m_root;
    const ImageList* m_images = nullptr;
    bool m_editable = false;
};

} // namespace falbrix
