// A PDF outline walked without recursion and within stated limits: an outline of any depth or
// size, damaged or made to harm, costs the reader time and memory in proportion to what it
// keeps, never its stack. The indexer and the viewer both read outlines this way.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace falbrix {

// No reader keeps more of one document's outline than this: the navigator's trees show nine
// levels, no data set holds 100 000 entries of one document, and no reader of a real manual
// comes near either.
inline constexpr int kDeepestOutlineLevel = 64;
inline constexpr size_t kMostOutlineEntries = 100000;

// What a walk left out.
struct OutlineCut {
    bool tooDeep = false; // entries below kDeepestOutlineLevel
    bool tooMany = false; // entries after the first kMostOutlineEntries
    bool any() const { return tooDeep || tooMany; }
};

// Visits the entries of an outline in reading order, each before the entries below it, as
// visit(item, level) with level 1 for the top entries. Children is a sequence of items (a
// vector, a QVector); childrenOf(item) gives an item's own, and is asked only of an item that
// hasChildren(item) and that lies above the deepest level kept. Each item is visited once
// and each list of children taken once: the walk takes time in proportion to what it visits.
template <typename Children, typename HasChildren, typename ChildrenOf, typename Visit>
OutlineCut walkOutline(Children top, HasChildren hasChildren, ChildrenOf childrenOf, Visit visit) {
    OutlineCut cut;
    // The lists being walked, one a level, each with the position of its next item.
    std::vector<std::pair<Children, size_t>> open;
    open.emplace_back(std::move(top), 0);
    size_t visited = 0;
    while (!open.empty()) {
        auto& [items, next] = open.back();
        if (next == static_cast<size_t>(items.size())) {
            open.pop_back();
            continue;
        }
        if (visited == kMostOutlineEntries) {
            cut.tooMany = true;
            break;
        }
        const auto& item = items[next++];
        const int level = static_cast<int>(open.size());
        visit(item, level);
        ++visited;
        if (!hasChildren(item)) {
            continue;
        }
        if (level == kDeepestOutlineLevel) {
            cut.tooDeep = true;
            continue;
        }
        Children children = childrenOf(item);
        open.emplace_back(std::move(children), 0); // `items` and `item` are not used after this
    }
    return cut;
}

} // namespace falbrix
