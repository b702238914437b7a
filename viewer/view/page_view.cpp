/*
 * Lays a document's pages out in a scroll area, asks a background renderer for the images it lacks
 * and paints from a cache of them. A change of zoom, turn or place runs relayout, then a scroll,
 * then renderAnew, in that order, because scroll positions mean something only in the layout they
 * were measured in. Requests are put off by a timer or a posted call and end in
 * requestVisiblePages; the images come back through receive, which caches them and repaints their
 * place. Once the current page is sharp, announceIfDrawn reports it from the event loop. While
 * m_scrollingToPage is set, scrollContentsBy takes a scroll as the view's own and does nothing.
 */
#include "viewer/view/page_view.h"

#include "viewer/pdf/pdf_document.h"
#include "viewer/view/document_find.h"
#include "viewer/view/document_text.h"
#include "viewer/view/freed_memory.h"
#include "viewer/view/page_geometry.h"
#include "viewer/view/page_pointer.h"
#include "viewer/view/page_tiles.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace falbrix::view {

namespace {
constexpr double kZoomStep = 1.25;
constexpr int kArrowScrollPixels = 40;
// Pages come into view at the end of a scroll when the user pauses this long...
constexpr int kScrollPauseMilliseconds = 40;
// ...or after this long of scrolling on, unless the view went more than its height meanwhile.
constexpr int kLongestScrollWaitMilliseconds = 150;
// Paging that pauses this long gives the memory of the images it let go back to the system.
constexpr int kPagingPauseMilliseconds = 500;
// Zooms coming quicker than this one after the other render only the last; meanwhile the page
// shows stretched from the zoom before.
constexpr int kZoomPauseMilliseconds = 16;
// How long the page shown before stays while the one gone to is rendered.
constexpr int kLongestBlankWaitMilliseconds = 60;
const QColor kBackground(0x80, 0x80, 0x80);
const QColor kUnreadablePage(0xe0, 0xe0, 0xe0);
// Multiplied onto the page in paintEvent: white paper (0xff in each channel) takes the colour
// itself, black ink (0) stays black.
const QColor kFindMatch(0xff, 0xe6, 0x40);
const QColor kCurrentFindMatch(0xff, 0x96, 0x20);

// Asks for the size of the first page alone and assumes it for the rest, so that opening does not
// wait for every page to be measured; correctPageSizes puts in the real sizes as they come. A
// document without pages gives an empty list, and page 0 is not asked for.
std::vector<QSizeF> firstPageSizeForAll(const pdf::PdfDocument& document) {
    const int pages = document.pageCount();
    return std::vector<QSizeF>(static_cast<size_t>(pages),
                               pages > 0 ? document.pageSize(0) : QSizeF());
}

// Four bytes a pixel; widened before multiplying, so that a large image does not overflow int. An
// image of 1000 by 1500 counts as 6,000,000 bytes.
size_t bytesOf(QSize image) {
    return static_cast<size_t>(image.width()) * static_cast<size_t>(image.height()) * 4u;
}
} // namespace

// The layout reads the document in the initializer list, before startRenderer takes it over. The
// cache starts with a budget of 0 and gets its real one in requestVisiblePages.
PageView::PageView(std::unique_ptr<pdf::PdfDocument> document, QWidget* parent)
    : QAbstractScrollArea(parent), m_layout(firstPageSizeForAll(*document)), m_cache(0),
      m_postedRequest(this, [this] { requestVisiblePages(); }) {
    startRenderer(std::move(document));
    m_request.setSingleShot(true);
    connect(&m_request, &QTimer::timeout, this, [this] { requestVisiblePages(); });
    m_pagingPause.setSingleShot(true);
    m_pagingPause.setInterval(kPagingPauseMilliseconds);
    connect(&m_pagingPause, &QTimer::timeout, this, [] { returnFreedMemory(); });
    m_blankWait.setSingleShot(true);
    m_blankWait.setInterval(kLongestBlankWaitMilliseconds);
    // paintEvent knows nothing of this timer: the page shown before stays only because renderAnew
    // asks for no update. When the time is up before an image came, this update paints the new
    // page blank.
    connect(&m_blankWait, &QTimer::timeout, viewport(), qOverload<>(&QWidget::update));
    m_pointer = std::make_unique<PagePointer>(*this);
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel of the viewport is painted here, so nothing behind it needs painting first.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    relayout();
}

PageView::~PageView() {
    // Stop the thread before the object it delivers to goes away.
    m_renderer.reset();
}

// The old renderer goes first, while the object it delivers to still exists. Each renderer gets a
// receiver of its own because Qt drops calls still queued to an object that is deleted: an image
// of the old document queued that way cannot reach the cache of the new one.
void PageView::startRenderer(std::unique_ptr<pdf::PdfDocument> document) {
    m_renderer.reset();
    m_deliveries = std::make_unique<QObject>();
    m_renderer = PageRenderer::deliveringTo(
        m_deliveries.get(), std::move(document),
        [this](RenderKey key, QImage image) { receive(key, image); },
        [this](int first, std::vector<QSizeF> sizes) { correctPageSizes(first, sizes); });
}

