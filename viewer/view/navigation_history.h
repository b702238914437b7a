// Where the reader was before each jump (a link, an outline entry, a page typed), to go back
// and forward again as a browser does.
#pragma once

#include <optional>
#include <vector>

namespace falbrix::view {

// A page (from 0) and the height on it, in points from its top, at the viewport's top.
struct ViewPosition {
    int page = 0;
    double top = 0;
};

class NavigationHistory {
public:
    // A jump away from `from`: it can be gone back to; what lay forward is forgotten.
    void leave(ViewPosition from);
    // Where to go back to, or forward to again; `here` is remembered for the other way.
    std::optional<ViewPosition> back(ViewPosition here);
    std::optional<ViewPosition> forward(ViewPosition here);
    bool canGoBack() const { return !m_back.empty(); }
    bool canGoForward() const { return !m_forward.empty(); }

private:
    std::vector<ViewPosition> m_back;
    std::vector<ViewPosition> m_forward;
};

} // namespace falbrix::view
