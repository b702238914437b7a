// What the keyword register page shows and does: the register headings of what the contents
// page chose last (one document, or every document below a heading), merged by their key, and
// below a clicked heading its keyword lines; a click opens the line's document at its page.
#pragma once

#include "plugin/navigation/contents_tree.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace falbrix {

// The item data of register items.
struct KeywordNode {
    int32_t documentIndex = 0; // the document's collection number; 0 outside any document
    uint32_t page = 0;         // the record's target: a keyword's 1-based page
};

enum class RegisterMode { Document, Subtree };

// The texts of the lines last inserted at each relative level of a walk.
using KeywordLevelNames = std::array<std::string_view, 10>;

// The heading a register heading is filed under: a group word (textMode above 1) gives 0 for
// "zeichen" and "characters", 1 for "zahlen" and "numbers" (ASCII case ignored), 0 for any other
// word; otherwise the first byte of its text, so case and accents make headings of their own.
int headingKey(const StructureRecord& heading, std::string_view text);

// The line of a keyword at relative level 3 or deeper: " " and the name of each level from 3 on
// (up to the keyword's own when its textMode is above 0), then " [page]". A line is at most
// kKeywordLineLength bytes; a longer one loses the end of its names, never its page.
constexpr size_t kKeywordLineLength = 1023;
std::string keywordLine(const KeywordLevelNames& names, int level, const StructureRecord& keyword);

// Whether any record of the collection is a keyword entry: a collection without one has no
// register to show, whatever is chosen.
bool holdsKeywords(const CollectionShards& shards);

class RegisterTree {
public:
    static constexpr int kHeadingIcon = 8;
    static constexpr int kLineIcon = 12;
    static constexpr int kHeadingKeys = 256;

    RegisterTree(OutlineView& view, OpenDocumentAt open);

    // The page is activated: when the selection differs from the one the register was built
    // for, the register is emptied and the headings of the selection are built (none for an
    // empty selection).
    void activate(const CollectionShards& shards, const ContentsSelection& selection);
    // A click on an item: a heading without lines gets its lines; the item's document opens.
    void click(OutlineItem item);
    // Empties the register and forgets what it was built for.
    void reset();

    const ContentsSelection& builtSelection() const { return m_builtSelection; }
    OutlineItem clickedItem() const { return m_clickedItem; }
    // The item data of every item inserted since the last reset or build.
    size_t nodeCount() const { return m_nodes.size(); }
    const KeywordNode* nodeOf(OutlineItem item) const;

private:
    void buildRegister(uint32_t index, RegisterMode mode, OutlineItem clickedHeading);
    void buildSelection(OutlineItem clickedHeading);
    void clearRegister();
    void clearBuiltMarks();
    bool isHeading(OutlineItem item) const;
    std::intptr_t newNode(int32_t documentIndex, uint32_t page);

    OutlineView& m_view;
    OpenDocumentAt m_open;
    CollectionShards m_shards;
    std::deque<KeywordNode> m_nodes; // a deque keeps every item's node in place
    ContentsSelection m_builtSelection;
    OutlineItem m_clickedItem = nullptr;
    std::array<OutlineItem, kHeadingKeys> m_headingSlots{};
    // One mark per document, set when its register was walked in the current build. The marks
    // live here: the data set's files stay as they were read.
    std::vector<bool> m_builtMarks;
};

} // namespace falbrix
