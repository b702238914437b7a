// The pages of a document as one of its views shows them, the way a plug-in reaches them
// through the document's page view: the page shown, going to another, and marks drawn over it.
// The page view is one; a presentation of the document is another while it runs.
#pragma once

#include <QColor>
#include <QRectF>

#include <vector>

namespace falbrix::view {

class ShownPages {
public:
    virtual ~ShownPages() = default;

    virtual int pageCount() const = 0;
    virtual int currentPage() const = 0;
    // page must be in range.
    virtual void goToPage(int page) = 0;
    // Renders the current page anew; inside an announcement of the page drawn it only repaints.
    virtual void refresh() = 0;
    // The colour of the highlights added from now on.
    virtual void setHighlightColor(const QColor& color) = 0;
    // Boxes in points on the page; drawn until the view next renders anew.
    virtual void addHighlight(int page, const std::vector<QRectF>& boxes) = 0;
    // Once the current page is next drawn and announced, the first highlight put on it is
    // brought into view, unless it is in view already.
    virtual void revealFirstHighlight() = 0;
};

} // namespace falbrix::view
