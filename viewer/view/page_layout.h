// Where each page of a continuous page view lies, for a zoom and a viewport width: one page a
// row, or two side by side (1 and 2, 3 and 4, ...) as a book lies open.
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
    // Two pages a row, the first one on the left. The rectangles follow at the next update.
    void setFacing(bool facing);
    bool facing() const { return m_facing; }
    int pagesPerRow() const { return m_facing ? 2 : 1; }
    // The first page of the page's row.
    int rowStart(int page) const { return page - page % pagesPerRow(); }
    // The page's size in points as the file gives it, unturned.
    QSizeF pageSize(int page) const { return m_pageSizes.at(static_cast<size_t>(page)); }
    // Lays the rows out one below the other, their pages aligned at the top: a single page
    // centred in the viewport width, facing pages meeting in its middle.
    void update(double pixelsPerPoint, int viewportWidth);

    QRect pageRect(int page) const { return m_pageRects.at(static_cast<size_t>(page)); }
    QSize contentSize() const { return m_contentSize; }
    // The page that covers most of the rows top..top+height; -1 when there are no pages.
    int mostVisiblePage(int top, int height) const;
    // The first and last page touching the rows top..top+height (first > last when none).
    std::pair<int, int> pagesIn(int top, int height) const;

    double fitWidthScale(int viewportWidth) const;
    // The scale that shows the page's whole row.
    double fitPageScale(int page, QSize viewport) const;

private:
    QSizeF shownSize(size_t page) const;
    // The points a row takes: each of its pages as wide as the widest of them, and as high
    // as the highest.
    QSizeF rowSize(size_t firstPage) const;
    double widestRowWidth() const;
    // The gaps a row's width leaves beside and between its pages, in pixels.
    int rowGaps() const { return (pagesPerRow() + 1) * kGap; }

    std::vector<QSizeF> m_pageSizes;
    int m_quarterTurns = 0;
    bool m_facing = false;
    double m_widestWidth; // shown, in points; the page views ask for the fit-width scale often
    std::vector<QRect> m_pageRects;
    // The bottom of each page's row: the search for the pages in view runs on them, since the
    // pages of one row may end at different heights.
    std::vector<int> m_rowBottoms;
    QSize m_contentSize;
};

} // namespace falbrix::view