// While the flag is set, requestVisiblePages returns at once, so scrolling and zooming still move
// the view but ask for no images. setDocument clears it.
void PageView::holdRendering() {
    m_holding = true;
    m_renderer->request({});
}

void PageView::setDocument(std::unique_ptr<pdf::PdfDocument> document) {
    m_holding = false;
    // Taken before anything is replaced, since it is measured in the old layout and its scale.
    const ViewPosition at = position();
    PageLayout layout(firstPageSizeForAll(*document));
    layout.setQuarterTurns(quarterTurns());
    layout.setFacing(facing());
    startRenderer(std::move(document));
    m_layout = std::move(layout);
    m_cache = RenderCache(0);
    m_highlights.clear();
    // Clamped before relayout, because the fit-page scale reads the size of the current page. The
    // inner max keeps the bounds in order for a document without pages, where the current page
    // becomes 0.
    m_currentPage = std::clamp(m_currentPage, 0, std::max(0, pageCount() - 1));
    if (m_selection) {
        m_selection.reset();
        emit selectionChanged();
    }
    relayout();
    goToPosition(at);
    // The page count and, in the fit modes, the zoom may differ.
    emit currentPageChanged(m_currentPage);
    emit zoomChanged();
}

// Viewport pixels per point, not device pixels. In the fit modes it is worked out at each call, so
// it follows the viewport's size and, for FitPage, the current page; m_layoutScale keeps the value
// the layout was last made with, and the two can differ until relayout runs.
double PageView::scale() const {
    switch (m_zoomMode) {
    case ZoomMode::FitWidth:
        return m_layout.fitWidthScale(viewport()->width());
    case ZoomMode::FitPage:
        return m_layout.fitPageScale(m_currentPage, viewport()->size());
    case ZoomMode::Fixed:
        break;
    }
    return m_fixedZoom * kPixelsPerPointAtFullSize;
}

double PageView::zoom() const {
    return scale() / kPixelsPerPointAtFullSize;
}

// The small amount taken off before rounding up absorbs floating-point error: 1000.0004 gives 1000
// pixels, not 1001, while 1000.3 still gives 1001. A side is at least 1, so no image is empty.
QSize PageView::pageImageSize(int page) const {
    const QSizeF size = turnedSize(m_layout.pageSize(page), quarterTurns()) * deviceScale();
    // As poppler sizes its image: every pixel the page touches.
    return QSize(std::max(1, static_cast<int>(std::ceil(size.width() - 1e-3))),
                 std::max(1, static_cast<int>(std::ceil(size.height() - 1e-3))));
}

bool PageView::isRenderedWhole(int page) const {
    return rendersWhole(pageImageSize(page), viewport()->size() * devicePixelRatioF());
}

// Names the images needed to show the part of a page inside `content`. A page rendered whole has
// one key, wherever `content` lies; a tiled one has a key for each tile touched, and none if it
// lies outside.
std::vector<RenderKey> PageView::keysShowing(int page, const QRect& content) const {
    if (isRenderedWhole(page)) {
        return {RenderKey{page, scaleMilli(), quarterTurns()}};
    }
    const QSize image = pageImageSize(page);
    const double ratio = devicePixelRatioF();
    const QRect rect = m_layout.pageRect(page);
    const QRectF part(content.intersected(rect).translated(-rect.topLeft()));
    // From viewport pixels to the image's own, rounded outwards so that no edge pixel is missed.
    // At a ratio of 1.5 a part from 100 down, 400 high, becomes 150 to 749, which touches tile
    // rows 0 and 1.
    const QRect area = QRectF(part.topLeft() * ratio, part.size() * ratio).toAlignedRect();
    std::vector<RenderKey> keys;
    for (const QRect& tile : tilesTouching(image, area)) {
        keys.push_back({page, scaleMilli(), quarterTurns(), tile});
    }
    return keys;
}

QRect PageView::shownContent() const {
    return QRect(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()),
                 viewport()->size());
}

// True when the cache holds every image the page needs where it is now scrolled to. A tiled page
// out of view needs none and so counts as sharp.
bool PageView::isSharp(int page) const {
    const std::vector<RenderKey> keys = keysShowing(page, shownContent());
    return std::all_of(keys.begin(), keys.end(),
                       [this](const RenderKey& key) { return m_cache.contains(key); });
}

// Images of another zoom count too, as paintEvent can stretch them. renderAnew uses this to tell
// whether painting now would show more than blank paper.
bool PageView::hasAnyImage(int page) const {
    const std::vector<RenderKey> keys = keysShowing(page, shownContent());
    return std::any_of(keys.begin(), keys.end(),
                       [this](const RenderKey& key) { return m_cache.contains(key); }) ||
           !m_cache.standIns(page, quarterTurns(), scaleMilli()).empty();
}

