/*
 * Finds each record's parent from the sequence of levels alone: callers use enter, then setLast
 * for a record they place, and the next rise in level takes that last item as parent.
 */
#include "plugin/navigation/parent_slots.h"

#include <algorithm>

namespace falbrix {

ParentSlots::ParentSlots(OutlineItem top) : m_top(top), m_last(top) {
    m_slots[0] = top;
    m_filled[0] = true;
}

int ParentSlots::slotLevel(int level) {
    return std::clamp(level, 0, kLevels - 1);
}

OutlineItem ParentSlots::enter(int level) {
    if (level > m_previous) {
        m_slots[level] = m_last;
        m_filled[level] = true;
    }
    m_previous = level;
    if (m_filled[level]) {
        return m_slots[level];
    }
    // With levels 1, 3, 2, slot 2 is unfilled and the level-1 item becomes the parent.
    for (int lower = level - 1; lower >= 0; --lower) {
        if (m_hasRecent[lower]) {
            return m_recent[lower];
        }
    }
    return m_top;
}

void ParentSlots::setLast(OutlineItem item, int level) {
    m_last = item;
    m_recent[level] = item;
    m_hasRecent[level] = true;
    std::fill(m_hasRecent.begin() + level + 1, m_hasRecent.end(), false);
}

} // namespace falbrix
