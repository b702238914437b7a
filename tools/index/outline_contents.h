// A PDF's outline as a document's page entries, and as a keyword list for documents that
// have no keyword file of their own (falbrix-index --keywords).
#pragma once

#include "keyword_file.h"
#include "pdf_reader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace falbrix {

struct ContentsLine {
    std::string title; // Windows-1252
    uint8_t level;     // 1 to 9
    uint16_t page;     // 1-based
};

struct OutlineContents {
    std::vector<ContentsLine> lines;
    bool inPageOrder = true; // the readers look for a page's section in ascending page order
};

// Entries deeper than level 9 (the deepest the trees show) move up to level 9; an entry that
// leads to no page of the document (another file, a broken link) starts where the entry
// before it starts, the first one on page 1.
OutlineContents outlineContents(const std::vector<PdfOutlineEntry>& outline, int pageCount);

// One keyword per contents line, at its page.
KeywordList keywordsFromContents(const std::vector<ContentsLine>& lines);

} // namespace falbrix