// Gives the place in the viewport, in its own pixels, from a tile's offset or the whole image.
// With a device scale of 2, a ratio of 1 and an image rendered at 1000 thousandths, the factor is
// 2 * 1000 / 1000 = 2, so an image 600 pixels wide covers 1200.
QRectF PageView::placeOf(int page, const RenderKey& key, QSize imageSize) const {
    const double ratio = devicePixelRatioF();
    // An image of the zoom shown is placed exactly; one of another zoom is stretched to it.
    const double factor =
        key.scaleMilli == scaleMilli() ? 1.0 : deviceScale() * 1000.0 / key.scaleMilli;
    const QRectF pixels = key.tile.isEmpty() ? QRectF(QPointF(), QSizeF(imageSize)) : key.tile;
    const QPointF pageTop = m_layout.pageRect(page).topLeft() -
                            QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    return QRectF(pageTop + pixels.topLeft() * (factor / ratio), pixels.size() * (factor / ratio));
}

// The point in the middle is read before the mode changes, as it belongs to the old scale; there
// is none when the middle falls in a gap between pages, and then the view goes to the top of the
// current page. `factor` counts only for Fixed: the fit modes leave the last fixed zoom as it was.
void PageView::setZoom(ZoomMode mode, double factor) {
    const std::optional<PagePoint> middle =
        mode == ZoomMode::FitPage ? std::nullopt : pagePointAt(viewport()->rect().center());
    m_zoomMode = mode;
    if (mode == ZoomMode::Fixed) {
        m_fixedZoom = std::clamp(factor, kMinimumZoom, kMaximumZoom);
    }
    relayout();
    if (middle) {
        centreOn(*middle);
        // The scroll bars come or go once the event loop runs, resizing the viewport: the
        // point stays in the middle through that too.
        m_centreAfterZoom = middle;
        QMetaObject::invokeMethod(
            this, [this] { m_centreAfterZoom.reset(); }, Qt::QueuedConnection);
    } else {
        scrollToPosition({m_currentPage, 0});
    }
    renderAnew(RequestTiming::WhenZoomingPauses);
    emit zoomChanged();
}

// Steps from the zoom in effect, also out of a fit mode: a fit-width zoom of 0.8 becomes a fixed
// 0.8 * 1.25 = 1.0.
void PageView::zoomIn() {
    setZoom(ZoomMode::Fixed, zoom() * kZoomStep);
}

void PageView::zoomOut() {
    setZoom(ZoomMode::Fixed, zoom() / kZoomStep);
}

void PageView::setQuarterTurns(int quarterTurns) {
    const int turns = normalizedQuarterTurns(quarterTurns);
    if (turns == m_layout.quarterTurns()) {
        return;
    }
    m_layout.setQuarterTurns(turns);
    relayout();
    scrollToPosition({m_currentPage, 0});
    if (m_selection) {
        selectSpan(m_selection->page, m_selection->span);
    }
    renderAnew();
    emit zoomChanged();
}

void PageView::setFacing(bool facing) {
    if (facing == m_layout.facing()) {
        return;
    }
    m_layout.setFacing(facing);
    relayout();
    scrollToPosition({m_currentPage, 0});
    renderAnew();
    emit zoomChanged();
}

// Moves by rows, not pages, so that facing pages turn together. With two pages a row and the
// current row starting at page 4, forward goes to 6 and back to 2; past either end the clamp stops
// at the first or last page.
void PageView::turnPage(int direction) {
    if (pageCount() == 0) {
        return;
    }
    const int rowStart = m_layout.rowStart(m_currentPage);
    goToPage(std::clamp(rowStart + direction * m_layout.pagesPerRow(), 0, pageCount() - 1));
}

void PageView::goToPage(int page) {
    if (page < 0 || page >= pageCount()) {
        return;
    }
    goToPosition({page, 0});
}

// Checks each stage a change passes through: the drawing awaited, its queued announcement, a
// posted or timed request and the renderer itself. A document without pages has nothing to draw,
// so its pending flag is passed over.
bool PageView::isIdle() const {
    const bool drawn = !m_drawPending || pageCount() == 0;
    return drawn && m_announcementsPending == 0 && !m_postedRequest.isPosted() &&
           !m_request.isActive() && m_renderer->idle();
}

// Called from a handler of currentPageDrawn, a full renderAnew would lead to another announcement
// and so to the handler again, without end, and would clear the highlights just added. There a
// repaint is enough.
void PageView::refresh() {
    if (m_insidePageDrawn) {
        viewport()->update();
        return;
    }
    renderAnew();
}

// Undoes scrollToPosition. It divides by m_layoutScale rather than scale(), because the scroll
// bar's value belongs to the layout last made, even if the viewport has changed size since. A page
// that starts below the top edge gives 0.
ViewPosition PageView::position() const {
    if (pageCount() == 0) {
        return {};
    }
    const QRect rect = m_layout.pageRect(m_currentPage);
    const int top = verticalScrollBar()->value() + PageLayout::kGap - rect.top();
    return {m_currentPage, std::max(0.0, top / m_layoutScale)};
}

