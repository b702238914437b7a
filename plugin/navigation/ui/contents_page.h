// The navigator's contents page (dialog 141): the collection's table of contents as a tree;
// choosing an entry opens its document at the entry's page.
#pragma once

#include "property_page.h"
#include "tree_model.h"

namespace falbrix {

class Plugin;

class CNavCtrl : public PropertyPage {
public:
    static constexpr int kTemplate = 141;
    static constexpr int kTree = 1015;

    explicit CNavCtrl(Plugin& plugin);

    // The navigator closes: the tree is emptied and the selection forgotten.
    void clearContents();
    // The item last chosen by a click or a right click; nullptr for none.
    TreeItem selectedItem() const { return m_selectedItem; }

private:
    Plugin& m_plugin;
    TreeItem m_selectedItem = nullptr;
};

} // namespace falbrix
