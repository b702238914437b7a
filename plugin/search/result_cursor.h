// The row of the result list opened last, and the steps of the hit stepping bar from it.
#pragma once

#include "plugin/search/result_row.h"

#include <functional>
#include <vector>

namespace falbrix {

// A step goes one row on (or back), never past an end of the list, and on again while it
// stands on a document row short of that end. Every row it stands on is opened, document rows
// included (the document opens at its first page on the way), so a step ends on a hit row, a
// word row or an end of the list. The search page keeps one; its clicks, selection moves and
// searches move it, the stepping bar steps it.
class ResultCursor {
public:
    // Called for each row a step stands on, in order, once the cursor stands on it.
    using OpenRow = std::function<void(int row)>;

    // The row opened last.
    int row() const { return m_row; }
    void moveTo(int row) { m_row = row; }

    void stepForward(const std::vector<ResultRow>& rows, const OpenRow& open);
    void stepBack(const std::vector<ResultRow>& rows, const OpenRow& open);

private:
    int m_row = 0;
};

} // namespace falbrix