void PageView::goToPosition(ViewPosition position) {
    if (pageCount() == 0) {
        return;
    }
    position.page = std::clamp(position.page, 0, pageCount() - 1);
    // Before the scroll: in the fit-page zoom this makes a new layout, and the page's top is
    // looked up in that one.
    setCurrentPage(position.page);
    scrollToPosition(position);
    renderAnew();
}

ViewState PageView::viewState() const {
    return {position(), m_zoomMode, m_fixedZoom, quarterTurns(), facing()};
}

// The position comes last, since turning, facing and zooming each scroll the view themselves.
void PageView::setViewState(const ViewState& state) {
    setQuarterTurns(state.quarterTurns);
    setFacing(state.facing);
    setZoom(state.zoomMode, state.zoom);
    goToPosition(state.position);
}

void PageView::jumpTo(ViewPosition target) {
    // Recorded before the view moves, as position() would give the target afterwards.
    m_history.leave(position());
    goToPosition(target);
    emit historyChanged();
}

void PageView::jumpTo(const pdf::PdfDestination& destination) {
    if (destination.page < 0 || destination.page >= pageCount()) {
        return;
    }
    // Stays 0, the top of the page, unless the destination gives a height above 0. The scale of
    // 1.0 below keeps the result in points, the unit of ViewPosition.
    double top = 0;
    if (destination.top > 0) {
        // The height on the page as it is shown, turned or not, in points.
        const QSizeF size = m_layout.pageSize(destination.page);
        top = pageToImage(size, 1.0, quarterTurns()).map(QPointF(0, destination.top)).y();
    }
    jumpTo(ViewPosition{destination.page, top});
}

void PageView::goBack() {
    if (const std::optional<ViewPosition> target = m_history.back(position())) {
        goToPosition(*target);
        emit historyChanged();
    }
}

void PageView::goForward() {
    if (const std::optional<ViewPosition> target = m_history.forward(position())) {
        goToPosition(*target);
        emit historyChanged();
    }
}

// renderAnew clears the highlights, so they have to be added after the view has gone to its page,
// for example while currentPageDrawn is handled.
void PageView::addHighlight(int page, const std::vector<QRectF>& boxes) {
    m_highlights.add(page, boxes);
    viewport()->update();
}

// Qt applies the left factor of a product first: the page is scaled and turned, then moved to its
// place in the layout. Swapped, the offset would be scaled and turned as well.
QTransform PageView::pageToContent(int page) const {
    const QRect rect = m_layout.pageRect(page);
    return pageToImage(m_layout.pageSize(page), scale(), quarterTurns()) *
           QTransform::fromTranslate(rect.left(), rect.top());
}

QRectF PageView::pageToViewport(int page, const QRectF& box) const {
    return pageToContent(page).mapRect(box).translated(-horizontalScrollBar()->value(),
                                                       -verticalScrollBar()->value());
}

// One line of content can cross several pages side by side, so each page found there is tested. A
// point in a gap or beside the pages gives none.
std::optional<PagePoint> PageView::pagePointAt(QPoint viewportPoint) const {
    const QPoint content =
        viewportPoint + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const auto [first, last] = m_layout.pagesIn(content.y(), 1);
    for (int page = first; page <= last; ++page) {
        if (m_layout.pageRect(page).contains(content)) {
            return PagePoint{page, pointOnPage(page, viewportPoint)};
        }
    }
    return std::nullopt;
}

// Does not ask that the point lie on the page: one outside it gives coordinates beyond the page's
// edges.
QPointF PageView::pointOnPage(int page, QPoint viewportPoint) const {
    const QPointF content =
        viewportPoint + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    return pageToContent(page).inverted().map(content);
}

// The selection goes first, because its span refers to the words of the old text.
void PageView::setDocumentText(DocumentText* text) {
    clearSelection();
    m_text = text;
}

// The connections to the earlier find are undone first, so that it no longer repaints or scrolls
// this view. Null takes the marks away. New matches only repaint; a new current match may also
// scroll.
void PageView::setFind(DocumentFind* find) {
    for (const QMetaObject::Connection& connection : m_findConnections) {
        disconnect(connection);
    }
    m_findConnections.clear();
    m_find = find;
    if (find) {
        m_findConnections.push_back(connect(find, &DocumentFind::matchesChanged, viewport(),
                                            qOverload<>(&QWidget::update)));
        m_findConnections.push_back(
            connect(find, &DocumentFind::currentChanged, this, [this] { showCurrentMatch(); }));
    }
    viewport()->update();
}

void PageView::showCurrentMatch() {
    viewport()->update();
    if (!m_find || !m_find->isShown() || m_find->current() < 0) {
        return;
    }
    const size_t current = static_cast<size_t>(m_find->current());
    const FindMatch& match = m_find->matches()[current];
    // A function rather than a value, because setCurrentPage below can change the scale, and the
    // match then lies elsewhere. The boxes of a match that runs over several lines are joined into
    // one area.
    const auto matchArea = [&] {
        const QTransform toContent = pageToContent(match.page);
        QRectF area;
        for (const QRectF& box : m_find->boxes(current)) {
            area = area.united(toContent.mapRect(box));
        }
        return area;
    };
    const QRect shown(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()),
                      viewport()->size());
    if (shown.contains(matchArea().toAlignedRect())) {
        return;
    }
    if (match.page != m_currentPage) {
        // In the fit-page zoom the page's own size sets the scale.
        setCurrentPage(match.page);
    }
    scrollIntoView(matchArea());
    renderAnew();
}

