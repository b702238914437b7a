/*
 * One thread owns the document and either renders wished-for keys or, when none wait and a first
 * render is over, reads page sizes. request() swaps the wishes under m_mutex and wakes the thread;
 * run() takes a batch, renders it without the lock and hands the results to the callbacks. With
 * deliveringTo() those callbacks also record what is on its way to the receiver, which request()
 * and idle() take into account.
 */
#include "viewer/view/page_renderer.h"

#include "viewer/pdf/pdf_document.h"

#include <algorithm>
#include <iterator>

namespace falbrix::view {

namespace {
// About a millisecond of reading for a page tree not yet walked.
constexpr int kSizesPerRead = 32;
} // namespace

// m_thread is declared last, so all that run() touches exists before it starts. Without pages no
// size is ever read, so m_allSized must start true or idle() would stay false after a first wish.
PageRenderer::PageRenderer(std::unique_ptr<pdf::PdfDocument> document, Delivery deliver,
                           SizesDelivery deliverSizes)
    : m_document(std::move(document)), m_pageCount(m_document->pageCount()),
      m_deliver(std::move(deliver)), m_deliverSizes(std::move(deliverSizes)),
      m_allSized(m_pageCount == 0), m_thread([this] { run(); }) {}

std::unique_ptr<PageRenderer> PageRenderer::deliveringTo(QObject* receiver,
                                                         std::unique_ptr<pdf::PdfDocument> document,
                                                         Delivery deliver,
                                                         SizesDelivery deliverSizes) {
    // Images come only for wishes, which come after the renderer is known here: the mutex that
    // hands a wish over hands the pointer over too.
    auto self = std::make_shared<PageRenderer*>(nullptr);
    auto renderer = std::make_unique<PageRenderer>(
        std::move(document),
        [receiver, self, deliver = std::move(deliver)](RenderKey key, QImage image) {
            {
                // Noted before posting, and while run() still has the key in m_rendering, so there
                // is no moment when idle() or request() could miss it. The lock is taken here, so
                // deliveries must be made without holding it.
                std::lock_guard<std::mutex> lock((*self)->m_mutex);
                (*self)->m_inFlight.push_back(key);
            }
            QMetaObject::invokeMethod(
                receiver,
                [self, deliver, key, image = std::move(image)] {
                    (*self)->received(key);
                    // Called after received(), so that a request() made from within it can wish
                    // for the same key again.
                    deliver(key, image);
                },
                Qt::QueuedConnection);
        },
        [receiver, self, deliverSizes = std::move(deliverSizes)](int first,
                                                                 std::vector<QSizeF> sizes) {
            {
                std::lock_guard<std::mutex> lock((*self)->m_mutex);
                ++(*self)->m_sizesInFlight;
            }
            QMetaObject::invokeMethod(
                receiver,
                [self, deliverSizes, first, sizes = std::move(sizes)] {
                    (*self)->receivedSizes();
                    deliverSizes(first, sizes);
                },
                Qt::QueuedConnection);
        });
    *self = renderer.get();
    return renderer;
}

void PageRenderer::received(const RenderKey& key) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = std::find(m_inFlight.begin(), m_inFlight.end(), key);
    if (found != m_inFlight.end()) {
        m_inFlight.erase(found);
    }
}

void PageRenderer::receivedSizes() {
    std::lock_guard<std::mutex> lock(m_mutex);
    --m_sizesInFlight;
}

bool PageRenderer::idle() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Once a page is out, the sizes are read while nothing is wished for.
    const bool sizesToRead = m_renderedOnce && !m_allSized;
    return m_wishes.empty() && m_rendering.empty() && !sizesToRead && m_inFlight.empty() &&
           m_sizesInFlight == 0;
}

PageRenderer::~PageRenderer() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        // Ends a render under way early, so that the join below waits little. run() clears the
        // flag only after checking m_stopping under this lock, so it cannot undo this.
        m_giveUp = true;
        m_wishes.clear();
    }
    m_wake.notify_one();
    m_thread.join();
}

void PageRenderer::request(std::vector<RenderKey> keys) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_wishes.clear();
        bool renderingWished = false;
        for (const RenderKey& key : keys) {
            if (std::find(m_rendering.begin(), m_rendering.end(), key) != m_rendering.end()) {
                renderingWished = true;
            } else if (std::find(m_inFlight.begin(), m_inFlight.end(), key) == m_inFlight.end()) {
                m_wishes.push_back(key);
            }
        }
        // One key still wished for keeps the whole batch going, since its tiles come from a single
        // image.
        if (!m_rendering.empty() && !renderingWished) {
            m_giveUp = true;
        }
    }
    m_wake.notify_one();
}

