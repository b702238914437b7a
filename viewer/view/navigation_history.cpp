/*
 * Keeps two stacks of positions, one for each direction; leaving a place adds to the first and
 * empties the second.
 */
#include "viewer/view/navigation_history.h"

namespace falbrix::view {

namespace {

// Far more than anyone goes back, and little memory.
constexpr size_t kPositionsKept = 200;

// Keeps `here` for the opposite step: going back from 3 with {1, 2} behind gives 2, leaving {1}
// behind and 3 ahead. With nothing to go to, both stacks stay as they are.
std::optional<ViewPosition> step(std::vector<ViewPosition>& from, std::vector<ViewPosition>& to,
                                 ViewPosition here) {
    if (from.empty()) {
        return std::nullopt;
    }
    const ViewPosition target = from.back();
    from.pop_back();
    to.push_back(here);
    return target;
}

} // namespace

void NavigationHistory::leave(ViewPosition from) {
    if (m_back.size() == kPositionsKept) {
        m_back.erase(m_back.begin());
    }
    m_back.push_back(from);
    m_forward.clear();
}

std::optional<ViewPosition> NavigationHistory::back(ViewPosition here) {
    return step(m_back, m_forward, here);
}

std::optional<ViewPosition> NavigationHistory::forward(ViewPosition here) {
    return step(m_forward, m_back, here);
}

} // namespace falbrix::view
