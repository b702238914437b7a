/*
 * Lays the pages out as equal cells in one column and paints each from a cache that a renderer
 * fills. Scrolling, resizing, turning, showing and corrected page sizes lead to a posted request,
 * which works out the pages in view, sets the cache's budget and asks for the missing pictures;
 * receive stores each one and repaints its place. Cell height, scroll position and page sizes
 * together decide where a page lies, so relayout has to follow a change of the cell height. Until
 * the file is opened m_sizes is empty, and the strip counts no pages.
 */
#include "viewer/view/thumbnail_strip.h"

#include "viewer/pdf/pdf_document.h"
#include "viewer/view/page_geometry.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace falbrix::view {

namespace {

constexpr int kMargin = 8;
constexpr int kWidestPicture = 160;
constexpr int kFrame = 3;
const QColor kUnreadablePage(0xe0, 0xe0, 0xe0);

} // namespace

ThumbnailStrip::ThumbnailStrip(QWidget* parent)
    : QAbstractScrollArea(parent), m_cache(0),
      m_postedRequest(this, [this] { requestPagesInView(); }) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    // Qt no longer clears the viewport before painting, so paintEvent has to fill the whole
    // exposed area itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

ThumbnailStrip::~ThumbnailStrip() {
    // Stop the thread before the object it delivers to goes away.
    m_renderer.reset();
}

// Pictures already cached are still painted. While m_holding is set, requestPagesInView returns at
// once, so scrolling or resizing asks for nothing either.
void ThumbnailStrip::holdRendering() {
    m_holding = true;
    if (m_renderer) {
        m_renderer->request({});
    }
}

// The renderer goes before the object it delivers to, as in the destructor. The cache must be
// emptied because its keys hold page, scale and turns but not the file, so old pictures would pass
// for the new document's. The current page and the turns are kept, so a file read anew opens at
// the same place.
void ThumbnailStrip::setDocument(const QString& path) {
    m_holding = false;
    m_renderer.reset();
    m_deliveries.reset();
    m_cache = RenderCache(0);
    m_path = path;
    m_opened = false;
    m_sizes.clear();
    openIfShown();
    relayout();
    viewport()->update();
}

void ThumbnailStrip::openIfShown() {
    if (m_opened || m_path.isEmpty() || !isVisible()) {
        return;
    }
    // Set before the file is tried, so one that can't be opened isn't tried again each time the
    // strip shows, only after the next setDocument.
    m_opened = true;
    std::unique_ptr<pdf::PdfDocument> document = pdf::PdfDocument::open(m_path);
    if (!document || document->pageCount() == 0) {
        return;
    }
    // Every page at the first one's size until the renderer has read the others.
    m_sizes.assign(static_cast<size_t>(document->pageCount()), document->pageSize(0));
    m_deliveries = std::make_unique<QObject>();
    m_renderer = PageRenderer::deliveringTo(
        m_deliveries.get(), std::move(document),
        [this](RenderKey key, QImage image) { receive(key, image); },
        [this](int first, std::vector<QSizeF> sizes) { correctSizes(first, sizes); });
    // The scroll bar needs its new range first; until then it would cut the value setCurrentPage
    // gives it to the old one.
    relayout();
    setCurrentPage(m_currentPage);
    requestSoon();
}

// A page past the end is remembered but not scrolled to, so a page set before the file is opened
// takes effect in openIfShown. The strip stays put if the whole cell is already in view.
// Otherwise, with cells of 200 in a viewport of 500, page 10 starts at 2000 and the strip scrolls
// to 2000 - 150 = 1850.
void ThumbnailStrip::setCurrentPage(int page) {
    m_currentPage = std::max(0, page);
    if (m_currentPage < pageCount()) {
        const int top = m_currentPage * cellSize().height();
        const int shownTop = verticalScrollBar()->value();
        if (top < shownTop || top + cellSize().height() > shownTop + viewport()->height()) {
            // In the middle, or from its top when the strip is lower than a picture.
            verticalScrollBar()->setValue(
                top - std::max(0, (viewport()->height() - cellSize().height()) / 2));
        }
    }
    viewport()->update();
}

