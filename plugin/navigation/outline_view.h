// What the contents and register rules need of a tree on screen: insert items, read and change
// them, and walk them. The pages implement it over their tree control; tests over plain nodes.
#pragma once

#include <cstdint>
#include <string_view>

namespace falbrix {

// An item of the tree as the rules hold it; nullptr stands for none (or the top level).
using OutlineItem = void*;

enum class InsertOrder { Last, Sorted };

class OutlineView {
public:
    virtual ~OutlineView() = default;

    // Inserts below parent (nullptr: the top level) with icon and selected icon icon + 1. The
    // text is Windows-1252 bytes. hasChildren shows an expand button before any child exists.
    virtual OutlineItem insertItem(OutlineItem parent, InsertOrder order, std::string_view text,
                                   int icon, std::intptr_t data, bool hasChildren) = 0;
    // The icon and, one above it, the selected icon.
    virtual void setItemIcon(OutlineItem item, int icon) = 0;
    virtual int itemIcon(OutlineItem item) const = 0;
    virtual std::intptr_t itemData(OutlineItem item) const = 0;

    virtual OutlineItem rootItem() const = 0;
    virtual OutlineItem firstChild(OutlineItem item) const = 0;
    virtual OutlineItem nextSibling(OutlineItem item) const = 0;
    // nullptr for a top-level item.
    virtual OutlineItem parentItem(OutlineItem item) const = 0;

    virtual void expandItem(OutlineItem item, bool expand) = 0;
    // Makes the item the selection; nullptr leaves none.
    virtual void selectItem(OutlineItem item) = 0;
    // Expands its ancestors and scrolls it into view.
    virtual void ensureVisible(OutlineItem item) = 0;
    virtual void deleteAllItems() = 0;
    // After a fill: lines between items and at the root, expand buttons, no label editing.
    virtual void finishFill() = 0;
    virtual void repaintAll() = 0;
    // The wait cursor around work the user waits for.
    virtual void showWaitCursor(bool on) = 0;
};

} // namespace falbrix
