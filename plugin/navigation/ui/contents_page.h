// The navigator's contents page (dialog 141): the collection's table of contents as a tree;
// choosing an entry opens its document at the entry's page.
#pragma once

#include "plugin/navigation/contents_tree.h"
#include "plugin/navigation/ui/navigation_page.h"

namespace falbrix {

class CNavCtrl : public NavigationPage {
public:
    static constexpr int kTemplate = 141;
    static constexpr int kTree = 1015;
    static constexpr int kLabel = 1073;
    static constexpr int kContextMenu = 126;
    static constexpr int kUnfoldCommand = 40004;

    // The selection is what the register page builds from.
    CNavCtrl(PageContext context, ContentsSelection& selection);

    // The navigator closes: the tree is emptied and the selection forgotten.
    void clearContents();
    // The item last chosen by a click or a right click; nullptr for none.
    TreeItem selectedItem() const;

    const ContentsTree& contents() const { return m_contents; }

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    void OnCommand(int command) override;
    void OnTreeClick(const QPoint& point) override;
    void OnTreeRightClick(const QPoint& point) override;

private:
    void fillTree();

    ContentsTree m_contents;
};

} // namespace falbrix
