#include "viewer/view/page_layout.h"

#include "viewer/view/page_geometry.h"

#include <algorithm>
#include <cmath>

namespace falbrix::view {

namespace {
constexpr double kMinimumScale = 0.05;
} // namespace

PageLayout::PageLayout(std::vector<QSizeF> pageSizes) : m_pageSizes(std::move(pageSizes)) {
    m_widestWidth = widestShownWidth();
    m_pageRects.resize(m_pageSizes.size());
}

QSizeF PageLayout::shownSize(size_t page) const {
    return turnedSize(m_pageSizes[page], m_quarterTurns);
}

double PageLayout::widestShownWidth() const {
    double widest = 0;
    for (size_t page = 0; page < m_pageSizes.size(); ++page) {
        widest = std::max(widest, shownSize(page).width());
    }
    return widest;
}

void PageLayout::setQuarterTurns(int quarterTurns) {
    m_quarterTurns = normalizedQuarterTurns(quarterTurns);
    m_widestWidth = widestShownWidth();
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
        m_widestWidth = widestShownWidth();
    }
    return changed;
}

void PageLayout::update(double pixelsPerPoint, int viewportWidth) {
    int y = kGap;
    int widest = 0;
    for (size_t i = 0; i < m_pageSizes.size(); ++i) {
        const QSizeF shown = shownSize(i);
        const int width =
            std::max(1, static_cast<int>(std::lround(shown.width() * pixelsPerPoint)));
        const int height =
            std::max(1, static_cast<int>(std::lround(shown.height() * pixelsPerPoint)));
        widest = std::max(widest, width);
        m_pageRects[i] = QRect(0, y, width, height);
        y += height + kGap;
    }
    const int contentWidth = std::max(viewportWidth, widest + 2 * kGap);
    for (QRect& rect : m_pageRects) {
        rect.moveLeft((contentWidth - rect.width()) / 2);
    }
    m_contentSize = QSize(contentWidth, y);
}

std::pair<int, int> PageLayout::pagesIn(int top, int height) const {
    const int bottom = top + height;
    const auto firstBelowTop = std::lower_bound(
        m_pageRects.begin(), m_pageRects.end(), top,
        [](const QRect& rect, int row) { return rect.top() + rect.height() <= row; });
    const auto firstBelowBottom =
        std::lower_bound(m_pageRects.begin(), m_pageRects.end(), bottom,
                         [](const QRect& rect, int row) { return rect.top() < row; });
    return {static_cast<int>(firstBelowTop - m_pageRects.begin()),
            static_cast<int>(firstBelowBottom - m_pageRects.begin()) - 1};
}

int PageLayout::mostVisiblePage(int top, int height) const {
    const auto [first, last] = pagesIn(top, height);
    int best = -1;
    int bestRows = -1;
    for (int page = first; page <= last; ++page) {
        const QRect& rect = m_pageRects[static_cast<size_t>(page)];
        const int rows =
            std::min(rect.top() + rect.height(), top + height) - std::max(rect.top(), top);
        if (rows > bestRows) {
            best = page;
            bestRows = rows;
        }
    }
    if (best < 0 && !m_pageRects.empty()) {
        best = std::clamp(first, 0, pageCount() - 1);
    }
    return best;
}

double PageLayout::fitWidthScale(int viewportWidth) const {
    if (m_widestWidth <= 0) {
        return kPixelsPerPointAtFullSize;
    }
    return std::max(kMinimumScale, (viewportWidth - 2.0 * kGap) / m_widestWidth);
}

double PageLayout::fitPageScale(int page, QSize viewport) const {
    if (page < 0 || page >= pageCount()) {
        return kPixelsPerPointAtFullSize;
    }
    const QSizeF size = shownSize(static_cast<size_t>(page));
    const double byWidth = (viewport.width() - 2.0 * kGap) / size.width();
    const double byHeight = (viewport.height() - 2.0 * kGap) / size.height();
    return std::max(kMinimumScale, std::min(byWidth, byHeight));
}

} // namespace falbrix::view