void ThumbnailStrip::setQuarterTurns(int quarterTurns) {
    const int turns = normalizedQuarterTurns(quarterTurns);
    if (turns == m_quarterTurns) {
        return;
    }
    m_quarterTurns = turns;
    relayout();
    requestSoon();
    viewport()->update();
}

// A viewport 200 wide leaves 184 between the margins, cut to 160; a first page of 595 by 842
// points then makes the box 226 high. Without a page size the ratio is that of an upright A4
// sheet.
QSize ThumbnailStrip::boxSize() const {
    const int width = std::clamp(viewport()->width() - 2 * kMargin, 1, kWidestPicture);
    // As high as the first page is for its width; other pages fit into the same box.
    const QSizeF first =
        m_sizes.empty() ? QSizeF(1, std::sqrt(2.0)) : turnedSize(m_sizes.front(), m_quarterTurns);
    const double aspect = first.width() > 0 ? first.height() / first.width() : std::sqrt(2.0);
    return QSize(width, std::max(1, static_cast<int>(std::lround(width * aspect))));
}

// The margins alone keep the height above zero, which pagesInView and mousePressEvent need, as
// they divide by it.
QSize ThumbnailStrip::cellSize() const {
    return QSize(viewport()->width(), boxSize().height() + fontMetrics().height() + 2 * kMargin);
}

int ThumbnailStrip::boxTop(int page) const {
    return page * cellSize().height() + kMargin - verticalScrollBar()->value();
}

// The smaller ratio makes the page fit both ways, and the rest is shared out evenly around it. In
// a box of 160 by 226 a page of 842 by 595 becomes about 160 by 113 and sits 56 below the box's
// top. The page must be in range, or at() throws.
QRect ThumbnailStrip::pictureRect(int page) const {
    const QSize box = boxSize();
    const QSizeF shown = turnedSize(m_sizes.at(static_cast<size_t>(page)), m_quarterTurns);
    const double fit = std::min(box.width() / shown.width(), box.height() / shown.height());
    const QSize size(std::max(1, static_cast<int>(shown.width() * fit)),
                     std::max(1, static_cast<int>(shown.height() * fit)));
    return QRect(QPoint((viewport()->width() - size.width()) / 2,
                        boxTop(page) + (box.height() - size.height()) / 2),
                 size);
}

// First and last page, both included; without pages the pair is 0 and -1, so loops over it don't
// run. With cells of 258, scrolled to 600 in a viewport of 500, it is 600 / 258 = 2 to 1100 / 258
// = 4.
std::pair<int, int> ThumbnailStrip::pagesInView() const {
    if (m_sizes.empty()) {
        return {0, -1};
    }
    const int cell = cellSize().height();
    const int top = verticalScrollBar()->value();
    return {std::min(pageCount() - 1, top / cell),
            std::min(pageCount() - 1, (top + viewport()->height()) / cell)};
}

RenderKey ThumbnailStrip::keyOf(int page) const {
    // Sharp on a screen of any pixel ratio.
    const QSizeF shown = turnedSize(m_sizes.at(static_cast<size_t>(page)), m_quarterTurns);
    // The key holds the scale in thousandths of a device pixel per point, as a whole number: 160
    // pixels for 595 points at a pixel ratio of 2 gives 537. Tiny differences in scale thus share
    // one picture.
    const double pixelsPerPoint = pictureRect(page).width() / shown.width() * devicePixelRatioF();
    return {page, std::max(1, static_cast<int>(pixelsPerPoint * 1000.0)), m_quarterTurns};
}

void ThumbnailStrip::relayout() {
    const int height = pageCount() * cellSize().height();
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(cellSize().height() / 4 + 1);
}

// The neighbours just outside the view aren't looked up in the cache here; only the renderer's own
// state tells of them.
bool ThumbnailStrip::isIdle() const {
    if (!m_renderer) {
        return !m_postedRequest.isPosted();
    }
    const auto [first, last] = pagesInView();
    for (int page = first; page <= last; ++page) {
        if (!m_cache.contains(keyOf(page))) {
            return false;
        }
    }
    return !m_postedRequest.isPosted() && m_renderer->idle();
}

void ThumbnailStrip::requestSoon() {
    if (m_renderer) {
        m_postedRequest.post();
    }
}

