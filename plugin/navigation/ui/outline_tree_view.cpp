/*
 * Passes the outline operations on to the bound OutlineTree, converting items, texts, insert order
 * and expand flags to the control's own types. Each operation on the tree tests m_tree first; the
 * pointer is a QPointer, so it also turns null when the control is destroyed. The wait cursor is
 * independent of the tree and is governed by a depth count alone.
 */
#include "plugin/navigation/ui/outline_tree_view.h"

#include "common/text_qt/qt_codepage.h"

#include <algorithm>

namespace falbrix {

OutlineItem OutlineTreeView::insertItem(OutlineItem parent, InsertOrder order,
                                        std::string_view text, int icon, std::intptr_t data,
                                        bool hasChildren) {
    if (!m_tree)
        return nullptr;
    const InsertPosition position =
        order == InsertOrder::Sorted ? InsertPosition::Sorted : InsertPosition::Last;
    // The image after icon serves as the selected one, so icon 12 shows 13 when selected;
    // setItemIcon must keep the same pairing.
    return m_tree->insertItem(treeItem(parent), position, cp1252ToQString(text), icon, icon + 1,
                              data, hasChildren);
}

void OutlineTreeView::setItemIcon(OutlineItem item, int icon) {
    if (m_tree)
        m_tree->setItemImage(treeItem(item), icon, icon + 1);
}

// Without a tree the result is -1, which cannot be mistaken for image 0.
int OutlineTreeView::itemIcon(OutlineItem item) const {
    return m_tree ? m_tree->itemImage(treeItem(item)) : -1;
}

// The 0 returned without a tree can also be an item's real data, so it does not prove that the
// tree is missing.
std::intptr_t OutlineTreeView::itemData(OutlineItem item) const {
    return m_tree ? m_tree->itemData(treeItem(item)) : 0;
}

OutlineItem OutlineTreeView::rootItem() const {
    return m_tree ? m_tree->rootItem() : nullptr;
}

OutlineItem OutlineTreeView::firstChild(OutlineItem item) const {
    return m_tree ? m_tree->childItem(treeItem(item)) : nullptr;
}

OutlineItem OutlineTreeView::nextSibling(OutlineItem item) const {
    return m_tree ? m_tree->nextSiblingItem(treeItem(item)) : nullptr;
}

OutlineItem OutlineTreeView::parentItem(OutlineItem item) const {
    return m_tree ? m_tree->parentItem(treeItem(item)) : nullptr;
}

void OutlineTreeView::expandItem(OutlineItem item, bool expand) {
    if (m_tree)
        m_tree->expandItem(treeItem(item), expand ? ExpandAction::Expand : ExpandAction::Collapse);
}

void OutlineTreeView::selectItem(OutlineItem item) {
    if (m_tree)
        m_tree->selectItem(treeItem(item));
}

void OutlineTreeView::ensureVisible(OutlineItem item) {
    if (m_tree)
        m_tree->ensureVisible(treeItem(item));
}

void OutlineTreeView::deleteAllItems() {
    if (m_tree)
        m_tree->deleteAllItems();
}

void OutlineTreeView::finishFill() {
    if (!m_tree)
        return;
    // Each call changes just its own bit and leaves the styles set before it in place.
    for (const unsigned bits : {TreeStyle::HasLines, TreeStyle::LinesAtRoot, TreeStyle::HasButtons})
        m_tree->setStyleBits(bits, true);
    m_tree->setStyleBits(TreeStyle::EditLabels, false);
}

void OutlineTreeView::repaintAll() {
    if (m_tree)
        m_tree->viewport()->update();
}

// Calls with on, on, off, off take the depth through 1, 2, 1, 0: the first creates the cursor and
// the last releases it. An off without a matching on stays at 0, so the next on still reaches 1
// and shows the cursor.
void OutlineTreeView::showWaitCursor(bool on) {
    // Nested requests share one wait cursor, shown from the first to the last.
    m_waitDepth = std::max(0, m_waitDepth + (on ? 1 : -1));
    if (m_waitDepth > 0 && !m_waitCursor)
        m_waitCursor = std::make_unique<WaitCursor>();
    else if (m_waitDepth == 0)
        m_waitCursor.reset();
}

} // namespace falbrix
