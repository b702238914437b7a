// What the contents page and the keyword register page share: a label over an OutlineTree that
// fills the page, the navigation icons, clicks on the tree, and documents of the open collection
// opened at a page.
#pragma once

#include "plugin/framework/property_page.h"
#include "plugin/navigation/ui/outline_tree_view.h"
#include "plugin/viewer/page_context.h"

#include <cstdint>

namespace falbrix {

class NavigationPage : public PropertyPage {
public:
    NavigationPage(PageContext context, int templateId, int treeId, int labelId, int captionText);

    OutlineTree* tree() const { return m_view.tree(); }

protected:
    // The page's window: its label shows the language text, the tree gets the icons and no
    // items; the page becomes the last activated one.
    void prepareTree(int labelText);
    void markActivated();
    // OpenAtHit for a document of the open collection.
    void openDocumentAt(int32_t documentIndex, int32_t page);

    // The tree keeps its place and grows with the page: w - 20 by h - 40 pixels.
    void OnSize(int width, int height) override;
    void BindNotifications() override;
    // A click of the left or right button; the point is in the tree's viewport.
    virtual void OnTreeClick(const QPoint& point) = 0;
    virtual void OnTreeRightClick(const QPoint& point);

    PageContext m_context;
    OutlineTreeView m_view;

private:
    int m_treeId;
    int m_labelId;
};

} // namespace falbrix
