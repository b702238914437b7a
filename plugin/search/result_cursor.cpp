/*
 * Steps the cursor through rows that the caller passes in anew each time, so a stored position
 * need not fit the current list.
 */
#include "plugin/search/result_cursor.h"

#include <algorithm>

namespace falbrix {
namespace {

bool isDocumentRow(const std::vector<ResultRow>& rows, int row) {
    return row >= 0 && row < static_cast<int>(rows.size()) &&
           rows[static_cast<size_t>(row)].kind == RowKind::Document;
}

} // namespace

// Each move starts from row(), which opening a row may have moved.
void ResultCursor::stepForward(const std::vector<ResultRow>& rows, const OpenRow& open) {
    // Without this return lastRow would be -1 and open would be called with it.
    if (rows.empty()) {
        return;
    }
    const int lastRow = static_cast<int>(rows.size()) - 1;
    int row = 0;
    do {
        row = std::min(m_row + 1, lastRow);
        m_row = row;
        // From row 2 of Document, Hit, Hit, Document, Hit this opens row 3, then row 4, and stops.
        open(row);
    } while (isDocumentRow(rows, row) && row != lastRow);
}

void ResultCursor::stepBack(const std::vector<ResultRow>& rows, const OpenRow& open) {
    int row = 0;
    do {
        row = std::max(m_row - 1, 0);
        m_row = row;
        // A cursor beyond a shortened list still moves back one row, but opens nothing and the
        // loop ends.
        if (row < static_cast<int>(rows.size())) {
            open(row);
        }
    } while (isDocumentRow(rows, row) && row > 0);
}

} // namespace falbrix
