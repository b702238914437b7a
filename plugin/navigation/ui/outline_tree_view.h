// The navigation rules' tree on screen: an OutlineView over a page's OutlineTree. Texts are
// turned from Windows-1252 into Qt strings here, and nowhere else on the way to the tree.
#pragma once

#include "plugin/framework/wait_cursor.h"
#include "plugin/navigation/outline_view.h"
#include "plugin/navigation/ui/outline_tree.h"

#include <QPointer>
#include <memory>

namespace falbrix {

class OutlineTreeView : public OutlineView {
public:
    // The tree of the page's current window; nullptr while it has none (then every change is
    // dropped and every item is none).
    void bind(OutlineTree* tree) { m_tree = tree; }
    OutlineTree* tree() const { return m_tree; }

    static TreeItem treeItem(OutlineItem item) { return static_cast<TreeItem>(item); }

    OutlineItem insertItem(OutlineItem parent, InsertOrder order, std::string_view text, int icon,
                           std::intptr_t data, bool hasChildren) override;
    void setItemIcon(OutlineItem item, int icon) override;
    int itemIcon(OutlineItem item) const override;
    std::intptr_t itemData(OutlineItem item) const override;
    OutlineItem rootItem() const override;
    OutlineItem firstChild(OutlineItem item) const override;
    OutlineItem nextSibling(OutlineItem item) const override;
    OutlineItem parentItem(OutlineItem item) const override;
    void expandItem(OutlineItem item, bool expand) override;
    void selectItem(OutlineItem item) override;
    void ensureVisible(OutlineItem item) override;
    void deleteAllItems() override;
    void finishFill() override;
    void repaintAll() override;
    void showWaitCursor(bool on) override;

private:
    QPointer<OutlineTree> m_tree;
    int m_waitDepth = 0;
    std::unique_ptr<WaitCursor> m_waitCursor;
};

} // namespace falbrix
