// Renders the pages a page view asks for on a thread of its own, newest wishes first; while
// nothing is wished for, once the first page is out, it reads the page sizes, so the view can
// open before knowing them. A page no longer wished for is given up halfway, so pages only
// scrolled past cost little. The tiles wished for of one page at one scale are rendered in one
// go, so the page is read once for them all.
#pragma once

#include "viewer/view/render_cache.h"

#include <QImage>
#include <QObject>
#include <QSizeF>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace falbrix::pdf {
class PdfDocument;
}

namespace falbrix::view {

class PageRenderer {
public:
    // Called on the renderer's thread; a null image means the page could not be rendered. A
    // page given up is not delivered.
    using Delivery = std::function<void(RenderKey, QImage)>;
    // Called on the renderer's thread with the sizes in points of the pages from `first` on; a
    // rendered page's size comes no later than its image.
    using SizesDelivery = std::function<void(int first, std::vector<QSizeF> sizes)>;

    // Takes the document (not null) over: from now on only the renderer's thread reads it.
    PageRenderer(std::unique_ptr<pdf::PdfDocument> document, Delivery deliver,
                 SizesDelivery deliverSizes);
    // The same, with the deliveries handed to `receiver`'s event loop. The receiver must end
    // the renderer before it goes, so that nothing is delivered to it afterwards.
    static std::unique_ptr<PageRenderer> deliveringTo(QObject* receiver,
                                                      std::unique_ptr<pdf::PdfDocument> document,
                                                      Delivery deliver, SizesDelivery deliverSizes);
    ~PageRenderer();
    PageRenderer(const PageRenderer&) = delete;
    PageRenderer& operator=(const PageRenderer&) = delete;

    // Replaces every wish not yet started: the keys are rendered in the order given. The keys
    // being rendered go on if one of them is among them, so none is rendered twice, and are
    // given up if not; a key delivered but not yet received is not rendered again either.
    void request(std::vector<RenderKey> keys);
    // Nothing wished for, rendered, read or on its way to deliveringTo's receiver: the renderer
    // does nothing more until it is asked again.
    bool idle() const;

private:
    // Told by deliveringTo's receiver that the image or the sizes reached it.
    void received(const RenderKey& key);
    void receivedSizes();
    void run();
    // The first wish, and the other tiles wished for of its page at its scale and turn.
    std::vector<RenderKey> takeNextWishes();
    void render(const std::vector<RenderKey>& keys);
    // Reads a few sizes, so that a wish waits little, and hands them on in deliveries that grow
    // with the pages read: each one lays the whole view out again.
    void readNextSizes();
    void deliverUnsentSizes();

    std::unique_ptr<pdf::PdfDocument> m_document;
    const int m_pageCount;
    Delivery m_deliver;
    SizesDelivery m_deliverSizes;
    // Only the renderer's thread touches these: the pages below m_firstUnsized have been read,
    // the last m_unsentSizes.size() of them not yet delivered.
    int m_firstUnsized = 0;
    std::vector<QSizeF> m_unsentSizes;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<RenderKey> m_wishes;
    std::vector<RenderKey> m_rendering;
    // Delivered, on their way through the receiver's event loop (only with deliveringTo).
    std::vector<RenderKey> m_inFlight;
    int m_sizesInFlight = 0;
    // Every page's size has been read and handed on.
    bool m_allSized = false;
    std::atomic<bool> m_giveUp{false};
    bool m_stopping = false;
    bool m_renderedOnce = false;
    std::thread m_thread;
};

} // namespace falbrix::view
