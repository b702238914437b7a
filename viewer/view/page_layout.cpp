/*
 * Turns page sizes in points into pixel rectangles stacked in rows, and finds from them the pages
 * a band of rows touches. The sizes, the turn and the facing mode may change at any time, but only
 * the widest width follows at once. Rectangles, row bottoms and content size keep their old values
 * until update() runs. The fit scales work from the sizes alone and need no update().
 */
#include "viewer/view/page_layout.h"

#include "viewer/view/page_geometry.h"

#include <algorithm>
#include <cmath>

namespace falbrix::view {

namespace {

constexpr double kMinimumScale = 0.05;

// At least one pixel, so a tiny page at a small scale still has a rectangle that the searches can
// find.
int pixels(double points, double pixelsPerPoint) {
    return std::max(1, static_cast<int>(std::lround(points * pixelsPerPoint)));
}

} // namespace

PageLayout::PageLayout(std::vector<QSizeF> pageSizes) : m_pageSizes(std::move(pageSizes)) {
    m_widestWidth = widestRowWidth();
    // Sized here so that pageRect() stays in range before the first update(), with empty
    // rectangles until then.
    m_pageRects.resize(m_pageSizes.size());
    m_rowBottoms.resize(m_pageSizes.size());
}

QSizeF PageLayout::shownSize(size_t page) const {
    return turnedSize(m_pageSizes[page], m_quarterTurns);
}

QSizeF PageLayout::rowSize(size_t firstPage) const {
    // Facing pages meet in the middle, so each takes the room of the wider one.
    QSizeF widest;
    const size_t end = std::min(m_pageSizes.size(), firstPage + static_cast<size_t>(pagesPerRow()));
    for (size_t page = firstPage; page < end; ++page) {
        widest = widest.expandedTo(shownSize(page));
    }
    // Facing pages of 400 x 800 and 600 x 700 points take 1200 x 800. A last page alone in its row
    // still counts as two wide.
    return QSizeF(widest.width() * pagesPerRow(), widest.height());
}

double PageLayout::widestRowWidth() const {
    double widest = 0;
    for (size_t page = 0; page < m_pageSizes.size(); ++page) {
        widest = std::max(widest, shownSize(page).width());
    }
    return widest * pagesPerRow();
}

void PageLayout::setQuarterTurns(int quarterTurns) {
    m_quarterTurns = normalizedQuarterTurns(quarterTurns);
    m_widestWidth = widestRowWidth();
}

void PageLayout::setFacing(bool facing) {
    m_facing = facing;
    m_widestWidth = widestRowWidth();
}

bool PageLayout::setPageSizes(int first, const std::vector<QSizeF>& sizes) {
    if (first < 0) {
        return false;
    }
    bool changed = false;
    const size_t start = static_cast<size_t>(first);
    for (size_t i = 0; i < sizes.size() && start + i < m_pageSizes.size(); ++i) {
        QSizeF& size = m_pageSizes[start + i];
        if (size != sizes[i]) {
            size = sizes[i];
            changed = true;
        }
    }
    if (changed) {
        m_widestWidth = widestRowWidth();
    }
    return changed;
}

void PageLayout::update(double pixelsPerPoint, int viewportWidth) {
    // Measured in rounded pixels, not from m_widestWidth, so that the content holds the widths
    // used below.
    int widest = 0;
    for (size_t page = 0; page < m_pageSizes.size(); ++page) {
        widest = std::max(widest, pixels(shownSize(page).width(), pixelsPerPoint));
    }
    const int contentWidth = std::max(viewportWidth, widest * pagesPerRow() + rowGaps());
    // Facing pages meet at the middle, the first of each pair on the left of it.
    const int middle = contentWidth / 2;
    const size_t perRow = static_cast<size_t>(pagesPerRow());
    int y = kGap;
    for (size_t first = 0; first < m_pageSizes.size(); first += perRow) {
        const size_t end = std::min(m_pageSizes.size(), first + perRow);
        int height = 0;
        for (size_t page = first; page < end; ++page) {
            const QSizeF shown = shownSize(page);
            const int width = pixels(shown.width(), pixelsPerPoint);
            // Two pages 600 pixels wide give a content width of 1224 and a middle of 612: the left
            // one starts at 8, the right one at 616, with 8 pixels between them and on either
            // side.
            const int x = !m_facing       ? (contentWidth - width) / 2
                          : page == first ? middle - kGap / 2 - width
                                          : middle + (kGap - kGap / 2);
            m_pageRects[page] = QRect(x, y, width, pixels(shown.height(), pixelsPerPoint));
            height = std::max(height, m_pageRects[page].height());
        }
        // Each page of a row gets the same bottom, which keeps m_rowBottoms ascending as the
        // binary search in pagesIn() needs.
        std::fill(m_rowBottoms.begin() + static_cast<std::ptrdiff_t>(first),
                  m_rowBottoms.begin() + static_cast<std::ptrdiff_t>(end), y + height);
        y += height + kGap;
    }
    m_contentSize = QSize(contentWidth, y);
}

std::pair<int, int> PageLayout::pagesIn(int top, int height) const {
    const int bottom = top + height;
    const auto firstBelowTop =
        std::lower_bound(m_rowBottoms.begin(), m_rowBottoms.end(), top,
                         [](int rowBottom, int row) { return rowBottom <= row; });
    // The tops ascend too, as pages of one row share theirs. The page before the first one
    // starting at or below the bottom is the last in view.
    const auto firstBelowBottom =
        std::lower_bound(m_pageRects.begin(), m_pageRects.end(), bottom,
                         [](const QRect& rect, int row) { return rect.top() < row; });
    return {static_cast<int>(firstBelowTop - m_rowBottoms.begin()),
            static_cast<int>(firstBelowBottom - m_pageRects.begin()) - 1};
}

int PageLayout::mostVisiblePage(int top, int height) const {
    const auto [first, last] = pagesIn(top, height);
    int best = -1;
    int bestRows = -1;
    for (int page = first; page <= last; ++page) {
        const QRect& rect = m_pageRects[static_cast<size_t>(page)];
        // Negative for a shorter facing page that ends above the band; such a page loses to its
        // taller neighbour. On a tie the earlier page stays.
        const int rows =
            std::min(rect.top() + rect.height(), top + height) - std::max(rect.top(), top);
        if (rows > bestRows) {
            best = page;
            bestRows = rows;
        }
    }
    // The band lies in a gap or past the last page. In a gap, `first` is the row below; past the
    // end it equals the page count, hence the clamp.
    if (best < 0 && !m_pageRects.empty()) {
        best = rowStart(std::clamp(first, 0, pageCount() - 1));
    }
    return best;
}

double PageLayout::fitWidthScale(int viewportWidth) const {
    if (m_widestWidth <= 0) {
        return kPixelsPerPointAtFullSize;
    }
    // One page a row, 600 points wide, in 816 pixels gives (816 - 16) / 600 = 1.33. A viewport
    // narrower than the gaps would give a negative scale without the minimum.
    return std::max(kMinimumScale, (viewportWidth - rowGaps()) / m_widestWidth);
}

double PageLayout::fitPageScale(int page, QSize viewport) const {
    if (page < 0 || page >= pageCount()) {
        return kPixelsPerPointAtFullSize;
    }
    const QSizeF size = rowSize(static_cast<size_t>(rowStart(page)));
    const double byWidth = (viewport.width() - rowGaps()) / size.width();
    const double byHeight = (viewport.height() - 2.0 * kGap) / size.height();
    return std::max(kMinimumScale, std::min(byWidth, byHeight));
}

} // namespace falbrix::view
