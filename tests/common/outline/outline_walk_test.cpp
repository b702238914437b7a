/*
 * Checks walkOutline for the order and levels of its visits, the two limits at which it cuts an
 * outline short, and how rarely it fetches lists of children. An outline is a table of child lists
 * indexed by entry number: a test fills it with add, runs walk, then reads the visits, the
 * OutlineCut and childLookups. The list for entry 0 has to be put in by hand before the first add,
 * since add writes into its parent's list.
 */
#include "common/outline/outline_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace falbrix {
namespace {

// An outline as a reader sees it: each entry a number, its children numbers too, and every
// look at the children counted.
struct CountedOutline {
    std::vector<std::vector<int>> children; // by entry; entry 0 stands for the outline itself
    // Never reset, so a second walk of the same outline would add to the count of the first.
    int childLookups = 0;

    int add(int parent) {
        // The new list goes in before the parent's is indexed, because growing the vector may move
        // every list and leave an earlier reference dangling.
        children.emplace_back();
        const int entry = static_cast<int>(children.size()) - 1;
        children[static_cast<size_t>(parent)].push_back(entry);
        return entry;
    }

    // (entry, level) in the order visited.
    std::vector<std::pair<int, int>> walk(OutlineCut& cut) {
        std::vector<std::pair<int, int>> visits;
        cut = walkOutline(
            children[0], [&](int entry) { return !children[static_cast<size_t>(entry)].empty(); },
            [&](int entry) {
                // Only fetching a list counts; asking whether an entry has children does not, nor
                // does the top list, which is handed over directly.
                ++childLookups;
                return children[static_cast<size_t>(entry)];
            },
            [&](int entry, int level) { visits.emplace_back(entry, level); });
        return visits;
    }
};

// Each entry is the only child of the one before, so entry n lies at level n: chain(3) gives the
// lists {1}, {2}, {3} and {}.
CountedOutline chain(int depth) {
    CountedOutline outline;
    outline.children.emplace_back();
    for (int parent = 0, i = 0; i < depth; ++i) {
        parent = outline.add(parent);
    }
    return outline;
}

TEST(OutlineWalk, VisitsEachEntryBeforeTheEntriesBelowItWithItsLevel) {
    CountedOutline outline;
    outline.children.emplace_back();
    const int a = outline.add(0);
    const int a1 = outline.add(a);
    const int a11 = outline.add(a1);
    const int a2 = outline.add(a);
    const int b = outline.add(0);
    OutlineCut cut;
    EXPECT_EQ(outline.walk(cut),
              (std::vector<std::pair<int, int>>{{a, 1}, {a1, 2}, {a11, 3}, {a2, 2}, {b, 1}}));
    EXPECT_FALSE(cut.any());
    EXPECT_EQ(outline.childLookups, 2); // a and a1: the others have none
}

TEST(OutlineWalk, AnOutlineThousandsOfLevelsDeepIsCutAtTheDeepestLevelKept) {
    for (const int depth : {kDeepestOutlineLevel, kDeepestOutlineLevel + 1, 100000}) {
        CountedOutline outline = chain(depth);
        OutlineCut cut;
        const std::vector<std::pair<int, int>> visits = outline.walk(cut);
        const int kept = std::min(depth, kDeepestOutlineLevel);
        ASSERT_EQ(visits.size(), static_cast<size_t>(kept)) << depth;
        EXPECT_EQ(visits.back().second, kept);
        EXPECT_EQ(cut.tooDeep, depth > kDeepestOutlineLevel) << depth;
        EXPECT_FALSE(cut.tooMany);
        // Nothing below the deepest level kept is even looked at.
        EXPECT_EQ(outline.childLookups, kept - 1) << depth;
    }
}

TEST(OutlineWalk, TakesNoMoreThanTheMostEntriesKeptAndLooksAtEachListOnce) {
    // Lists of ten entries, each of the first entries holding the next list: wide and deep.
    CountedOutline outline;
    outline.children.emplace_back();
    int parent = 0;
    for (int list = 0; list < 12000; ++list) {
        int first = 0;
        for (int i = 0; i < 10; ++i) {
            const int entry = outline.add(parent);
            // Keeps the first of the ten entries, under which the next list is hung; the other
            // nine stay without children.
            first = i == 0 ? entry : first;
        }
        parent = first;
    }
    OutlineCut cut;
    const std::vector<std::pair<int, int>> visits = outline.walk(cut);
    EXPECT_TRUE(cut.tooDeep);
    // Ten entries on each level down to the limit. This count holds only while it does not exceed
    // kMostOutlineEntries and the limit is below the 12000 levels built.
    EXPECT_EQ(visits.size(), static_cast<size_t>(kDeepestOutlineLevel) * 10);
    EXPECT_EQ(outline.childLookups, kDeepestOutlineLevel - 1);

    CountedOutline wide;
    wide.children.emplace_back();
    for (size_t i = 0; i < kMostOutlineEntries + 5; ++i) {
        wide.add(0);
    }
    // The same cut is used again with tooDeep still set from the walk before; walk assigns it
    // anew, so the checks below see this walk alone.
    const std::vector<std::pair<int, int>> kept = wide.walk(cut);
    EXPECT_EQ(kept.size(), kMostOutlineEntries);
    EXPECT_TRUE(cut.tooMany);
    EXPECT_FALSE(cut.tooDeep);
}

TEST(OutlineWalk, AnOutlineOfExactlyTheMostEntriesIsWhole) {
    CountedOutline wide;
    wide.children.emplace_back();
    for (size_t i = 0; i < kMostOutlineEntries; ++i) {
        wide.add(0);
    }
    OutlineCut cut;
    // Reaching the limit is not a cut: tooMany may be set only when an entry is really left out.
    EXPECT_EQ(wide.walk(cut).size(), kMostOutlineEntries);
    EXPECT_FALSE(cut.any());
}

TEST(OutlineWalk, AnEmptyOutlineVisitsNothing) {
    CountedOutline outline;
    outline.children.emplace_back();
    OutlineCut cut;
    EXPECT_TRUE(outline.walk(cut).empty());
    EXPECT_FALSE(cut.any());
}

} // namespace
} // namespace falbrix
