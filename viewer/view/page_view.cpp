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
    : QAbstractScrollArea(parent), layout_(firstPageSizeForAll(*document)),
      cache_(kCacheBudgetBytes), highlightColor_(0x33, 0x66, 0xff) {
    renderer_ = std::make_unique<PageRenderer>(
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
    renderer_.reset();
}

double PageView::scale() const {
    switch (zoomMode_) {
    case ZoomMode::FitWidth:
        return layout_.fitWidthScale(viewport()->width());
    case ZoomMode::FitPage:
        return layout_.fitPageScale(currentPage_, viewport()->size());
    case ZoomMode::Fixed:
        break;
    }
    return fixedZoom_ * kPixelsPerPointAtFullSize;
}

double PageView::zoom() const {
    return scale() / kPixelsPerPointAtFullSize;
}

void PageView::setZoom(ZoomMode mode, double factor) {
    zoomMode_ = mode;
    if (mode == ZoomMode::Fixed) {
        fixedZoom_ = std::clamp(factor, kMinimumZoom, kMaximumZoom);
    }
    relayout();
    scrollToPage(currentPage_);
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
    if (insidePageDrawn_) {
        viewport()->update();
        return;
    }
    renderAnew();
}

void PageView::addHighlight(int page, const std::vector<QRectF>& boxes) {
    std::vector<Highlight>& pageHighlights = highlights_[page];
    for (const QRectF& box : boxes) {
        pageHighlights.push_back({box, highlightColor_});
    }
    viewport()->update();
}

QRectF PageView::pageToViewport(int page, const QRectF& box) const {
    const double pixelsPerPoint = scale();
    const QRect pageRect = layout_.pageRect(page);
    return QRectF(pageRect.left() + box.left() * pixelsPerPoint - horizontalScrollBar()->value(),
                  pageRect.top() + box.top() * pixelsPerPoint - verticalScrollBar()->value(),
                  box.width() * pixelsPerPoint, box.height() * pixelsPerPoint);
}

void PageView::relayout() {
    layout_.update(scale(), viewport()->width());
    const QSize content = layout_.contentSize();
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
    scrollingToPage_ = true;
    verticalScrollBar()->setValue(layout_.pageRect(page).top() - PageLayout::kGap);
    scrollingToPage_ = false;
}

void PageView::setCurrentPage(int page) {
    if (page == currentPage_) {
        return;
    }
    currentPage_ = page;
    if (zoomMode_ == ZoomMode::FitPage) {
        relayout();
    }
    emit currentPageChanged(page);
}

void PageView::renderAnew() {
    highlights_.clear();
    drawPending_ = true;
    ++renderings_;
    scheduleRequest();
    viewport()->update();
    announceIfDrawn();
}

void PageView::scheduleRequest() {
    if (requestScheduled_) {
        return;
    }
    requestScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        requestScheduled_ = false;
        requestVisiblePages();
    });
}

void PageView::requestVisiblePages() {
    const int milli = scaleMilli();
    auto [first, last] = layout_.pagesIn(verticalScrollBar()->value(), viewport()->height());
    // The current page first, then what is in view, then one page either side for paging.
    std::vector<int> pages{currentPage_};
    for (int page = first; page <= last; ++page) {
        pages.push_back(page);
    }
    pages.push_back(last + 1);
    pages.push_back(first - 1);
    std::vector<RenderKey> wanted;
    for (int page : pages) {
        const RenderKey key{page, milli};
        if (page >= 0 && page < pageCount() && !cache_.contains(key) &&
            std::find(wanted.begin(), wanted.end(), key) == wanted.end()) {
            wanted.push_back(key);
        }
    }
    renderer_->request(std::move(wanted));
}

void PageView::receive(RenderKey key, QImage image) {
    if (image.isNull()) {
        const QSize size = layout_.pageRect(key.page).size();
        image = QImage(size, QImage::Format_RGB32);
        image.fill(kUnreadablePage);
    }
    cache_.insert(key, image);
    if (key.scaleMilli == scaleMilli()) {
        viewport()->update();
        announceIfDrawn();
    }
}

void PageView::correctPageSizes(int first, const std::vector<QSizeF>& sizes) {
    // Sizes only come for pages that exist, so there is a current page.
    const int oldScaleMilli = scaleMilli();
    const int intoCurrentPage = verticalScrollBar()->value() - layout_.pageRect(currentPage_).top();
    if (!layout_.setPageSizes(first, sizes)) {
        return;
    }
    scrollingToPage_ = true;
    relayout();
    scrollingToPage_ = false;
    if (scaleMilli() != oldScaleMilli) {
        scrollToPage(currentPage_);
        renderAnew();
        emit zoomChanged();
        return;
    }
    scrollingToPage_ = true;
    verticalScrollBar()->setValue(layout_.pageRect(currentPage_).top() + intoCurrentPage);
    scrollingToPage_ = false;
    scheduleRequest();
    viewport()->update();
}

void PageView::announceIfDrawn() {
    if (!drawPending_ || !cache_.contains({currentPage_, scaleMilli()})) {
        return;
    }
    drawPending_ = false;
    // Announced from the event loop, after the caller that changed the view has returned; a
    // rendering begun meanwhile (a resize the change brought) announces itself instead.
    QTimer::singleShot(0, this, [this, rendering = renderings_] {
        if (rendering != renderings_) {
            return;
        }
        insidePageDrawn_ = true;
        emit currentPageDrawn();
        insidePageDrawn_ = false;
    });
}

void PageView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), kBackground);
    const int top = verticalScrollBar()->value();
    const int left = horizontalScrollBar()->value();
    const int milli = scaleMilli();
    const auto [first, last] = layout_.pagesIn(top, viewport()->height());
    for (int page = first; page <= last; ++page) {
        const QRect target = layout_.pageRect(page).translated(-left, -top);
        if (std::optional<QImage> image = cache_.find({page, milli})) {
            painter.drawImage(target.topLeft(), *image);
        } else if (std::optional<QImage> standIn = cache_.findAnyScale(page)) {
            painter.drawImage(target, *standIn);
        } else {
            painter.fillRect(target, Qt::white);
        }
    }
    // Multiplying keeps the glyphs dark while the paper takes the highlight colour.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    for (const auto& [page, pageHighlights] : highlights_) {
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
    scrollToPage(currentPage_);
    renderAnew();
    // In the fit modes a new size is a new zoom, and the page box shows it.
    if (zoomMode_ != ZoomMode::Fixed) {
        emit zoomChanged();
    }
}

void PageView::scrollContentsBy(int, int) {
    if (!scrollingToPage_) {
        const int page =
            layout_.mostVisiblePage(verticalScrollBar()->value(), viewport()->height());
        if (page >= 0 && page != currentPage_) {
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
        goToPage(std::min(currentPage_ + 1, last));
        break;
    case Qt::Key_PageUp:
    case Qt::Key_Left:
        goToPage(std::max(currentPage_ - 1, 0));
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