void PageRenderer::run() {
    for (;;) {
        std::vector<RenderKey> keys;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] {
                return m_stopping || !m_wishes.empty() ||
                       (m_renderedOnce && m_firstUnsized < m_pageCount);
            });
            if (m_stopping) {
                return;
            }
            if (!m_wishes.empty()) {
                keys = takeNextWishes();
                m_rendering = keys;
                // Cleared under the lock that takes the batch: a giving up meant for the last
                // batch cannot hit this one, and a later one is not lost.
                m_giveUp = false;
            }
        }
        if (keys.empty()) {
            readNextSizes();
            continue;
        }
        render(keys);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_rendering.clear();
        // A render that failed or was given up counts too, so the sizes do not wait for a success.
        m_renderedOnce = true;
    }
}

std::vector<RenderKey> PageRenderer::takeNextWishes() {
    const RenderKey first = m_wishes.front();
    m_wishes.pop_front();
    std::vector<RenderKey> keys{first};
    // An empty tile stands for the whole page, which is rendered alone.
    if (first.tile.isEmpty()) {
        return keys;
    }
    const auto sameImage = [&first](const RenderKey& key) {
        return !key.tile.isEmpty() && key.page == first.page &&
               key.scaleMilli == first.scaleMilli && key.quarterTurns == first.quarterTurns;
    };
    // With wishes for a tile of page 3, then page 5, then another tile of page 3 at the same scale
    // and turn, both tiles go now and page 5 comes next.
    std::copy_if(m_wishes.begin(), m_wishes.end(), std::back_inserter(keys), sameImage);
    m_wishes.erase(std::remove_if(m_wishes.begin(), m_wishes.end(), sameImage), m_wishes.end());
    return keys;
}

void PageRenderer::render(const std::vector<RenderKey>& keys) {
    const RenderKey& first = keys.front();
    QRect area;
    for (const RenderKey& key : keys) {
        area = area.united(key.tile);
    }
    QImage image;
    if (first.page >= 0 && first.page < m_pageCount) {
        deliverUnsentSizes();
        // Sent ahead of the image for a page the reading has not reached. m_firstUnsized stays
        // put, so this size is sent again in its turn.
        if (first.page >= m_firstUnsized) {
            m_deliverSizes(first.page, {m_document->pageSize(first.page)});
        }
        image = m_document->render(first.page, first.scaleMilli / 1000.0, first.quarterTurns, area,
                                   [this] { return m_giveUp.load(); });
    }
    // A render given up may have stopped halfway, so its image is dropped. Sizes sent above stay
    // sent.
    if (m_giveUp) {
        return;
    }
    if (first.tile.isEmpty()) {
        m_deliver(first, std::move(image));
        return;
    }
    for (const RenderKey& key : keys) {
        // Tiles are placed on the whole page's image, but this one starts at the area's corner:
        // with tiles at x 256 and 512, they are cut from 0 and 256.
        m_deliver(key,
                  image.isNull() ? QImage() : image.copy(key.tile.translated(-area.topLeft())));
    }
}

void PageRenderer::readNextSizes() {
    const int end = std::min(m_pageCount, m_firstUnsized + kSizesPerRead);
    for (int page = m_firstUnsized; page < end; ++page) {
        m_unsentSizes.push_back(m_document->pageSize(page));
    }
    m_firstUnsized = end;
    // At 160 pages read 40 sizes are wanted, so 32 held ones wait; at 192, 48 are wanted and the
    // 64 now held go out.
    const size_t deliveryWanted = std::max<size_t>(kSizesPerRead, end / 4);
    if (end == m_pageCount || m_unsentSizes.size() >= deliveryWanted) {
        deliverUnsentSizes();
    }
    if (end == m_pageCount) {
        // Set after the last delivery, which is by then counted as in flight, so idle() does not
        // turn true too early.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_allSized = true;
    }
}

void PageRenderer::deliverUnsentSizes() {
    if (m_unsentSizes.empty()) {
        return;
    }
    // Relies on m_firstUnsized already being moved past the sizes held: at 192 with 64 held, they
    // start at page 128.
    const int first = m_firstUnsized - static_cast<int>(m_unsentSizes.size());
    m_deliverSizes(first, std::move(m_unsentSizes));
    // A moved-from vector has no guaranteed content, and its size is counted on above.
    m_unsentSizes.clear();
}

} // namespace falbrix::view