void PageView::showFirstHighlight() {
    const std::optional<QRectF> first = m_highlights.first(m_currentPage);
    if (!first) {
        return;
    }
    if (scrollIntoView(pageToContent(m_currentPage).mapRect(*first))) {
        // The page stays the current one and keeps its highlights; the pages now beside it in
        // view are asked for.
        scheduleRequest(RequestTiming::Now);
        viewport()->update();
    }
}

// Scrolls only when part of the area is out of view, and tells whether it did. An area centred at
// 3000 in a viewport 800 high puts the bar at 3000 - 400 = 2600, or at the nearest end of its
// range. Sideways the view moves only if the area sticks out there.
bool PageView::scrollIntoView(const QRectF& area) {
    const QRect shown(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()),
                      viewport()->size());
    if (shown.contains(area.toAlignedRect())) {
        return false;
    }
    m_scrollingToPage = true;
    verticalScrollBar()->setValue(qRound(area.center().y() - viewport()->height() / 2.0));
    if (area.left() < shown.left() || area.right() > shown.right()) {
        horizontalScrollBar()->setValue(qRound(area.center().x() - viewport()->width() / 2.0));
    }
    m_scrollingToPage = false;
    return true;
}

std::optional<pdf::PdfLink> PageView::linkAt(QPoint viewportPoint) const {
    const std::optional<PagePoint> at = pagePointAt(viewportPoint);
    if (!at || !m_text) {
        return std::nullopt;
    }
    const DocumentText::Links links = m_text->links(at->page);
    // Where links overlap, the first in the list wins.
    for (const pdf::PdfLink& link : *links) {
        if (link.area.contains(at->point)) {
            return link;
        }
    }
    return std::nullopt;
}

// A link inside the document goes through jumpTo, so that goBack can return from it. Other
// addresses are only announced, not opened here, and a link with neither does nothing.
void PageView::activateLink(const pdf::PdfLink& link) {
    if (link.isInternal()) {
        jumpTo(link.destination);
    } else if (!link.url.isEmpty()) {
        emit externalLinkActivated(link.url);
    }
}

QString PageView::selectedText() const {
    if (!m_selection || !m_text) {
        return {};
    }
    return spanText(*m_text->words(m_selection->page), m_selection->span);
}

// The line boxes are worked out once, in the page's own coordinates, and mapped at each painting,
// so scrolling and zooming need no new ones.
void PageView::selectSpan(int page, const TextSpan& span) {
    if (!m_text || page < 0 || page >= pageCount()) {
        return;
    }
    m_selection = Selection{page, span, spanLineBoxes(*m_text->words(page), span)};
    viewport()->update();
    emit selectionChanged();
}

void PageView::selectAllOnPage() {
    if (!m_text || pageCount() == 0) {
        return;
    }
    if (const std::optional<TextSpan> all = wholePage(*m_text->words(m_currentPage))) {
        selectSpan(m_currentPage, *all);
    }
}

void PageView::clearSelection() {
    if (!m_selection) {
        return;
    }
    m_selection.reset();
    viewport()->update();
    emit selectionChanged();
}

// Fits the layout and both scroll bars to the viewport and the zoom. Content 5000 high in a
// viewport of 800 gives a range of 0 to 4200; content that fits gives 0 to 0. It neither paints
// nor asks for images: the callers do that after scrolling.
void PageView::relayout() {
    // A range that shrinks moves the scroll bar; that is no scrolling by the user.
    const bool scrollingToPage = m_scrollingToPage;
    m_scrollingToPage = true;
    m_layoutScale = scale();
    m_layout.update(m_layoutScale, viewport()->width());
    const QSize content = m_layout.contentSize();
    const QSize view = viewport()->size();
    verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(kArrowScrollPixels);
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    // Put back rather than cleared, so that a caller in the middle of its own scroll keeps the
    // flag it set.
    m_scrollingToPage = scrollingToPage;
}

// With a page top of 1012, a gap of 12 and a scale of 2, 100 points down gives 1012 - 12 + 200 =
// 1200, and position() turns that back into (1200 + 12 - 1012) / 2 = 100. Going to a position also
// drops the point a zoom was holding, or the next resize would pull the view back to it.
void PageView::scrollToPosition(ViewPosition position) {
    if (position.page < 0 || position.page >= pageCount()) {
        return;
    }
    m_centreAfterZoom.reset();
    m_scrollingToPage = true;
    verticalScrollBar()->setValue(m_layout.pageRect(position.page).top() - PageLayout::kGap +
                                  qRound(position.top * scale()));
    m_scrollingToPage = false;
}

