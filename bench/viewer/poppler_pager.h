// Poppler alone, paging the way the viewer pages: the page asked for first, then the next and
// the previous one read ahead on a thread of its own; those three are kept, the rest let go.
#pragma once

#include "viewer/pdf/pdf_document.h"

#include <QImage>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace falbrix::bench {

class PopplerPager {
public:
    // Opens the file (a readable PDF) and renders at `scale` pixels per point.
    PopplerPager(const QString& path, double scale);
    ~PopplerPager();
    PopplerPager(const PopplerPager&) = delete;
    PopplerPager& operator=(const PopplerPager&) = delete;

    // Returns once the page's image is there; it stays until the next call.
    const QImage& show(int page);

private:
    bool kept(int page) const { return page >= m_shown - 1 && page <= m_shown + 1; }
    void run();

    std::unique_ptr<pdf::PdfDocument> m_document;
    const double m_scale;
    const int m_pageCount;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_rendered;
    std::deque<int> m_wishes;
    std::optional<int> m_rendering;
    std::map<int, QImage> m_images;
    int m_shown = -1;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace falbrix::bench
