// What the contents page shows and does: the collection chain as a tree of headings, groups and
// documents, a document's entries loaded below it on its first choice, what a choice opens and
// records in the ContentsSelection, and the unfolding of a whole branch.
#pragma once

#include "plugin/dataset/collection_shards.h"
#include "plugin/navigation/contents_selection.h"
#include "plugin/navigation/outline_view.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace falbrix {

// The item data of every contents item.
// Documents and headings by their collection numbers (CollectionShards).
struct ContentsItemData {
    int32_t documentIndex = 0; // 0 for a heading or group
    int32_t value = 0;         // heading: its record; document: its index; entry: its 1-based page
    int32_t unfolded = 0;      // toggled by each unfold command on the item
    int32_t state = 0;         // documents only: kNotLoaded, then kLoaded
};

// Opens a document of the collection in the viewer at a 1-based page.
using OpenDocumentAt = std::function<void(int32_t documentIndex, int32_t page)>;

class ContentsTree {
public:
    static constexpr int32_t kNotLoaded = 1;
    static constexpr int32_t kLoaded = 2;
    // Icons of NavigationIcons; the selected icon is always one above.
    static constexpr int kHeadingIcon = 0;
    static constexpr int kFolderIcon = 4;
    static constexpr int kBlankPageIcon = 8;
    static constexpr int kTextPageIcon = 12;
    static constexpr int kDocumentIcon = 16;

    ContentsTree(OutlineView& view, ContentsSelection& selection, OpenDocumentAt open);

    // The text shown instead of a title that contains "Buchindex" (Windows-1252).
    void setRegisterTitle(std::string text) { m_registerTitle = std::move(text); }

    // The number of steps fill makes: the links of the collection chain.
    static uint32_t collectionLinkCount(const CollectionShards& shards);
    // Inserts the collection chain at the top level, calling onStep for every record that has a
    // successor; then the first root item is the selected item and is expanded. The shards stay
    // in use for loading documents until clear.
    void fill(const CollectionShards& shards, const std::function<void()>& onStep);
    // Empties the tree, frees every item's data and forgets the selected item and the
    // ContentsSelection.
    void clear();

    // A click on an item: it becomes the selection and is opened (a document's entries are
    // loaded on its first choice).
    void choose(OutlineItem item);
    // A right click: the item under it, or none, becomes the selection and the selected item.
    void pointAt(OutlineItem item);
    // The unfold command: loads and expands everything below the selected item, or collapses
    // it, turn about.
    void unfold();

    OutlineItem selectedItem() const { return m_selectedItem; }
    // The item's data, or nullptr for none.
    const ContentsItemData* itemData(OutlineItem item) const;
    // The data of every item inserted since the last clear.
    size_t itemDataCount() const { return m_itemData.size(); }

    // The icon of an item at a level: index 0 for the collection chain, else the document index.
    static int pickIcon(int level, uint32_t index);

private:
    // The collection chain at the top level; a document's entries below its item.
    void insertCollection(const std::function<void()>& onStep);
    void insertDocumentEntries(uint32_t documentNumber, OutlineItem parent);
    OutlineItem insertContentsItem(int icon, std::string_view text, OutlineItem parent,
                                   const ContentsItemData& data, bool hasMore);
    ContentsItemData* dataOf(OutlineItem item) const;
    bool isDocumentItem(OutlineItem item) const;
    void openContentsItem(bool show);
    void unfoldSubtree(OutlineItem item, bool expand);
    void openDocumentsAt(OutlineItem item);

    OutlineView& m_view;
    ContentsSelection& m_selection;
    OpenDocumentAt m_open;
    CollectionShards m_shards;
    std::string m_registerTitle;
    std::deque<ContentsItemData> m_itemData; // a deque keeps every item's data in place
    OutlineItem m_selectedItem = nullptr;
};

} // namespace falbrix
