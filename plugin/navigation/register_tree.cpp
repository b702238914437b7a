/*
 * Builds the keyword register for a ContentsSelection in two stages over the same records.
 * activate inserts only the top headings, merged across documents through m_headingSlots; a click
 * on a heading without children walks the selection again and inserts just the lines below that
 * heading. buildSelection picks the kind of walk and buildRegister does it, calling itself for the
 * documents below a chosen heading. m_builtMarks stops a document from being walked twice in one
 * build, so it has to be cleared before the next.
 */
#include "plugin/navigation/register_tree.h"

#include "common/text/characters.h"
#include "plugin/navigation/parent_slots.h"

#include <algorithm>

namespace falbrix {
namespace {

// The item steps parent steps above item, or none.
OutlineItem ancestorOf(const OutlineView& view, OutlineItem item, int steps) {
    // Running out of parents ends the climb with nullptr, which matches no clicked heading.
    for (; item && steps > 0; --steps) {
        item = view.parentItem(item);
    }
    return item;
}

// Appends text to line as far as the room left for it allows.
void appendCut(std::string& line, std::string_view text, size_t room) {
    // The check also keeps the unsigned subtraction below from wrapping when the line is already
    // full.
    if (line.size() < room) {
        line.append(text.substr(0, room - line.size()));
    }
}

} // namespace

// The key picks the slot in m_headingSlots, so headings with equal keys share one item. Group
// words give 0 or 1, other headings their first byte; the unsigned cast keeps bytes above 127 from
// becoming negative indexes.
int headingKey(const StructureRecord& heading, std::string_view text) {
    if (heading.textMode > 1) {
        for (const std::string_view numbers : {"zahlen", "numbers"}) {
            if (equalsIgnoringAsciiCase(text, numbers)) {
                return 1;
            }
        }
        return 0; // "zeichen", "characters" and any other group word
    }
    return text.empty() ? 0 : static_cast<unsigned char>(text.front());
}

std::string keywordLine(const KeywordLevelNames& names, int level, const StructureRecord& keyword) {
    const std::string page = " [" + std::to_string(keyword.target) + "]";
    // Room for the page is set aside first, so long names are cut and the page number stays whole.
    const size_t room = kKeywordLineLength - page.size();
    // With names "Pump" at level 3 and "Seal" at level 4 and target 12, a level-4 keyword gives "
    // Pump Seal [12]", or " Pump [12]" when textMode is 0.
    const int lastName = keyword.textMode > 0 ? level : level - 1;
    std::string line;
    for (int p = 3; p <= lastName && p < static_cast<int>(names.size()); ++p) {
        appendCut(line, " ", room);
        appendCut(line, names[static_cast<size_t>(p)], room);
    }
    return line + page;
}

RegisterTree::RegisterTree(OutlineView& view, OpenDocumentAt open)
    : m_view(view), m_open(std::move(open)) {}

bool holdsKeywords(const CollectionShards& shards) {
    for (const Shard& shard : shards) {
        for (uint32_t index = 0; index < shard.structure.recordCount(); ++index) {
            const std::optional<StructureRecord> record = shard.structure.structureRecord(index);
            if (record && record->isKeywordEntry()) {
                return true;
            }
        }
    }
    return false;
}

const KeywordNode* RegisterTree::nodeOf(OutlineItem item) const {
    return item ? reinterpret_cast<const KeywordNode*>(m_view.itemData(item)) : nullptr;
}

void RegisterTree::activate(const CollectionShards& shards, const ContentsSelection& selection) {
    // An unchanged selection keeps the tree with the lines already filled in. After reset the
    // stored selection is the empty one, so a real choice builds anew.
    if (selection == m_builtSelection) {
        return;
    }
    m_view.showWaitCursor(true);
    m_shards = shards;
    m_builtMarks.assign(shards.documentNumberEnd(), false);
    // Set before the build, because buildSelection reads it and so do later clicks.
    m_builtSelection = selection;
    clearRegister();
    buildSelection(nullptr);
    m_view.showWaitCursor(false);
}

void RegisterTree::click(OutlineItem item) {
    if (!item) {
        return;
    }
    m_view.selectItem(item);
    m_clickedItem = item;
    const KeywordNode* node = nodeOf(item);
    // The marks left by the previous build would make buildRegister skip its documents and leave
    // the heading empty.
    clearBuiltMarks();
    // A heading that already has lines is not filled again, which would double them.
    if (isHeading(item) && !m_view.firstChild(item)) {
        m_view.showWaitCursor(true);
        buildSelection(item);
        m_view.expandItem(item, true);
        m_view.repaintAll();
        m_view.showWaitCursor(false);
    }
    // A heading opens the document that first brought it, at the heading record's page.
    if (node && node->documentIndex >= 1) {
        m_open(node->documentIndex, static_cast<int32_t>(node->page));
    }
}

void RegisterTree::reset() {
    m_builtSelection = ContentsSelection{};
    clearRegister();
}

void RegisterTree::buildSelection(OutlineItem clickedHeading) {
    // Nothing chosen (record 0) builds nothing.
    if (m_builtSelection.recordIndex > 0) {
        buildRegister(static_cast<uint32_t>(m_builtSelection.recordIndex),
                      m_builtSelection.documentChosen == 1 ? RegisterMode::Document
                                                           : RegisterMode::Subtree,
                      clickedHeading);
    }
    m_view.finishFill();
}

// Without clickedHeading only headings are inserted; with it, the lines below that heading. In
// Subtree mode index is a record number of the collection, in Document mode a document number.
void RegisterTree::buildRegister(uint32_t index, RegisterMode mode, OutlineItem clickedHeading) {
    uint8_t baseLevel = 0;
    int32_t nodeDocument = 0;
    ParentSlots slots(nullptr);
    KeywordLevelNames names{};
    // One record of the walk; document is the collection number of the document a record of
    // the collection chain stands for.
    const auto treat = [&](const StructureFile& structure, const StructureRecord& r,
                           uint32_t document) {
        // Levels count from the chosen heading: below one at level 1, a level-3 record counts as 2
        // and is a register heading.
        const int level = ParentSlots::slotLevel(r.level - baseLevel);
        const OutlineItem parent = slots.enter(level);
        // nodeDocument is 0 only while the collection chain is walked, where a target stands for a
        // document. Inside a document the target is a page and must not start another build.
        if (r.target != 0 && nodeDocument == 0) {
            // Below a heading, a record standing for a document brings that document's register.
            buildRegister(document, RegisterMode::Document, clickedHeading);
            return true;
        }
        if (!r.isKeywordEntry()) {
            return true;
        }
        const std::string_view text = structure.recordText(r);
        if (level == 2) {
            // On the pass for a click the slot is already filled, so the existing item is found
            // again and serves as parent for the lines.
            OutlineItem& heading = m_headingSlots[static_cast<size_t>(headingKey(r, text))];
            if (!heading) {
                heading = m_view.insertItem(nullptr, InsertOrder::Sorted, text, kHeadingIcon,
                                            newNode(nodeDocument, r.target), false);
            }
            slots.setLast(heading, level);
        } else if (level >= 3 && clickedHeading &&
                   ancestorOf(m_view, parent, level - 3) == clickedHeading) {
            // Reached only below the clicked heading: a level-3 line has it as parent, a level-5
            // line two steps above its parent. Skipped lines do not become the last item, so their
            // deeper lines fail the same test.
            names[static_cast<size_t>(level)] = text;
            const OutlineItem line =
                m_view.insertItem(parent, InsertOrder::Sorted, keywordLine(names, level, r),
                                  kLineIcon, newNode(nodeDocument, r.target), false);
            slots.setLast(line, level);
        }
        return true;
    };

    if (mode == RegisterMode::Subtree) {
        const std::optional<StructureRecord> heading = m_shards.structureRecord(index);
        if (!heading) {
            return;
        }
        baseLevel = heading->level;
        m_shards.walkCollectionSubtree(index, [&](const CollectionChainRecord& r) {
            return treat(m_shards[r.shard].structure, r.record, r.document);
        });
        return;
    }
    // A document reached again in the same build is walked once.
    if (index >= m_builtMarks.size() || m_builtMarks[index]) {
        return;
    }
    // Set before the walk and shared by the whole build, so a document standing under several
    // groups adds its lines once.
    m_builtMarks[index] = true;
    const std::optional<ShardPlace> at = m_shards.document(index);
    if (!at) {
        return;
    }
    const StructureFile& structure = m_shards[at->shard].structure;
    const std::optional<StructureRecord> document = structure.structureRecord(at->index);
    // Set before the walk, as treat captures it by reference and stores it in the new nodes.
    nodeDocument = static_cast<int32_t>(index);
    structure.walkSubtree(
        document ? document->first : 0, baseLevel,
        [&](uint32_t, const StructureRecord& r) { return treat(structure, r, 0); });
}

std::intptr_t RegisterTree::newNode(int32_t documentIndex, uint32_t page) {
    m_nodes.push_back({documentIndex, page});
    return reinterpret_cast<std::intptr_t>(&m_nodes.back());
}

void RegisterTree::clearRegister() {
    // The items hold addresses of nodes, so they go first. The heading slots are emptied too, or
    // the next build would reuse deleted items.
    m_view.deleteAllItems();
    m_nodes.clear();
    m_clickedItem = nullptr;
    m_headingSlots.fill(nullptr);
}

void RegisterTree::clearBuiltMarks() {
    std::fill(m_builtMarks.begin(), m_builtMarks.end(), false);
}

bool RegisterTree::isHeading(OutlineItem item) const {
    // Unused slots hold nullptr, so a null item would pass as a heading; click turns null away
    // beforehand.
    return std::find(m_headingSlots.begin(), m_headingSlots.end(), item) != m_headingSlots.end();
}

} // namespace falbrix
