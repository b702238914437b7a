// The continuous page view of one document: scrolling, zoom, turning, the current page, the
// plug-ins' highlights, the matches of a find, the selected text and the jumps of links.
#pragma once

#include "viewer/view/navigation_history.h"
#include "viewer/view/page_highlights.h"
#include "viewer/view/page_layout.h"
#include "viewer/view/page_renderer.h"
#include "viewer/view/posted_call.h"
#include "viewer/view/render_cache.h"
#include "viewer/view/shown_pages.h"
#include "viewer/view/text_selection.h"
#include "viewer/view/view_state.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QElapsedTimer>
#include <QTimer>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace falbrix::pdf {
class PdfDocument;
}

namespace falbrix::view {

class DocumentFind;
class DocumentText;
class PagePointer;

// A point of a page, in points from its top left as the file lays it out (unturned).
struct PagePoint {
    int page = 0;
    QPointF point;
};

class PageView : public QAbstractScrollArea, public ShownPages {
    Q_OBJECT
public:
    static constexpr double kMinimumZoom = 0.1;
    static constexpr double kMaximumZoom = 8.0;

    // Takes the document (not null) over for its renderer. Every page is laid out at the first
    // page's size until the renderer has read the real ones, so opening a long file costs no more
    // than showing one of its pages.
    explicit PageView(std::unique_ptr<pdf::PdfDocument> document, QWidget* parent = nullptr);
    ~PageView() override;
    // Shows another document (not null) in its place, the same file read anew: the zoom, the
    // turn and the arrangement stay, and the place as far as the new one reaches.
    void setDocument(std::unique_ptr<pdf::PdfDocument> document);
    // Asks the renderer for nothing more until the next setDocument, while the file is being
    // rewritten: the pages rendered stay in view.
    void holdRendering();

    int pageCount() const override { return m_layout.pageCount(); }
    // The page mostly in view, or the one last gone to.
    int currentPage() const override { return m_currentPage; }
    void goToPage(int page) override;
    // The next or previous page, or pair of facing pages.
    void turnPage(int direction);

    ZoomMode zoomMode() const { return m_zoomMode; }
    // The factor shown (1 is 100 %), also for the fit modes.
    double zoom() const;
    // A fixed factor is clamped to kMinimumZoom..kMaximumZoom. The point in the middle of the
    // viewport stays there; the fit-page zoom shows the current page from its top.
    void setZoom(ZoomMode mode, double factor);
    void zoomIn();
    void zoomOut();
    // Quarter turns clockwise of every page, 0 to 3.
    int quarterTurns() const { return m_layout.quarterTurns(); }
    void setQuarterTurns(int quarterTurns);
    // Two pages side by side, as a book lies open.
    bool facing() const { return m_layout.facing(); }
    void setFacing(bool facing);
    // How long the page shown before stays while the one gone to renders, 60 ms unless set:
    // enough for a page read ahead to come, short enough that a slow one shows it is coming.
    void setLongestBlankWait(int milliseconds) { m_blankWait.setInterval(milliseconds); }
    // Inside a currentPageDrawn handler it only repaints.
    void refresh() override;
    // What the page images kept take: the pages in view, a neighbour either side, and the
    // stand-ins while a zoom changes. Pages too large to render whole take the tiles in view
    // only, so this stays within a few viewports at any zoom.
    size_t cachedBytes() const { return m_cache.usedBytes(); }
    // The current page drawn as the view now shows it and announced, nothing asked of the
    // renderer or on its way from it: the view changes no more until it is used.
    bool isIdle() const;

    // Where the view is, and the way back there; pages beyond the end go to the last one.
    ViewPosition position() const;
    void goToPosition(ViewPosition position);
    ViewState viewState() const;
    void setViewState(const ViewState& state);

    // A jump (a link, an outline entry, a page typed) that Back returns from.
    void jumpTo(ViewPosition position);
    void jumpTo(const pdf::PdfDestination& destination);
    bool canGoBack() const { return m_history.canGoBack(); }
    bool canGoForward() const { return m_history.canGoForward(); }
    void goBack();
    void goForward();

    QColor highlightColor() const { return m_highlights.color(); }
    void setHighlightColor(const QColor& color) override { m_highlights.setColor(color); }
    void addHighlight(int page, const std::vector<QRectF>& boxes) override;
    // Once the current page is next drawn and announced, the first highlight put on it is
    // brought into view the way a find shows its match, unless it is in view already.
    void revealFirstHighlight() override { m_revealHighlight = true; }
    // Where a box in points on the page lies in the viewport, in pixels.
    QRectF pageToViewport(int page, const QRectF& box) const;
    // The page under a point of the viewport, and where on it.
    std::optional<PagePoint> pagePointAt(QPoint viewportPoint) const;
    // Where a point of the viewport lies in a page's points, also outside the page.
    QPointF pointOnPage(int page, QPoint viewportPoint) const;

    // The words and links of the pages, for selecting text and following links; without them
    // the view only shows pages. Not taken over.
    void setDocumentText(DocumentText* text);
    DocumentText* documentText() const { return m_text; }
    // Draws the find's matches and goes to its current one. Not taken over; nullptr: none.
    void setFind(DocumentFind* find);

