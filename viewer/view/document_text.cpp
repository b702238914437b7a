/*
 * Reads words, links and outline from a document it opens itself on first use, and keeps them
 * until close() or reopen(). Words and links go through one caching helper, which makes room
 * before it reads a new page. A file that cannot be opened, or has another page count, is
 * remembered as such and yields empty results.
 */
#include "viewer/view/document_text.h"

namespace falbrix::view {

namespace {

constexpr size_t kPagesKept = 8;

// Drops the page farthest from the one asked for, since reading moves on from there.
template <class Value> void makeRoom(std::map<int, Value>& kept, int page) {
    if (kept.size() < kPagesKept) {
        return;
    }
    const auto first = kept.begin();
    const auto last = std::prev(kept.end());
    // With pages 3 to 10 kept, asking for 11 compares 8 with -1 and drops 3; asking for 2 compares
    // -1 with 8 and drops 10.
    kept.erase(page - first->first > last->first - page ? first : last);
}

template <class Value, class Read>
Value cached(std::map<int, Value>& kept, int page, const Read& read) {
    const auto found = kept.find(page);
    if (found != kept.end()) {
        return found->second;
    }
    makeRoom(kept, page);
    return kept.emplace(page, read()).first->second;
}

} // namespace

DocumentText::DocumentText(QString path, int pageCount)
    : m_path(std::move(path)), m_pageCount(pageCount) {}

DocumentText::~DocumentText() = default;

void DocumentText::close() {
    // Marked as opened but without a document, so that document() does not try the file before
    // reopen().
    m_opened = true;
    m_document.reset();
    m_words.clear();
    m_links.clear();
    m_outline.reset();
}

void DocumentText::reopen(int pageCount) {
    close();
    m_opened = false;
    m_pageCount = pageCount;
}

const pdf::PdfDocument* DocumentText::document() {
    if (!m_opened) {
        m_opened = true;
        m_document = pdf::PdfDocument::open(m_path);
        // With another count, the caller's page numbers may no longer fit this file.
        if (m_document && m_document->pageCount() != m_pageCount) {
            m_document.reset();
        }
    }
    return m_document.get();
}

DocumentText::Words DocumentText::words(int page) {
    return cached(m_words, page, [&] {
        const pdf::PdfDocument* pdf = document();
        return std::make_shared<const std::vector<pdf::PdfWord>>(pdf ? pdf->words(page)
                                                                     : std::vector<pdf::PdfWord>());
    });
}

DocumentText::Links DocumentText::links(int page) {
    return cached(m_links, page, [&] {
        const pdf::PdfDocument* pdf = document();
        return std::make_shared<const std::vector<pdf::PdfLink>>(pdf ? pdf->links(page)
                                                                     : std::vector<pdf::PdfLink>());
    });
}

const pdf::PdfOutline& DocumentText::outline() {
    if (!m_outline) {
        const pdf::PdfDocument* pdf = document();
        m_outline = pdf ? pdf->outline() : pdf::PdfOutline();
    }
    return *m_outline;
}

} // namespace falbrix::view