void PageView::centreOn(const PagePoint& point) {
    const QPointF content = pageToContent(point.page).map(point.point);
    m_scrollingToPage = true;
    verticalScrollBar()->setValue(qRound(content.y() - viewport()->height() / 2.0));
    horizontalScrollBar()->setValue(qRound(content.x() - viewport()->width() / 2.0));
    m_scrollingToPage = false;
    // Chosen after the scroll, since the page now most in view need not be the one `point` lies
    // on.
    setCurrentPage(m_layout.mostVisiblePage(verticalScrollBar()->value(), viewport()->height()));
}

// Unlike position(), it goes by the page at the top edge, which need not be the current one, so
// that a resize keeps the line at the top. It needs at least one page: with none, the clamp's
// bounds would be reversed.
ViewPosition PageView::topPosition() const {
    const int top = verticalScrollBar()->value();
    const int page = std::clamp(m_layout.pagesIn(top, 1).first, 0, pageCount() - 1);
    const int into = top + PageLayout::kGap - m_layout.pageRect(page).top();
    return {page, std::max(0.0, into / m_layoutScale)};
}

// In the fit-page zoom another page can mean another scale, hence the new layout. The scroll
// position is not adapted to it: goToPosition and showCurrentMatch scroll after this call.
void PageView::setCurrentPage(int page) {
    if (page == m_currentPage) {
        return;
    }
    m_currentPage = page;
    if (m_zoomMode == ZoomMode::FitPage) {
        relayout();
    }
    emit currentPageChanged(page);
}

// Starts a new round of drawing that ends in one announcement. The raised count makes an
// announcement still queued from the round before drop itself.
void PageView::renderAnew(RequestTiming timing) {
    m_highlights.clear();
    m_drawPending = true;
    ++m_renderings;
    scheduleRequest(timing);
    // A page gone to that is being read ahead comes in a few milliseconds: the page shown
    // before stays until then rather than a blank page flashing up.
    if (!hasAnyImage(m_currentPage) && timing == RequestTiming::Now) {
        m_blankWait.start();
    } else {
        viewport()->update();
    }
    // If the cache already holds the whole current page, no delivery is awaited that would
    // announce it.
    announceIfDrawn();
}

void PageView::scheduleRequest(RequestTiming timing) {
    if (timing == RequestTiming::Now) {
        postRequest();
        return;
    }
    if (timing == RequestTiming::WhenZoomingPauses) {
        m_request.start(kZoomPauseMilliseconds);
        return;
    }
    // Each scroll step restarts the short timer. Once 150 ms have passed without a pause, the
    // distance decides: 300 pixels in a viewport 800 high posts a request, while 2000 pixels
    // starts a new measure from here.
    const int at = verticalScrollBar()->value();
    if (!m_request.isActive()) {
        m_scrollingSince.start();
        m_scrolledFrom = at;
    }
    if (m_scrollingSince.elapsed() < kLongestScrollWaitMilliseconds) {
        m_request.start(kScrollPauseMilliseconds);
        return;
    }
    // Scrolling on slowly, the pages coming into view are read; flying past them, they are not.
    if (std::abs(at - m_scrolledFrom) < viewport()->height()) {
        postRequest();
        return;
    }
    m_scrollingSince.start();
    m_scrolledFrom = at;
    m_request.start(kScrollPauseMilliseconds);
}

void PageView::postRequest() {
    // The posted call does the timer's work too; left running, the timer would ask a second time.
    m_request.stop();
    // A posted call comes before the painting, which Qt posts at a lower priority: the
    // renderer starts on the page while the window paints.
    m_postedRequest.post();
}

// Reads the scroll position and scale when it runs, not when it was scheduled, so changes made in
// between are taken in. It hands over the whole list each time, in order of urgency and without
// what the cache holds; the list may be empty.
void PageView::requestVisiblePages() {
    if (pageCount() == 0 || m_holding) {
        return;
    }
    const QRect shown = shownContent();
    const auto [first, last] = m_layout.pagesIn(shown.top(), shown.height());
    // The current page first, then the rest in view, then the next and the previous page for
    // paging, if they are rendered whole: tiles ahead would cost as much again as those in view,
    // and a page zoomed in so far is read a screen at a time.
    std::vector<RenderKey> inView = keysShowing(m_currentPage, shown);
    for (int page = first; page <= last; ++page) {
        if (page != m_currentPage) {
            const std::vector<RenderKey> keys = keysShowing(page, shown);
            inView.insert(inView.end(), keys.begin(), keys.end());
        }
    }
    std::vector<RenderKey> ahead;
    for (int page : {last + 1, first - 1}) {
        if (page >= 0 && page < pageCount() && isRenderedWhole(page)) {
            ahead.push_back({page, scaleMilli(), quarterTurns()});
        }
    }
    std::vector<RenderKey> wanted;
    // Room for what is wanted; while an image in view is still to come, as much again for the
    // stand-ins of another zoom.
    size_t inViewBytes = 0;
    size_t aheadBytes = 0;
    bool waiting = false;
    // Tiles at the right and bottom edges are cut to the image, so each counts with its own size.
    const auto bytesOfKey = [this](const RenderKey& key) {
        return bytesOf(key.tile.isEmpty() ? pageImageSize(key.page) : key.tile.size());
    };
    for (const RenderKey& key : inView) {
        inViewBytes += bytesOfKey(key);
        if (!m_cache.contains(key)) {
            wanted.push_back(key);
            waiting = true;
        }
    }
    for (const RenderKey& key : ahead) {
        aheadBytes += bytesOfKey(key);
        if (!m_cache.contains(key)) {
            wanted.push_back(key);
        }
    }
    m_cache.setBudget(inViewBytes + aheadBytes + (waiting ? inViewBytes : 0));
    m_renderer->request(std::move(wanted));
}

