// The parent slots a chain walk keeps while it turns levels into tree items: slot L is the
// parent of the items at level L, taken from the last item each time the level rises to L.
#pragma once

#include "plugin/navigation/outline_view.h"

#include <array>

namespace falbrix {

class ParentSlots {
public:
    static constexpr int kLevels = 10; // levels 0 to 9

    // Slot 0 and the last item start as top; the previous level is 0.
    explicit ParentSlots(OutlineItem top);

    // Levels beyond 9 count as level 9: deeper records are shown beside the level-9 ones.
    static int slotLevel(int level);

    // A record at this (slot) level comes next: fills its slot when the level rose, makes it the
    // previous level, and answers the parent of an item at this level. A slot that was never
    // filled in this walk (the level rose past it and fell back) gives the most recent item at
    // a lower level, as the record would belong under it.
    OutlineItem enter(int level);
    // The item that was inserted or found for the record at this level is the last item now.
    void setLast(OutlineItem item, int level);

private:
    std::array<OutlineItem, kLevels> m_slots{};
    std::array<bool, kLevels> m_filled{};
    // The most recent item at each level; an item clears the deeper ones, so the entries left
    // are its ancestors.
    std::array<OutlineItem, kLevels> m_recent{};
    std::array<bool, kLevels> m_hasRecent{};
    OutlineItem m_top;
    OutlineItem m_last;
    int m_previous = 0;
};

} // namespace falbrix
