// What a document says besides its pictures: the words and links of its pages and its outline,
// read on the user-interface thread from a file of its own, opened when first asked.
#pragma once

#include "viewer/pdf/pdf_document.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace falbrix::view {

class DocumentText {
public:
    using Words = std::shared_ptr<const std::vector<pdf::PdfWord>>;
    using Links = std::shared_ptr<const std::vector<pdf::PdfLink>>;

    // `pageCount` is that of the file the caller opened; a file gone or changed since then
    // has no words, links or outline rather than wrong ones.
    DocumentText(QString path, int pageCount);
    ~DocumentText();
    DocumentText(const DocumentText&) = delete;
    DocumentText& operator=(const DocumentText&) = delete;

    // Reads nothing until reopen(): the file is being rewritten. Meanwhile pages have no words
    // or links.
    void close();
    // The file read anew, with this many pages.
    void reopen(int pageCount);

    // page must be in range. The few pages last asked for are kept.
    Words words(int page);
    Links links(int page);
    const pdf::PdfOutline& outline();

private:
    // Nullptr when the file cannot be read any more.
    const pdf::PdfDocument* document();

    QString m_path;
    int m_pageCount;
    bool m_opened = false;
    std::unique_ptr<pdf::PdfDocument> m_document;
    std::map<int, Words> m_words;
    std::map<int, Links> m_links;
    std::optional<pdf::PdfOutline> m_outline;
};

} // namespace falbrix::view