// A null image means the page could not be rendered. A grey one is cached under the same key, so
// that the page counts as drawn and is not asked for again at once; pageRendered is not emitted
// for it.
void PageView::receive(RenderKey key, QImage image) {
    if (image.isNull()) {
        image = QImage(key.tile.isEmpty() ? pageImageSize(key.page) : key.tile.size(),
                       QImage::Format_RGB32);
        image.fill(kUnreadablePage);
    } else {
        emit pageRendered(key.page);
    }
    // Makes drawImage, given only a point, draw the image at its size in the viewport: 1000 pixels
    // at a ratio of 2 cover 500.
    image.setDevicePixelRatio(devicePixelRatioF());
    m_cache.insert(key, image);
    // Started again by each image, so memory is given back only after the last of a run.
    m_pagingPause.start();
    // An image of an earlier zoom or turn stays in the cache, but repaints and announces nothing.
    if (key.scaleMilli == scaleMilli() && key.quarterTurns == quarterTurns()) {
        // A page read ahead out of view needs no painting.
        const auto [first, last] =
            m_layout.pagesIn(verticalScrollBar()->value(), viewport()->height());
        // The page shown before still fills the viewport, so all of it is repainted, not just the
        // place of this image.
        if (key.page == m_currentPage && m_blankWait.isActive()) {
            m_blankWait.stop();
            viewport()->update();
        } else if (key.page >= first && key.page <= last) {
            viewport()->update(placeOf(key.page, key, image.size()).toAlignedRect());
        }
        announceIfDrawn();
    }
}

void PageView::correctPageSizes(int first, const std::vector<QSizeF>& sizes) {
    // Sizes only come for pages that exist, so there is a current page.
    const int oldScaleMilli = scaleMilli();
    // Measured before the sizes change. If the pages above grow and move the current page's top
    // from 5000 to 5400, a view at 5100 goes to 5500 and shows the same lines.
    const int intoCurrentPage =
        verticalScrollBar()->value() - m_layout.pageRect(m_currentPage).top();
    if (!m_layout.setPageSizes(first, sizes)) {
        return;
    }
    relayout();
    // Compared in thousandths, as the render keys are: while these agree, the images in the cache
    // still fit. A fit mode can get another scale here, and then the old offset in pixels no
    // longer holds.
    if (scaleMilli() != oldScaleMilli) {
        scrollToPosition({m_currentPage, 0});
        renderAnew();
        emit zoomChanged();
        return;
    }
    m_scrollingToPage = true;
    verticalScrollBar()->setValue(m_layout.pageRect(m_currentPage).top() + intoCurrentPage);
    m_scrollingToPage = false;
    if (m_selection) {
        selectSpan(m_selection->page, m_selection->span);
    }
    scheduleRequest(RequestTiming::Now);
    viewport()->update();
}

void PageView::announceIfDrawn() {
    if (!m_drawPending || !isSharp(m_currentPage)) {
        return;
    }
    // Cleared at once, so that further deliveries do not announce the same round again.
    m_drawPending = false;
    // Announced from the event loop, after the caller that changed the view has returned; a
    // rendering begun meanwhile (a resize the change brought) announces itself instead.
    ++m_announcementsPending;
    QTimer::singleShot(0, this, [this, rendering = m_renderings] {
        --m_announcementsPending;
        if (rendering != m_renderings) {
            return;
        }
        m_insidePageDrawn = true;
        emit currentPageDrawn();
        m_insidePageDrawn = false;
        // After the signal, so that highlights added by its handlers are there to scroll to. The
        // exchange clears the wish, and the scroll happens once.
        if (std::exchange(m_revealHighlight, false)) {
            showFirstHighlight();
        }
    });
}

void PageView::paintBoxes(QPainter& painter, int page, const std::vector<QRectF>& boxes,
                          const QColor& color) const {
    for (const QRectF& box : boxes) {
        painter.fillRect(pageToViewport(page, box), color);
    }
}

