/*
 * Fills the contents tree when the dialog starts and turns mouse clicks in it into calls on
 * m_contents. The base class binds m_view to the tree control and m_contents works through that
 * view, so a click point is first resolved to an item with hitTest. A right click records its item
 * before the menu opens, and the menu's command then arrives in OnCommand.
 */
#include "plugin/navigation/ui/contents_page.h"

#include "plugin/framework/message_box.h"
#include "plugin/framework/popup_menu.h"
#include "plugin/settings/ui/language_text.h"
#include "plugin/settings/ui/progress_dialog.h"

namespace falbrix {

// m_view belongs to the base class, so it is already constructed when m_contents receives it.
CNavCtrl::CNavCtrl(PageContext context, ContentsSelection& selection)
    : NavigationPage(context, kTemplate, kTree, kLabel, 26),
      m_contents(m_view, selection,
                 [this](int32_t document, int32_t page) { openDocumentAt(document, page); }) {}

bool CNavCtrl::OnInitDialog() {
    m_context.documents.CloseAllDocuments();
    prepareTree(63);
    // A new window is filled afresh: what the previous fill held, and a selection that named its
    // records, are gone with it.
    m_contents.clear();
    m_contents.setRegisterTitle(m_context.language.text(29));
    fillTree();
    return true;
}

void CNavCtrl::fillTree() {
    const CollectionShards& shards = m_context.collection.data.shards();
    ProgressDialog progress(languageText(m_context.language, 47));
    progress.centerWindow();
    progress.showWindow();
    // The empty test must come first, because shards[0] may only be read when there is a shard.
    if (shards.empty() || !shards[0].structure.isMapped()) {
        // The user answers the box, so no wait cursor is shown over it.
        messageBox(widget(), languageText(m_context.language, 28),
                   languageText(m_context.language, 27));
    } else {
        const WaitCursor wait;
        // The total is set before the fill, whose callback advances the dialog one step per call.
        progress.setTotal(static_cast<int>(ContentsTree::collectionLinkCount(shards)));
        m_contents.fill(shards, [&progress] { progress.step(); });
    }
    progress.destroyWindow();
}

bool CNavCtrl::OnSetActive() {
    markActivated();
    return NavigationPage::OnSetActive();
}

void CNavCtrl::clearContents() {
    m_contents.clear();
}

// Without a tree the answer is nullptr, whatever item m_contents still remembers.
TreeItem CNavCtrl::selectedItem() const {
    return tree() ? OutlineTreeView::treeItem(m_contents.selectedItem()) : nullptr;
}

void CNavCtrl::OnTreeClick(const QPoint& point) {
    if (OutlineTree* outline = tree())
        m_contents.choose(outline->hitTest(point));
}

void CNavCtrl::OnTreeRightClick(const QPoint& point) {
    OutlineTree* outline = tree();
    std::unique_ptr<PopupMenu> menu = PopupMenu::load(kContextMenu);
    if (!outline || !menu)
        return;
    const QPoint screenPoint = outline->viewport()->mapToGlobal(point);
    const TreeItem item = outline->hitTest(point);
    menu->modifyItem(0, kUnfoldCommand, languageText(m_context.language, 33), item != nullptr);
    // unfold() takes no item, so the one under the cursor has to be recorded before the menu can
    // send its command.
    m_contents.pointAt(item);
    menu->track(screenPoint, this);
}

void CNavCtrl::OnCommand(int command) {
    if (command == kUnfoldCommand)
        m_contents.unfold();
    else
        NavigationPage::OnCommand(command);
}

} // namespace falbrix