    std::optional<pdf::PdfLink> linkAt(QPoint viewportPoint) const;
    // Jumps to a link's destination, or asks (externalLinkActivated) for an address outside.
    void activateLink(const pdf::PdfLink& link);

    bool hasSelection() const { return m_selection.has_value(); }
    QString selectedText() const;
    void selectSpan(int page, const TextSpan& span);
    void selectAllOnPage();
    void clearSelection();

signals:
    void currentPageChanged(int page);
    // Once each time the current page has been rendered anew (page change, zoom, turn, resize,
    // refresh); highlights added from a handler do not emit it again.
    void currentPageDrawn();
    void zoomChanged();
    // A page's image, or a tile of it, came from the renderer (not one it gave up).
    void pageRendered(int page);
    void selectionChanged();
    void historyChanged();
    void externalLinkActivated(const QString& url);
    void contextMenuRequested(QPoint globalPoint, QPoint viewportPoint);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Selection {
        int page;
        TextSpan span;
        std::vector<QRectF> boxes;
    };
    enum class RequestTiming { Now, WhenScrollingPauses, WhenZoomingPauses };

    void startRenderer(std::unique_ptr<pdf::PdfDocument> document);
    // Pixels per point of the layout, and of the screen's pixels the images are rendered in.
    double scale() const;
    double deviceScale() const { return scale() * devicePixelRatioF(); }
    int scaleMilli() const { return static_cast<int>(deviceScale() * 1000.0 + 0.5); }
    // The page's whole image at the zoom shown, in the screen's pixels.
    QSize pageImageSize(int page) const;
    // Whether the page's image at the zoom shown is small enough to be rendered whole.
    bool isRenderedWhole(int page) const;
    // The images that show the page's part inside `content` (in content pixels): the whole
    // page, or its tiles there.
    std::vector<RenderKey> keysShowing(int page, const QRect& content) const;
    QRect shownContent() const;
    // Every image showing the page's part in view is there at the zoom shown.
    bool isSharp(int page) const;
    // Some image of the page is there, at any zoom.
    bool hasAnyImage(int page) const;
    // Where an image of the page (at the zoom shown or another one) lies in the viewport.
    QRectF placeOf(int page, const RenderKey& key, QSize imageSize) const;
    QTransform pageToContent(int page) const;
    void relayout();
    void scrollToPosition(ViewPosition position);
    // Puts the point in the middle of the viewport; the page mostly in view becomes the current.
    void centreOn(const PagePoint& point);
    // The page at the top of the viewport, and how far into it the viewport begins.
    ViewPosition topPosition() const;
    void setCurrentPage(int page);
    void renderAnew(RequestTiming timing = RequestTiming::Now);
    // Asks the renderer from the event loop, so that one change of view asks once and a page
    // gone to right after opening is the first one rendered; while the user scrolls it waits
    // for a pause, so that pages only scrolled past are not rendered, and a zoom waits a moment
    // for the next one, so that zooms in a row render only the last.
    void scheduleRequest(RequestTiming timing);
    void postRequest();
    void requestVisiblePages();
    void receive(RenderKey key, QImage image);
    // Keeps the current page where it is in the viewport; a fit zoom that changes with the
    // sizes renders anew, as after a resize.
    void correctPageSizes(int first, const std::vector<QSizeF>& sizes);
    void announceIfDrawn();
    void showCurrentMatch();
    void showFirstHighlight();
    // Scrolls an area of the content (pixels) into the middle of the viewport, so the lines
    // around it show too; false when it is in view already.
    bool scrollIntoView(const QRectF& area);
    void paintBoxes(QPainter& painter, int page, const std::vector<QRectF>& boxes,
                    const QColor& color) const;

    PageLayout m_layout;
    // The scale the layout was last made for; a resize changes scale() before the layout.
    double m_layoutScale = 1.0;
    RenderCache m_cache;
    // What the renderer delivers to: a renderer replaced leaves its deliveries still on their
    // way with it, not with the view.
    std::unique_ptr<QObject> m_deliveries;
    std::unique_ptr<PageRenderer> m_renderer;
    ZoomMode m_zoomMode = ZoomMode::FitWidth;
    double m_fixedZoom = 1.0;
    int m_currentPage = 0;
    // What a zoom put in the middle of the viewport, until the event loop runs.
    std::optional<PagePoint> m_centreAfterZoom;
    bool m_drawPending = true;
    // Counts the renderings begun, so that an announcement a newer one overtook is dropped.
    unsigned m_renderings = 0;
    bool m_insidePageDrawn = false;
    int m_announcementsPending = 0;
    bool m_scrollingToPage = false;
    bool m_revealHighlight = false;
    QTimer m_request;
    PostedCall m_postedRequest;
    bool m_holding = false;
    QTimer m_blankWait;
    QTimer m_pagingPause;
    // Since when, and from where, the user has scrolled without a pause.
    QElapsedTimer m_scrollingSince;
    int m_scrolledFrom = 0;
    PageHighlights m_highlights;
    DocumentText* m_text = nullptr;
    DocumentFind* m_find = nullptr;
    std::vector<QMetaObject::Connection> m_findConnections;
    std::optional<Selection> m_selection;
    NavigationHistory m_history;
    std::unique_ptr<PagePointer> m_pointer;
};

} // namespace falbrix::view
