// Where each page of a continuous page view lies, for a zoom and a viewport width.
#pragma once

#include <QRect>
#include <QSize>
#include <QSizeF>

#include <vector>

namespace falbrix::view {

// Pixels per point at zoom factor 1 (100 %), for a 96 dpi screen.
inline constexpr double kPixelsPerPointAtFullSize = 96.0 / 72.0;

class PageLayout {
public:
    static constexpr int kGap = 8;

    explicit PageLayout(std::vector<QSizeF> pageSizes);

    int pageCount() const { return static_cast<int>(m_pageSizes.size()); }
    // Replaces the sizes of the pages from `first` on (those in range); true when one differed.
    // The rectangles follow at the next update.
    bool setPageSizes(int first, const std::vector<QSizeF>& sizes);
    // Pages turned clockwise by this many quarters take their turned size. The rectangles
    // follow at the next update.
    void setQuarterTurns(int quarterTurns);
    int quarterTurns() const { return m_quarterTurns; }
    // The page's size in points as the file gives it, unturned.
    QSizeF pageSize(int page) const { return m_pageSizes.at(static_cast<size_t>(page)); }
    // Lays the pages out one below the other, centred in the viewport width.
    void update(double pixelsPerPoint, int viewportWidth);

    QRect pageRect(int page) const { return m_pageRects.at(static_cast<size_t>(page)); }
    QSize contentSize() const { return m_contentSize; }
    // The page that covers most of the rows top..top+height; -1 when there are no pages.
    int mostVisiblePage(int top, int height) const;
    // The first and last page touching the rows top..top+height (first > last when none).
    std::pair<int, int> pagesIn(int top, int height) const;

    double fitWidthScale(int viewportWidth) const;
    double fitPageScale(int page, QSize viewport) const;

private:
    QSizeF shownSize(size_t page) const;
    double widestShownWidth() const;

    std::vector<QSizeF> m_pageSizes;
    int m_quarterTurns = 0;
    double m_widestWidth; // shown, in points; the page views ask for the fit-width scale often
    std::vector<QRect> m_pageRects;
    QSize m_contentSize;
};

} // namespace falbrix::view
