// A drawn page's words as one text the marking searches, and the word ranges of what it finds.
#pragma once

#include "sdk/falbrix_viewer_sdk.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace falbrix {

// One word of the page's word list, as the viewer's word finder gives it.
struct PageWord {
    std::string text; // Windows-1252
    uint16_t attributes = 0;
};

// The page text of the page's words as PageTextBuilder reads them (the space bits giving the
// blanks), the text whose words falbrix-index indexes. offsets[i] is where word i starts in it.
struct PageText {
    std::string text;
    std::vector<int32_t> offsets;
};

PageText buildPageText(const std::vector<PageWord>& words);

// The terms of markWords the marking looks for, left to right: its blank-separated pieces
// without leading "+" and "-", with every quote and wildcard character removed; pieces with
// nothing left are dropped.
std::vector<std::string> markingTerms(std::string_view markWords);

// Every place of term in the page text, left to right and not overlapping, as the run of words
// it touches. A term that normalising would change is never found (the search page's terms are
// already normal). Places whose word run cannot be told in 16 bits are left out.
std::vector<FalbrixWordRange> findWordRanges(const PageText& page, std::string_view term);

} // namespace falbrix
