#include "page_view.h"

#include "pdf/pdf_document.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace falbrix::view {

namespace {
constexpr size_t kCacheBudgetBytes = 96u * 1024u * 1024u;
constexpr double kZoomStep = 1.25;
constexpr int kArrowScrollPixels = 40;
const QColor kBackground(0x80, 0x80, 0x80);
const QColor kUnreadablePage(0xe0, 0xe0, 0xe0);

std::vector<QSizeF> firstPageSizeForAll(const pdf::PdfDocument& document) {
    const int pages = document.pageCount();
    return std::vector<QSizeF>(static_cast<size_t>(pages),
                               pages > 0 ? document.pageSize(0) : QSizeF());
}
} // namespace

PageView::PageView(std::unique_ptr<pdf::PdfDocument> document, QWidget* parent)
    : QAbstractScrollArea(parent), m_layout(firstPageSizeForAll(*document)),
      m_cache(kCacheBudgetBytes), m_highlightColor(0x33, 0x66, 0xff) {
    m_renderer = std::make_unique<PageRenderer>(
        std::move(document),
        [this](RenderKey key, QImage image) {
            QMetaObject::invokeMethod(
                this, [this, key, image = std::move(image)] { receive(key, image); },
                Qt::QueuedConnection);
        },
        [this](int first, std::vector<QSizeF> sizes) {
            QMetaObject::invokeMethod(
                this, [this, first, sizes = std::move(sizes)] { correctPageSizes(first, sizes); },
                Qt::QueuedConnection);
        });
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    relayout();
}

PageView::~PageView() {
    // Stop the thread before the object it delivers to goes away.
    m_renderer.reset();
}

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

void PageView::setZoom(ZoomMode mode, double factor) {
    m_zoomMode = mode;
    if (mode == ZoomMode::Fixed) {
        m_fixedZoom = std::clamp(factor, kMinimumZoom, kMaximumZoom);
    }
    relayout();
    scrollToPage(m_currentPage);
    renderAnew();
    emit zoomChanged();
}

void PageView::zoomIn() {
    setZoom(ZoomMode::Fixed, zoom() * kZoomStep);
}

void PageView::zoomOut() {
    setZoom(ZoomMode::Fixed, zoom() / kZoomStep);
}

void PageView::goToPage(int page) {
    if (page < 0 || page >= pageCount()) {
        return;
    }
    setCurrentPage(page);
    scrollToPage(page);
    renderAnew();
}

void PageView::refresh() {
    if (m_insidePageDrawn) {
        viewport()->update();
        return;
    }
    renderAnew();
}

void PageView::addHighlight(int page, const std::vector<QRectF>& boxes) {
    std::vector<Highlight>& pageHighlights = m_highlights[page];
    for (const QRectF& box : boxes) {
        pageHighlights.push_back({box, m_highlightColor});
    }
    viewport()->update();
}

QRectF PageView::pageToViewport(int page, const QRectF& box) const {
    const double pixelsPerPoint = scale();
    const QRect pageRect = m_layout.pageRect(page);
    return QRectF(pageRect.left() + box.left() * pixelsPerPoint - horizontalScrollBar()->value(),
                  pageRect.top() + box.top() * pixelsPerPoint - verticalScrollBar()->value(),
                  box.width() * pixelsPerPoint, box.height() * pixelsPerPoint);
}

void PageView::relayout() {
    m_layout.update(scale(), viewport()->width());
    const QSize content = m_layout.contentSize();
    const QSize view = viewport()->size();
    verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(kArrowScrollPixels);
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
}

void PageView::scrollToPage(int page) {
    if (page < 0 || page >= pageCount()) {
        return;
    }
    m_scrollingToPage = true;
    verticalScrollBar()->setValue(m_layout.pageRect(page).top() - PageLayout::kGap);
    m_scrollingToPage = false;
}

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

void PageView::renderAnew() {
    m_highlights.clear();
    m_drawPending = true;
    ++m_renderings;
    scheduleRequest();
    viewport()->update();
    announceIfDrawn();
}

void PageView::scheduleRequest() {
    if (m_requestScheduled) {
        return;
    }
    m_requestScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_requestScheduled = false;
        requestVisiblePages();
    });
}