void PageView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const int top = verticalScrollBar()->value();
    const int left = horizontalScrollBar()->value();
    const auto [first, last] = m_layout.pagesIn(top, viewport()->height());
    // The background only where no page lies: filling under the pages too would write every
    // pixel twice.
    QRegion background = event->region();
    for (int page = first; page <= last; ++page) {
        background -= m_layout.pageRect(page).translated(-left, -top);
    }
    for (const QRect& rect : background) {
        painter.fillRect(rect, kBackground);
    }
    const QRect shown = shownContent();
    for (int page = first; page <= last; ++page) {
        const std::vector<RenderKey> keys = keysShowing(page, shown);
        if (!isSharp(page)) {
            // Under what is missing, the page at another zoom, stretched, or blank paper.
            painter.fillRect(m_layout.pageRect(page).translated(-left, -top), Qt::white);
            for (const RenderedImage& standIn :
                 m_cache.standIns(page, quarterTurns(), scaleMilli())) {
                painter.drawImage(placeOf(page, standIn.key, standIn.image.size()), standIn.image);
            }
        }
        for (const RenderKey& key : keys) {
            if (std::optional<QImage> image = m_cache.find(key)) {
                // Drawn at a point rather than into a rectangle, so that the image is not
                // resampled; its device pixel ratio gives the size.
                painter.drawImage(placeOf(page, key, image->size()).topLeft(), *image);
            }
        }
    }
    const QTransform contentToViewport = QTransform::fromTranslate(-left, -top);
    for (int page = first; page <= last; ++page) {
        m_highlights.paint(painter, page, pageToContent(page) * contentToViewport);
    }
    // Multiplying keeps the glyphs dark while the paper takes the marking colour.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    if (m_find && m_find->isShown()) {
        for (int page = first; page <= last; ++page) {
            // A half-open range of indices into the matches of the whole document, so they compare
            // directly with current(), and a current of -1 marks none.
            const auto [begin, end] = m_find->matchesOn(page);
            for (size_t index = begin; index < end; ++index) {
                const bool current = static_cast<int>(index) == m_find->current();
                paintBoxes(painter, page, m_find->boxes(index),
                           current ? kCurrentFindMatch : kFindMatch);
            }
        }
    }
    if (m_selection && m_selection->page >= first && m_selection->page <= last) {
        paintBoxes(painter, m_selection->page, m_selection->boxes,
                   palette().color(QPalette::Highlight).lighter(160));
    }
}

void PageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The top line stays, or the point a zoom just put in the middle.
    const ViewPosition before = m_zoomMode == ZoomMode::FitPage || pageCount() == 0
                                    ? ViewPosition{m_currentPage, 0}
                                    : topPosition();
    // `before` had to be read first: this replaces the page tops and the scale it was measured
    // with.
    relayout();
    // centreOn leaves the point set, so several resizes before the queued reset all keep it in the
    // middle.
    if (m_centreAfterZoom) {
        centreOn(*m_centreAfterZoom);
        renderAnew(RequestTiming::WhenZoomingPauses);
    } else {
        scrollToPosition(before);
        renderAnew();
    }
    // In the fit modes a new size is a new zoom, and the page box shows it.
    if (m_zoomMode != ZoomMode::Fixed) {
        emit zoomChanged();
    }
}

// The distances are not used: the scroll bars already hold the new place, and the viewport is
// repainted from there. When another page becomes the one most in view, a new round starts, so
// that currentPageDrawn follows for it too.
void PageView::scrollContentsBy(int, int) {
    // A scroll of the view's own (going to a page, a new layout) paints when its caller says.
    if (m_scrollingToPage) {
        return;
    }
    const int page = m_layout.mostVisiblePage(verticalScrollBar()->value(), viewport()->height());
    if (page >= 0 && page != m_currentPage) {
        setCurrentPage(page);
        renderAnew(RequestTiming::WhenScrollingPauses);
        return;
    }
    scheduleRequest(RequestTiming::WhenScrollingPauses);
    viewport()->update();
}

void PageView::keyPressEvent(QKeyEvent* event) {
    // -1 in a document without pages; goToPage turns that away.
    const int last = pageCount() - 1;
    // j, k and the space bar as in the other viewers of the desktop: a line, a screen.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool shifted = event->modifiers() == Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_PageDown:
    case Qt::Key_Right:
        turnPage(1);
        break;
    case Qt::Key_PageUp:
    case Qt::Key_Left:
        turnPage(-1);
        break;
    case Qt::Key_J:
    case Qt::Key_K:
        if (!plain) {
            QAbstractScrollArea::keyPressEvent(event);
            break;
        }
        verticalScrollBar()->triggerAction(event->key() == Qt::Key_J
                                               ? QAbstractSlider::SliderSingleStepAdd
                                               : QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Space:
        // A viewport 800 high moves by 760. One 60 high would leave only 20, so the move is at
        // least one line, 40.
        if (!plain && !shifted) {
            QAbstractScrollArea::keyPressEvent(event);
            break;
        }
        // A screen less a line, so that the lines last read stay in view.
        verticalScrollBar()->setValue(
            verticalScrollBar()->value() +
            (shifted ? -1 : 1) *
                std::max(kArrowScrollPixels, viewport()->height() - kArrowScrollPixels));
        break;
    case Qt::Key_Home:
        goToPage(0);
        break;
    case Qt::Key_End:
        goToPage(last);
        break;
    case Qt::Key_Down:
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_Up:
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void PageView::contextMenuEvent(QContextMenuEvent* event) {
    emit contextMenuRequested(event->globalPos(), event->pos());
}

} // namespace falbrix::view
