// A PDF's outline as a document's page entries, and as a keyword list for documents that
// have no keyword file of their own (falbrix-index --keywords).
#pragma once

#include "indexer/keyword_file.h"
#include "indexer/pdf_reader.h"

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
    size_t leftOutOfOrder = 0; // entries that lead to a page before the line above them
};

// The lines go in page order, as the readers look for a page's section: an entry that leads to
// a page before the line above it is left out. An entry that leads to no page of the document
// (another file, a broken link) starts where the line before it starts, the first one on
// page 1. Levels go at most one deeper than the line above (the first line is at level 1) and
// never below 9, the deepest the trees show.
OutlineContents outlineContents(const std::vector<PdfOutlineEntry>& outline, int pageCount);

// One keyword per contents line, at its page.
KeywordList keywordsFromContents(const std::vector<ContentsLine>& lines);

} // namespace falbrix
