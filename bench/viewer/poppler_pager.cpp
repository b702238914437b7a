/*
 * Serves pages from a small map of images filled by one rendering thread. show() replaces the
 * wishes and sleeps until its page is there; run() takes them from the front and renders with
 * m_mutex released, so show() can change the wishes meanwhile.
 */
#include "bench/viewer/poppler_pager.h"

#include <algorithm>

namespace falbrix::bench {

PopplerPager::PopplerPager(const QString& path, double scale)
    : m_document(pdf::PdfDocument::open(path)), m_scale(scale),
      m_pageCount(m_document->pageCount()), m_thread([this] { run(); }) {}

PopplerPager::~PopplerPager() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

const QImage& PopplerPager::show(int page) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_shown = page;
    for (auto image = m_images.begin(); image != m_images.end();) {
        image = kept(image->first) ? std::next(image) : m_images.erase(image);
    }
    m_wishes.clear();
    for (int wanted : {page, page + 1, page - 1}) {
        // A page being rendered is not queued again, as run() will store it.
        if (wanted >= 0 && wanted < m_pageCount && !m_images.count(wanted) &&
            m_rendering != wanted) {
            m_wishes.push_back(wanted);
        }
    }
    m_wake.notify_one();
    m_rendered.wait(lock, [&] { return m_images.count(page) > 0; });
    // The reference stays good while neighbours are added, since a map does not move its entries.
    return m_images[page];
}

void PopplerPager::run() {
    for (;;) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait(lock, [this] { return m_stopping || !m_wishes.empty(); });
        if (m_stopping) {
            return;
        }
        const int page = m_wishes.front();
        m_wishes.pop_front();
        m_rendering = page;
        lock.unlock();
        QImage image = m_document->render(page, m_scale);
        lock.lock();
        m_rendering.reset();
        // show() may have moved on during the render; an image no longer near its page is dropped.
        if (kept(page)) {
            m_images[page] = std::move(image);
        }
        m_rendered.notify_all();
    }
}

} // namespace falbrix::bench