void PageView::requestVisiblePages() {
    const int milli = scaleMilli();
    auto [first, last] = m_layout.pagesIn(verticalScrollBar()->value(), viewport()->height());
    // The current page first, then what is in view, then one page either side for paging.
    std::vector<int> pages{m_currentPage};
    for (int page = first; page <= last; ++page) {
        pages.push_back(page);
    }
    pages.push_back(last + 1);
    pages.push_back(first - 1);
    std::vector<RenderKey> wanted;
    for (int page : pages) {
        const RenderKey key{page, milli};
        if (page >= 0 && page < pageCount() && !m_cache.contains(key) &&
            std::find(wanted.begin(), wanted.end(), key) == wanted.end()) {
            wanted.push_back(key);
        }
    }
    m_renderer->request(std::move(wanted));
}

void PageView::receive(RenderKey key, QImage image) {
    if (image.isNull()) {
        const QSize size = m_layout.pageRect(key.page).size();
        image = QImage(size, QImage::Format_RGB32);
        image.fill(kUnreadablePage);
    }
    m_cache.insert(key, image);
    if (key.scaleMilli == scaleMilli()) {
        viewport()->update();
        announceIfDrawn();
    }
}

void PageView::correctPageSizes(int first, const std::vector<QSizeF>& sizes) {
    // Sizes only come for pages that exist, so there is a current page.
    const int oldScaleMilli = scaleMilli();
    const int intoCurrentPage =
        verticalScrollBar()->value() - m_layout.pageRect(m_currentPage).top();
    if (!m_layout.setPageSizes(first, sizes)) {
        return;
    }
    m_scrollingToPage = true;
    relayout();
    m_scrollingToPage = false;
    if (scaleMilli() != oldScaleMilli) {
        scrollToPage(m_currentPage);
        renderAnew();
        emit zoomChanged();
        return;
    }
    m_scrollingToPage = true;
    verticalScrollBar()->setValue(m_layout.pageRect(m_currentPage).top() + intoCurrentPage);
    m_scrollingToPage = false;
    scheduleRequest();
    viewport()->update();
}

void PageView::announceIfDrawn() {
    if (!m_drawPending || !m_cache.contains({m_currentPage, scaleMilli()})) {
        return;
    }
    m_drawPending = false;
    // Announced from the event loop, after the caller that changed the view has returned; a
    // rendering begun meanwhile (a resize the change brought) announces itself instead.
    QTimer::singleShot(0, this, [this, rendering = m_renderings] {
        if (rendering != m_renderings) {
            return;
        }
        m_insidePageDrawn = true;
        emit currentPageDrawn();
        m_insidePageDrawn = false;
    });
}

void PageView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), kBackground);
    const int top = verticalScrollBar()->value();
    const int left = horizontalScrollBar()->value();
    const int milli = scaleMilli();
    const auto [first, last] = m_layout.pagesIn(top, viewport()->height());
    for (int page = first; page <= last; ++page) {
        const QRect target = m_layout.pageRect(page).translated(-left, -top);
        if (std::optional<QImage> image = m_cache.find({page, milli})) {
            painter.drawImage(target.topLeft(), *image);
        } else if (std::optional<QImage> standIn = m_cache.findAnyScale(page)) {
            painter.drawImage(target, *standIn);
        } else {
            painter.fillRect(target, Qt::white);
        }
    }
    // Multiplying keeps the glyphs dark while the paper takes the highlight colour.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    for (const auto& [page, pageHighlights] : m_highlights) {
        if (page < first || page > last) {
            continue;
        }
        for (const Highlight& highlight : pageHighlights) {
            painter.fillRect(pageToViewport(page, highlight.box), highlight.color);
        }
    }
}

void PageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
    scrollToPage(m_currentPage);
    renderAnew();
    // In the fit modes a new size is a new zoom, and the page box shows it.
    if (m_zoomMode != ZoomMode::Fixed) {
        emit zoomChanged();
    }
}

void PageView::scrollContentsBy(int, int) {
    if (!m_scrollingToPage) {
        const int page =
            m_layout.mostVisiblePage(verticalScrollBar()->value(), viewport()->height());
        if (page >= 0 && page != m_currentPage) {
            setCurrentPage(page);
            renderAnew();
            return;
        }
    }
    scheduleRequest();
    viewport()->update();
}

void PageView::keyPressEvent(QKeyEvent* event) {
    const int last = pageCount() - 1;
    switch (event->key()) {
    case Qt::Key_PageDown:
    case Qt::Key_Right:
        goToPage(std::min(m_currentPage + 1, last));
        break;
    case Qt::Key_PageUp:
    case Qt::Key_Left:
        goToPage(std::max(m_currentPage - 1, 0));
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

} // namespace falbrix::view
