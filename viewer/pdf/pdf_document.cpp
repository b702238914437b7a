#include "pdf_document.h"

#include <poppler-qt6.h>

namespace falbrix::pdf {

struct PdfDocument::Backend {
    std::unique_ptr<::Poppler::Document> document;
};

std::unique_ptr<PdfDocument> PdfDocument::open(const QString& path) {
    auto backend = std::make_unique<Backend>();
    backend->document = ::Poppler::Document::load(path);
    if (!backend->document || backend->document->isLocked()) {
        return nullptr;
    }
    backend->document->setRenderHint(::Poppler::Document::Antialiasing);
    backend->document->setRenderHint(::Poppler::Document::TextAntialiasing);
    return std::unique_ptr<PdfDocument>(new PdfDocument(std::move(backend)));
}

PdfDocument::PdfDocument(std::unique_ptr<Backend> backend)
    : m_backend(std::move(backend)), m_pageCount(m_backend->document->numPages()) {}

QSizeF PdfDocument::pageSize(int page) const {
    const std::unique_ptr<::Poppler::Page> popplerPage = m_backend->document->page(page);
    // A page poppler cannot parse still takes room, so page numbers stay the file's.
    return popplerPage ? popplerPage->pageSizeF() : QSizeF(612, 792);
}

PdfDocument::~PdfDocument() = default;

std::vector<PdfWord> PdfDocument::words(int page) const {
    std::vector<PdfWord> result;
    std::unique_ptr<::Poppler::Page> popplerPage = m_backend->document->page(page);
    if (!popplerPage) {
        return result;
    }
    const std::vector<std::unique_ptr<::Poppler::TextBox>> boxes = popplerPage->textList();
    result.reserve(boxes.size());
    for (const auto& box : boxes) {
        // poppler links the words of one line; the last one has no next word.
        result.push_back(
            {box->text(), box->boundingBox(), box->hasSpaceAfter(), box->nextWord() == nullptr});
    }
    return result;
}

QImage PdfDocument::render(int page, double scale) const {
    std::unique_ptr<::Poppler::Page> popplerPage = m_backend->document->page(page);
    if (!popplerPage) {
        return {};
    }
    return popplerPage->renderToImage(72.0 * scale, 72.0 * scale);
}

} // namespace falbrix::pdf