// Runs from the posted call, so it goes by the scroll position and sizes of that moment, not those
// when it was posted.
void ThumbnailStrip::requestPagesInView() {
    if (!m_renderer || m_holding) {
        return;
    }
    const auto [first, last] = pagesInView();
    std::vector<RenderKey> wanted;
    size_t budget = 0;
    for (int page = std::max(0, first - 1); page <= std::min(pageCount() - 1, last + 1); ++page) {
        const RenderKey key = keyOf(page);
        const QRect picture = pictureRect(page);
        // Four bytes a pixel, with sides rounded up: 160 by 226 at a pixel ratio of 2 counts 321 *
        // 453 * 4 = 581652 bytes. Pages already cached are counted too, so the budget is for the
        // whole stretch and not just for what is missing.
        budget += static_cast<size_t>(picture.width() * devicePixelRatioF() + 1) *
                  static_cast<size_t>(picture.height() * devicePixelRatioF() + 1) * 4u;
        if (!m_cache.contains(key)) {
            wanted.push_back(key);
        }
    }
    m_cache.setBudget(budget);
    m_renderer->request(std::move(wanted));
}

void ThumbnailStrip::receive(RenderKey key, QImage image) {
    // An unreadable page gets a grey picture under the same key, so it counts as cached: it isn't
    // asked for again and doesn't keep isIdle from turning true.
    if (image.isNull()) {
        const QRect picture = pictureRect(key.page);
        image = QImage(picture.size(), QImage::Format_RGB32);
        image.fill(kUnreadablePage);
    }
    m_cache.insert(key, image);
    viewport()->update(pictureRect(key.page));
}

// A page's size goes into its picture's place and its key, so pictures are requested again even
// when the cells keep their height.
void ThumbnailStrip::correctSizes(int first, const std::vector<QSizeF>& sizes) {
    for (size_t index = 0; index < sizes.size(); ++index) {
        const size_t page = static_cast<size_t>(first) + index;
        if (page < m_sizes.size()) {
            m_sizes[page] = sizes[index];
        }
    }
    // The first page sets the cells' height.
    if (first == 0) {
        relayout();
    }
    requestSoon();
    viewport()->update();
}

void ThumbnailStrip::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    const auto [first, last] = pagesInView();
    for (int page = first; page <= last; ++page) {
        const QRect picture = pictureRect(page);
        if (page == m_currentPage) {
            // Painted before the picture, which covers all but a border of kFrame pixels.
            painter.fillRect(picture.adjusted(-kFrame, -kFrame, kFrame, kFrame),
                             palette().color(QPalette::Highlight));
        }
        std::optional<QImage> image = m_cache.find(keyOf(page));
        if (!image) {
            // A picture of another scale, such as from before a resize, is stretched into place
            // until the right one arrives. It must have the same turns, or the page would show the
            // wrong way round.
            image = m_cache.findAnyScale(page, m_quarterTurns);
        }
        if (image) {
            painter.drawImage(picture, *image);
        } else {
            painter.fillRect(picture, Qt::white);
        }
        const QRect label(0, boxTop(page) + boxSize().height() + kMargin / 2, viewport()->width(),
                          fontMetrics().height());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(label, Qt::AlignCenter, QString::number(page + 1));
    }
}

void ThumbnailStrip::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
    requestSoon();
}

void ThumbnailStrip::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    // The strip already counts as visible here, so a file set while it was hidden is opened now.
    openIfShown();
    requestSoon();
}

// Nothing is shifted on screen: positions are worked out from the scroll bar's value, so a full
// repaint puts each page in its new place.
void ThumbnailStrip::scrollContentsBy(int, int) {
    requestSoon();
    viewport()->update();
}

void ThumbnailStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_sizes.empty()) {
        return;
    }
    // The whole cell counts, margins and number included: a click at 300 with the strip scrolled
    // to 600 and cells of 258 is 900 / 258 = page 3, labelled 4. The frame doesn't move here, only
    // when setCurrentPage is called.
    const int page =
        (event->position().toPoint().y() + verticalScrollBar()->value()) / cellSize().height();
    if (page >= 0 && page < pageCount()) {
        emit pageChosen(page);
    }
}

} // namespace falbrix::view
