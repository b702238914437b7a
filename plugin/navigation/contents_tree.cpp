/*
 * Turns the collection chain into outline items and answers the choices made on them. fill keeps
 * the shards and inserts headings and documents that are not loaded yet; openContentsItem, reached
 * from choose and from unfold, loads a document's entries on demand, records the ContentsSelection
 * and, for a choice, calls the open callback. It acts on m_selectedItem, so its callers set that
 * first. Each item carries the address of its ContentsItemData in m_itemData, which lives until
 * clear.
 */
#include "plugin/navigation/contents_tree.h"

#include "plugin/navigation/parent_slots.h"

namespace falbrix {
namespace {

constexpr std::string_view kRegisterTitleMark = "Buchindex";

// The title record of a document, where its document chain begins; none without one.
std::optional<StructureRecord> titleRecord(const StructureFile& structure, uint32_t document) {
    // Index 0 stands for no link here. Callers turn a missing title into an empty text and load no
    // entries.
    const std::optional<StructureRecord> record = structure.structureRecord(document);
    if (!record || record->first == 0) {
        return std::nullopt;
    }
    return structure.structureRecord(record->first);
}

// A document's item shows one of the four document icons.
bool isDocumentIcon(int icon) {
    return icon >= ContentsTree::kDocumentIcon && icon <= ContentsTree::kDocumentIcon + 3;
}

} // namespace

ContentsTree::ContentsTree(OutlineView& view, ContentsSelection& selection, OpenDocumentAt open)
    : m_view(view), m_selection(selection), m_open(std::move(open)) {}

// Level 2, for example, gives kFolderIcon (4) in the collection chain but kTextPageIcon (12) for a
// document number, where only level 0 gives kDocumentIcon.
int ContentsTree::pickIcon(int level, uint32_t index) {
    if (index == 0) {
        return level <= 1 ? kHeadingIcon : kFolderIcon;
    }
    return level == 0 ? kDocumentIcon : kTextPageIcon;
}

uint32_t ContentsTree::collectionLinkCount(const CollectionShards& shards) {
    uint32_t records = 0;
    shards.walkCollectionChain([&](const CollectionChainRecord&) {
        ++records;
        return true;
    });
    // Matches the calls to onStep in insertCollection, which skips the first record: 5 records
    // give 4 steps, and an empty chain gives 0 instead of wrapping around.
    return records > 0 ? records - 1 : 0;
}

// Adds to whatever the tree holds, so a refill needs clear first. The shards are stored before the
// insertion because insertCollection reads m_shards.
void ContentsTree::fill(const CollectionShards& shards, const std::function<void()>& onStep) {
    m_shards = shards;
    insertCollection(onStep);
    m_view.finishFill();
    m_selectedItem = m_view.rootItem();
    m_view.expandItem(m_selectedItem, true);
}

void ContentsTree::clear() {
    // The items go before their data, since they hold addresses inside m_itemData.
    m_view.deleteAllItems();
    m_itemData.clear();
    m_selectedItem = nullptr;
    m_selection = ContentsSelection{};
}

void ContentsTree::insertCollection(const std::function<void()>& onStep) {
    ParentSlots slots(nullptr);
    bool first = true;
    m_shards.walkCollectionChain([&](const CollectionChainRecord& r) {
        // A step for every record that has a successor, keyword entries included.
        if (!first && onStep) {
            onStep();
        }
        first = false;
        // Keyword entries belong to the register; they leave the slots as they are.
        if (r.record.isKeywordEntry()) {
            return true;
        }
        const int level = ParentSlots::slotLevel(r.record.level);
        // For levels 1, 2, 2, 1 the first and last items land at the top level and both level-2
        // items under the first.
        const OutlineItem under = slots.enter(level);
        const StructureFile& structure = m_shards[r.shard].structure;
        OutlineItem item = nullptr;
        if (r.document == 0) {
            // The register looks the heading up across all shards by this number, so the record's
            // index within its shard would not do.
            const auto heading =
                static_cast<int32_t>(m_shards.recordNumber(r.shard, r.record.selfIndex));
            item = insertContentsItem(pickIcon(r.record.level, 0), structure.recordText(r.record),
                                      under, {0, heading, 0, 0}, false);
        } else {
            // A record standing for a document shows the document's title record.
            const std::optional<StructureRecord> title = titleRecord(structure, r.record.target);
            const auto document = static_cast<int32_t>(r.document);
            item =
                insertContentsItem(pickIcon(title ? title->level : 0, r.document),
                                   title ? structure.recordText(*title) : "", under,
                                   {document, document, 0, kNotLoaded}, title && title->next != 0);
        }
        slots.setLast(item, level);
        return true;
    });
}

void ContentsTree::insertDocumentEntries(uint32_t documentNumber, OutlineItem parent) {
    const std::optional<ShardPlace> document = m_shards.document(documentNumber);
    if (!document) {
        return;
    }
    const StructureFile& structure = m_shards[document->shard].structure;
    const std::optional<StructureRecord> title = titleRecord(structure, document->index);
    ParentSlots slots(parent);
    // The walk starts behind the title, which the document's own item already shows.
    structure.walkChain(title ? title->next : 0, [&](uint32_t, const StructureRecord& r) {
        if (r.isKeywordEntry()) {
            return true;
        }
        const int level = ParentSlots::slotLevel(r.level);
        const OutlineItem under = slots.enter(level);
        const OutlineItem item =
            insertContentsItem(pickIcon(r.level, documentNumber), structure.recordText(r), under,
                               {static_cast<int32_t>(documentNumber), r.target, 0, 0}, false);
        // An entry that gets entries below it changes to the blank page. Level 1 is left out
        // because an entry at level 1 right after the title hangs on the document's item, which
        // must keep its document icon.
        if (level > 1) {
            m_view.setItemIcon(under, kBlankPageIcon);
        }
        slots.setLast(item, level);
        return true;
    });
}

OutlineItem ContentsTree::insertContentsItem(int icon, std::string_view text, OutlineItem parent,
                                             const ContentsItemData& data, bool hasMore) {
    if (text.find(kRegisterTitleMark) != std::string_view::npos) {
        text = m_registerTitle;
    }
    // Stored before the item is made, so that its address can go into the view. Later insertions
    // leave that address valid, as push_back on a deque moves no element.
    m_itemData.push_back(data);
    return m_view.insertItem(parent, InsertOrder::Last, text, icon,
                             reinterpret_cast<std::intptr_t>(&m_itemData.back()),
                             isDocumentIcon(icon) && hasMore);
}

ContentsItemData* ContentsTree::dataOf(OutlineItem item) const {
    return item ? reinterpret_cast<ContentsItemData*>(m_view.itemData(item)) : nullptr;
}

const ContentsItemData* ContentsTree::itemData(OutlineItem item) const {
    return dataOf(item);
}

// The icon is what marks a document item, so giving such an item another icon would hide it from
// the unfolding.
bool ContentsTree::isDocumentItem(OutlineItem item) const {
    return isDocumentIcon(m_view.itemIcon(item));
}

void ContentsTree::choose(OutlineItem item) {
    if (!item) {
        return;
    }
    m_view.selectItem(item);
    m_selectedItem = item;
    openContentsItem(true);
}

// Opens nothing and leaves the ContentsSelection alone. After nullptr, unfold finds no data and
// does nothing.
void ContentsTree::pointAt(OutlineItem item) {
    m_view.selectItem(item);
    m_selectedItem = item;
}

// With show false the entries are loaded and the choice recorded without opening the document;
// unfolding uses it that way.
void ContentsTree::openContentsItem(bool show) {
    ContentsItemData* data = dataOf(m_selectedItem);
    if (!data) {
        return;
    }
    if (data->documentIndex <= 0) {
        // A heading or group opens nothing; the register then covers everything below it.
        m_selection = {0, data->value};
        return;
    }
    // Documents open at page 1, loaded or not. Entries have state 0 and so reach the last branch:
    // one with value 12 opens at page 12.
    int32_t page = 1;
    if (data->state == kNotLoaded) {
        m_view.showWaitCursor(true);
        insertDocumentEntries(static_cast<uint32_t>(data->documentIndex), m_selectedItem);
        // Marks the entries as present, so a later choice or unfold does not insert them twice.
        data->state = kLoaded;
        m_view.repaintAll();
        m_view.showWaitCursor(false);
    } else if (data->state != kLoaded) {
        page = data->value; // an entry opens at its own page
    }
    if (show) {
        m_open(data->documentIndex, page);
    }
    // Also written when show is false, so an unfold that meets documents leaves the last one
    // visited recorded here.
    m_selection = {1, data->documentIndex};
}

void ContentsTree::unfold() {
    ContentsItemData* data = dataOf(m_selectedItem);
    if (!data) {
        return;
    }
    // The flag belongs to this item alone; items below keep theirs, even though they are expanded
    // or collapsed along with it.
    const bool expand = data->unfolded == 0;
    data->unfolded = expand ? 1 : 0;
    unfoldSubtree(m_selectedItem, expand);
    m_view.ensureVisible(m_selectedItem);
}

void ContentsTree::unfoldSubtree(OutlineItem item, bool expand) {
    // Loading comes before each expand or collapse, so a collapse loads documents too.
    openDocumentsAt(item);
    m_view.expandItem(item, expand);
    // The children are read only after the loading above, or a document's new entries would be
    // missed. Each child is opened here and again in the recursion, where its loaded state
    // prevents a second insertion.
    for (OutlineItem child = m_view.firstChild(item); child; child = m_view.nextSibling(child)) {
        openDocumentsAt(child);
        unfoldSubtree(child, expand);
    }
}

void ContentsTree::openDocumentsAt(OutlineItem item) {
    // openContentsItem works on m_selectedItem, so the field is lent to each document in turn and
    // put back at the end; unfold still needs it for ensureVisible.
    const OutlineItem remembered = m_selectedItem;
    if (isDocumentItem(item)) {
        m_selectedItem = item;
        openContentsItem(false);
    }
    // Documents are looked for among the children only when the first child is one.
    const OutlineItem first = m_view.firstChild(item);
    if (first && isDocumentItem(first)) {
        for (OutlineItem child = first; child; child = m_view.nextSibling(child)) {
            if (isDocumentItem(child)) {
                m_selectedItem = child;
                openContentsItem(false);
            }
        }
    }
    m_selectedItem = remembered;
}

} // namespace falbrix
