#include "viewer/view/page_texts.h"

#include "viewer/pdf/pdf_document.h"
#include "viewer/view/text_folding.h"

#include <algorithm>

namespace falbrix::view {

namespace {
// Reading a page's text takes poppler the better part of its rendering; a few readers read a
// long manual in a fraction of the time one would, and leave the machine some room.
unsigned readerCount() {
    return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}
} // namespace

PageTexts::PageTexts(QString path, int pageCount, QObject* parent)
    : QObject(parent), m_path(std::move(path)) {
    forget(pageCount);
}

PageTexts::~PageTexts() {
    stopReaders();
}

void PageTexts::stopReaders() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    for (std::thread& reader : m_readers) {
        reader.join();
    }
    m_readers.clear();
}

void PageTexts::forget(int pageCount) {
    // The readers are stopped: only this thread touches what follows. A hand-over already
    // posted finds nothing to hand over.
    m_pageCount = std::max(0, pageCount);
    m_taken.assign(static_cast<size_t>(m_pageCount), false);
    m_cursor = 0;
    m_untaken = m_pageCount;
    m_arrived.clear();
    m_stopping = false;
    m_texts.assign(static_cast<size_t>(m_pageCount), QString());
    m_read.assign(static_cast<size_t>(m_pageCount), false);
    m_readCount = 0;
}

void PageTexts::close() {
    stopReaders();
    forget(m_pageCount);
    m_closed = true;
}

void PageTexts::reopen(int pageCount) {
    stopReaders();
    forget(pageCount);
    m_closed = false;
}

void PageTexts::readFrom(int page) {
    if (m_pageCount == 0 || m_closed) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cursor = std::clamp(page, 0, m_pageCount - 1);
    }
    if (m_readers.empty()) {
        const unsigned readers = std::min<unsigned>(readerCount(), m_pageCount);
        for (unsigned reader = 0; reader < readers; ++reader) {
            m_readers.emplace_back([this] { read(); });
        }
    }
}

void PageTexts::read() {
    std::unique_ptr<pdf::PdfDocument> document = pdf::PdfDocument::open(m_path);
    if (document && document->pageCount() != m_pageCount) {
        document.reset();
    }
    for (int page = takeNextPage(); page >= 0; page = takeNextPage()) {
        arrived(page, document ? foldPageText(document->words(page)).text : QString());
    }
}

int PageTexts::takeNextPage() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stopping || m_untaken == 0) {
        return -1;
    }
    while (m_taken[static_cast<size_t>(m_cursor)]) {
        m_cursor = (m_cursor + 1) % m_pageCount;
    }
    m_taken[static_cast<size_t>(m_cursor)] = true;
    --m_untaken;
    return m_cursor;
}

void PageTexts::arrived(int page, QString folded) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_arrived.emplace_back(page, std::move(folded));
    // One hand-over at a time on its way: the pages read meanwhile go along with it.
    if (!m_handOverPosted) {
        m_handOverPosted = true;
        QMetaObject::invokeMethod(
            this, [this] { handOver(); }, Qt::QueuedConnection);
    }
}

void PageTexts::handOver() {
    std::vector<std::pair<int, QString>> arrived;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        arrived.swap(m_arrived);
        m_handOverPosted = false;
    }
    std::vector<int> pages;
    pages.reserve(arrived.size());
    for (auto& [page, folded] : arrived) {
        m_texts[static_cast<size_t>(page)] = std::move(folded);
        m_read[static_cast<size_t>(page)] = true;
        pages.push_back(page);
    }
    m_readCount += static_cast<int>(pages.size());
    emit pagesRead(pages);
}

} // namespace falbrix::view
