/*
 * Reads page counts, titles, outlines and text from PDF files through poppler. A reader comes only
 * from open, which refuses files that do not load or are still locked, so the other methods can
 * use the document without checking it. Page indexes passed in count from 0, while the outline's
 * page numbers count from 1.
 */
#include "pdf_reader.h"

#include "qt_codepage.h"

#include <poppler-qt6.h>

namespace falbrix {

struct PdfReader::Backend {
    std::unique_ptr<Poppler::Document> document;
};

namespace {

// Walks depth first, each entry before its children: a chapter with two sections gives levels 1,
// 2, 2. Levels are not capped here; outlineContents does that.
void addOutline(const QVector<Poppler::OutlineItem>& items, int level,
                std::vector<PdfOutlineEntry>& entries) {
    for (const Poppler::OutlineItem& item : items) {
        const QSharedPointer<const Poppler::LinkDestination> destination = item.destination();
        // A link into another file leads to no page of this one.
        const bool here = destination && item.externalFileName().isEmpty();
        // Page 0 marks an entry without a target in this document. simplified() turns line breaks
        // and runs of blanks in a title into single spaces.
        entries.push_back({qStringToCp1252(item.name().simplified()), level,
                           here ? destination->pageNumber() : 0});
        if (item.hasChildren()) {
            addOutline(item.children(), level + 1, entries);
        }
    }
}

} // namespace

std::unique_ptr<PdfReader> PdfReader::open(const std::string& path, std::string& whyNot) {
    auto backend = std::make_unique<Backend>();
    backend->document = Poppler::Document::load(QString::fromStdString(path));
    if (!backend->document) {
        whyNot = "not a readable PDF file";
        return nullptr;
    }
    // A file that needs a password still loads, so this needs its own test. The reasons are worded
    // to follow "is", as the check's messages put them.
    if (backend->document->isLocked()) {
        whyNot = "encrypted";
        return nullptr;
    }
    return std::unique_ptr<PdfReader>(new PdfReader(std::move(backend)));
}

PdfReader::PdfReader(std::unique_ptr<Backend> backend) : m_backend(std::move(backend)) {}

// Defined here because destroying the Backend needs its complete type.
PdfReader::~PdfReader() = default;

int PdfReader::pageCount() const {
    return m_backend->document->numPages();
}

std::string PdfReader::title() const {
    return qStringToCp1252(m_backend->document->info(QStringLiteral("Title")).simplified());
}

std::vector<PdfOutlineEntry> PdfReader::outline() const {
    std::vector<PdfOutlineEntry> entries;
    addOutline(m_backend->document->outline(), 1, entries);
    return entries;
}

std::vector<std::string> PdfReader::pageWords(int page) const {
    std::vector<std::string> words;
    const std::unique_ptr<Poppler::Page> popplerPage = m_backend->document->page(page);
    // A page that cannot be had gives the same empty list as one without text.
    if (!popplerPage) {
        return words;
    }
    const std::vector<std::unique_ptr<Poppler::TextBox>> boxes = popplerPage->textList();
    words.reserve(boxes.size());
    for (const std::unique_ptr<Poppler::TextBox>& box : boxes) {
        words.push_back(qStringToCp1252(box->text()));
    }
    return words;
}

std::string PdfReader::pageText(int page) const {
    const std::unique_ptr<Poppler::Page> popplerPage = m_backend->document->page(page);
    // A null rectangle asks for the whole page's text. The result is UTF-8, unlike the
    // Windows-1252 of pageWords.
    return popplerPage ? popplerPage->text(QRectF()).toStdString() : std::string();
}

} // namespace falbrix
