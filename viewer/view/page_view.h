// The continuous page view of one document: scrolling, zoom, current page and highlights.
#pragma once

#include "page_layout.h"
#include "page_renderer.h"
#include "render_cache.h"

#include <QAbstractScrollArea>
#include <QColor>

#include <map>
#include <memory>
#include <vector>

namespace falbrix::pdf {
class PdfDocument;
}

namespace falbrix::view {

enum class ZoomMode { Fixed, FitPage, FitWidth };

class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr double kMinimumZoom = 0.1;
    static constexpr double kMaximumZoom = 8.0;

    // Takes the document (not null) over for its renderer. Every page is laid out at the first
    // page's size until the renderer has read the real ones, so opening a long file costs no more
    // than showing one of its pages.
    explicit PageView(std::unique_ptr<pdf::PdfDocument> document, QWidget* parent = nullptr);
    ~PageView() override;

    int pageCount() const { return m_layout.pageCount(); }
    // The page mostly in view, or the one last gone to.
    int currentPage() const { return m_currentPage; }
    // page must be in range.
    void goToPage(int page);

    ZoomMode zoomMode() const { return m_zoomMode; }
    // The factor shown (1 is 100 %), also for the fit modes.
    double zoom() const;
    // A fixed factor is clamped to kMinimumZoom..kMaximumZoom.
    void setZoom(ZoomMode mode, double factor);
    void zoomIn();
    void zoomOut();
    // Renders the current page anew; inside a currentPageDrawn handler it only repaints.
    void refresh();

    QColor highlightColor() const { return m_highlightColor; }
    void setHighlightColor(const QColor& color) { m_highlightColor = color; }
    // Boxes in points on the page; drawn until the view next renders anew.
    void addHighlight(int page, const std::vector<QRectF>& boxes);
    // Where a box in points on the page lies in the viewport, in pixels.
    QRectF pageToViewport(int page, const QRectF& box) const;

signals:
    void currentPageChanged(int page);
    // Once each time the current page has been rendered anew (page change, zoom, resize,
    // refresh); highlights added from a handler do not emit it again.
    void currentPageDrawn();
    void zoomChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Highlight {
        QRectF box;
        QColor color;
    };

    double scale() const;
    int scaleMilli() const { return static_cast<int>(scale() * 1000.0 + 0.5); }
    void relayout();
    void scrollToPage(int page);
    void setCurrentPage(int page);
    void renderAnew();
    // Asks the renderer once the event loop runs, so that one change of view asks once and a
    // page gone to right after opening is the first one rendered.
    void scheduleRequest();
    void requestVisiblePages();
    void receive(RenderKey key, QImage image);
    // Keeps the current page where it is in the viewport; a fit zoom that changes with the
    // sizes renders anew, as after a resize.
    void correctPageSizes(int first, const std::vector<QSizeF>& sizes);
    void announceIfDrawn();

    PageLayout m_layout;
    RenderCache m_cache;
    std::unique_ptr<PageRenderer> m_renderer;
    ZoomMode m_zoomMode = ZoomMode::FitWidth;
    double m_fixedZoom = 1.0;
    int m_currentPage = 0;
    bool m_drawPending = true;
    // Counts the renderings begun, so that an announcement a newer one overtook is dropped.
    unsigned m_renderings = 0;
    bool m_insidePageDrawn = false;
    bool m_scrollingToPage = false;
    bool m_requestScheduled = false;
    QColor m_highlightColor;
    std::map<int, std::vector<Highlight>> m_highlights;
};

} // namespace falbrix::view
