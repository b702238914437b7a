// PDF files written byte by byte, for what no PDF maker writes: links that lead nowhere or
// loop, damaged trailers, outlines thousands of levels deep or wide.
#pragma once

#include <string>
#include <vector>

namespace falbrix::testing {

// A PDF file of the objects (numbered from 1, the first the catalog) with its cross-reference
// table; trailerExtra goes into the trailer dictionary.
std::string rawPdf(const std::vector<std::string>& objects, const std::string& trailerExtra = "");

// A PDF file of `pages` empty pages whose outline holds one entry for each level given, in
// reading order: levels start at 1 and rise by one at most from an entry to the next. Entry i
// is titled "Entry i" and goes to page i modulo pages (from 0).
std::string outlinePdf(const std::vector<int>& levels, int pages = 1);

// The levels of an outline that is one chain `depth` entries deep.
std::vector<int> chainOfLevels(int depth);

} // namespace falbrix::testing
