/*
 * Paints one page at a time, fitted to the window, from a cache that the renderer fills.
 * renderAnew() serves a new page, a resize, a refresh and a corrected page size alike, asking for
 * the images not cached yet. The page is announced once its image at the current scale is cached,
 * at once or when receive() brings it. Highlights last until the next rendering, so a
 * currentPageDrawn handler has to put them on again.
 */
#include "viewer/view/presentation_view.h"

#include "viewer/pdf/pdf_document.h"
#include "viewer/view/page_geometry.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace falbrix::view {

// An empty document is turned away because the constructor reads page 0's size and clamps to the
// last page. The window returned is not shown yet.
PresentationView* PresentationView::open(const QString& path, int page, int quarterTurns) {
    std::unique_ptr<pdf::PdfDocument> document = pdf::PdfDocument::open(path);
    if (!document || document->pageCount() == 0) {
        return nullptr;
    }
    return new PresentationView(std::move(document), page, quarterTurns);
}

// The sizes and the page count are read before the body moves the document into the renderer.
// Every page starts at the first page's size until correctSizes() brings others.
PresentationView::PresentationView(std::unique_ptr<pdf::PdfDocument> document, int page,
                                   int quarterTurns)
    : QWidget(nullptr), m_sizes(static_cast<size_t>(document->pageCount()), document->pageSize(0)),
      m_page(std::clamp(page, 0, document->pageCount() - 1)),
      m_quarterTurns(normalizedQuarterTurns(quarterTurns)), m_cache(0) {
    setObjectName(QStringLiteral("Presentation"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Presentation"));
    setCursor(Qt::BlankCursor);
    setFocusPolicy(Qt::StrongFocus);
    m_renderer = PageRenderer::deliveringTo(
        this, std::move(document), [this](RenderKey key, QImage image) { receive(key, image); },
        [this](int first, std::vector<QSizeF> sizes) { correctSizes(first, sizes); });
}

PresentationView::~PresentationView() {
    // Stop the thread before the object it delivers to goes away.
    m_renderer.reset();
}

void PresentationView::goToPage(int page) {
    page = std::clamp(page, 0, pageCount() - 1);
    if (page == m_page) {
        return;
    }
    m_page = page;
    renderAnew();
}

void PresentationView::refresh() {
    // Rendering anew from a handler would clear the highlights it just added and announce the page
    // again, without end.
    if (m_insidePageDrawn) {
        update();
        return;
    }
    renderAnew();
}

void PresentationView::addHighlight(int page, const std::vector<QRectF>& boxes) {
    m_highlights.add(page, boxes);
    update();
}

void PresentationView::renderAnew() {
    m_highlights.clear();
    m_drawPending = true;
    ++m_renderings;
    request();
    update();
    // A page cached already, such as a neighbour read ahead, is not requested, so no delivery
    // would announce it.
    announceIfDrawn();
}

void PresentationView::announceIfDrawn() {
    if (!m_drawPending || !m_cache.contains(keyOf(m_page))) {
        return;
    }
    m_drawPending = false;
    // From the event loop, after the change that drew the page has returned.
    QTimer::singleShot(0, this, [this, rendering = m_renderings] {
        // Two cached pages gone to before the event loop runs queue two announcements: the first
        // holds 5, the counter is at 6, and it is dropped.
        if (rendering != m_renderings) {
            return;
        }
        m_insidePageDrawn = true;
        emit currentPageDrawn();
        m_insidePageDrawn = false;
    });
}

double PresentationView::fitScale(int page) const {
    const QSizeF shown = turnedSize(m_sizes[static_cast<size_t>(page)], m_quarterTurns);
    return std::min(width() / shown.width(), height() / shown.height());
}

RenderKey PresentationView::keyOf(int page) const {
    // A 612 by 792 page, unturned, in a 1920 by 1080 window gets min(3.137, 1.3636) and so the key
    // 1363. The floor of 1 keeps the scale positive in a tiny window.
    return {page, std::max(1, static_cast<int>(fitScale(page) * 1000.0)), m_quarterTurns};
}

QRectF PresentationView::pageArea(int page) const {
    const QSizeF size =
        turnedSize(m_sizes[static_cast<size_t>(page)], m_quarterTurns) * fitScale(page);
    return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

QTransform PresentationView::pageToWidget(int page) const {
    const QPointF topLeft = pageArea(page).topLeft();
    return pageToImage(m_sizes[static_cast<size_t>(page)], fitScale(page), m_quarterTurns) *
           QTransform::fromTranslate(topLeft.x(), topLeft.y());
}

void PresentationView::request() {
    std::vector<RenderKey> wanted;
    size_t budget = 0;
    for (int page : {m_page, m_page + 1, m_page - 1}) {
        if (page < 0 || page >= pageCount()) {
            continue;
        }
        const RenderKey key = keyOf(page);
        // A fitted page covers at most the window, at 4 bytes a pixel: 1920 by 1080 allows
        // 8,294,400 bytes for each page within the document.
        budget += static_cast<size_t>(width()) * static_cast<size_t>(height()) * 4u;
        if (!m_cache.contains(key)) {
            wanted.push_back(key);
        }
    }
    m_cache.setBudget(budget);
    m_renderer->request(std::move(wanted));
}

void PresentationView::receive(RenderKey key, QImage image) {
    if (image.isNull()) {
        return;
    }
    m_cache.insert(key, image);
    // Neighbours are just stored. The key is worked out anew, so an image begun before a resize
    // changed the scale does not count as the page drawn.
    if (key == keyOf(m_page)) {
        update();
        announceIfDrawn();
    }
}

void PresentationView::correctSizes(int first, const std::vector<QSizeF>& sizes) {
    const RenderKey before = keyOf(m_page);
    for (size_t index = 0; index < sizes.size(); ++index) {
        const size_t page = static_cast<size_t>(first) + index;
        if (page < m_sizes.size()) {
            m_sizes[page] = sizes[index];
        }
    }
    // Corrections that leave the shown page's key alone must not clear its highlights or announce
    // it twice.
    if (!(keyOf(m_page) == before)) {
        renderAnew();
    }
}

void PresentationView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    std::optional<QImage> image = m_cache.find(keyOf(m_page));
    if (!image) {
        image = m_cache.findAnyScale(m_page, m_quarterTurns);
    }
    if (!image) {
        return;
    }
    painter.drawImage(pageArea(m_page), *image);
    m_highlights.paint(painter, m_page, pageToWidget(m_page));
}

void PresentationView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    renderAnew();
}

void PresentationView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_N:
        goToPage(m_page + 1);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
    case Qt::Key_Backspace:
    case Qt::Key_P:
        goToPage(m_page - 1);
        break;
    case Qt::Key_Home:
        goToPage(0);
        break;
    case Qt::Key_End:
        goToPage(pageCount() - 1);
        break;
    case Qt::Key_Escape:
    case Qt::Key_F5:
        close();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void PresentationView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        goToPage(m_page + 1);
    } else if (event->button() == Qt::RightButton) {
        goToPage(m_page - 1);
    }
}

void PresentationView::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // Each event turns one page whatever its delta: -120 goes on, 120 goes back.
    if (delta != 0) {
        goToPage(m_page + (delta < 0 ? 1 : -1));
    }
}

void PresentationView::closeEvent(QCloseEvent* event) {
    // Sent while the window still exists; WA_DeleteOnClose deletes it after this event.
    emit finished(m_page);
    QWidget::closeEvent(event);
}

} // namespace falbrix::view
