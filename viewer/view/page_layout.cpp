#include "page_layout.h"

#include <algorithm>
#include <cmath>

namespace falbrix::view {

namespace {
constexpr double kMinimumScale = 0.05;

double widestWidth(const std::vector<QSizeF>& sizes) {
    double widest = 0;
    for (const QSizeF& size : sizes) {
        widest = std::max(widest, size.width());
    }
    return widest;
}
} // namespace

PageLayout::PageLayout(std::vector<QSizeF> pageSizes)
    : pageSizes_(std::move(pageSizes)), widestWidth_(widestWidth(pageSizes_)) {
    pageRects_.resize(pageSizes_.size());
}

bool PageLayout::setPageSizes(int first, const std::vector<QSizeF>& sizes) {
    if (first < 0) {
        return false;
    }
    bool changed = false;
    const size_t start = static_cast<size_t>(first);
    for (size_t i = 0; i < sizes.size() && start + i < pageSizes_.size(); ++i) {
        QSizeF& size = pageSizes_[start + i];
        if (size != sizes[i]) {
            size = sizes[i];
            changed = true;
        }
    }
    if (changed) {
        widestWidth_ = widestWidth(pageSizes_);
    }
    return changed;
}

void PageLayout::update(double pixelsPerPoint, int viewportWidth) {
    int y = kGap;
    int widest = 0;
    for (size_t i = 0; i < pageSizes_.size(); ++i) {
        const int width =
            std::max(1, static_cast<int>(std::lround(pageSizes_[i].width() * pixelsPerPoint)));
        const int height =
            std::max(1, static_cast<int>(std::lround(pageSizes_[i].height() * pixelsPerPoint)));
        widest = std::max(widest, width);
        pageRects_[i] = QRect(0, y, width, height);
        y += height + kGap;
    }
    const int contentWidth = std::max(viewportWidth, widest + 2 * kGap);
    for (QRect& rect : pageRects_) {
        rect.moveLeft((contentWidth - rect.width()) / 2);
    }
    contentSize_ = QSize(contentWidth, y);
}

std::pair<int, int> PageLayout::pagesIn(int top, int height) const {
    const int bottom = top + height;
    const auto firstBelowTop =
        std::lower_bound(pageRects_.begin(), pageRects_.end(), top, [](const QRect& rect, int row) {
            return rect.top() + rect.height() <= row;
        });
    const auto firstBelowBottom =
        std::lower_bound(pageRects_.begin(), pageRects_.end(), bottom,
                         [](const QRect& rect, int row) { return rect.top() < row; });
    return {static_cast<int>(firstBelowTop - pageRects_.begin()),
            static_cast<int>(firstBelowBottom - pageRects_.begin()) - 1};
}

int PageLayout::mostVisiblePage(int top, int height) const {
    const auto [first, last] = pagesIn(top, height);
    int best = -1;
    int bestRows = -1;
    for (int page = first; page <= last; ++page) {
        const QRect& rect = pageRects_[static_cast<size_t>(page)];
        const int rows =
            std::min(rect.top() + rect.height(), top + height) - std::max(rect.top(), top);
        if (rows > bestRows) {
            best = page;
            bestRows = rows;
        }
    }
    if (best < 0 && !pageRects_.empty()) {
        best = std::clamp(first, 0, pageCount() - 1);
    }
    return best;
}

double PageLayout::fitWidthScale(int viewportWidth) const {
    if (widestWidth_ <= 0) {
        return kPixelsPerPointAtFullSize;
    }
    return std::max(kMinimumScale, (viewportWidth - 2.0 * kGap) / widestWidth_);
}

double PageLayout::fitPageScale(int page, QSize viewport) const {
    if (page < 0 || page >= pageCount()) {
        return kPixelsPerPointAtFullSize;
    }
    const QSizeF& size = pageSizes_[static_cast<size_t>(page)];
    const double byWidth = (viewport.width() - 2.0 * kGap) / size.width();
    const double byHeight = (viewport.height() - 2.0 * kGap) / size.height();
    return std::max(kMinimumScale, std::min(byWidth, byHeight));
}

} // namespace falbrix::view
