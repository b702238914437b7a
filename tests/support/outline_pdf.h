// PDF files whose outline has any shape, written byte by byte: outlines thousands of levels deep
// or wide, which no PDF maker writes, for the readers' tests and the fuzz targets' seeds.
#pragma once

#include <string>
#include <vector>

namespace falbrix::testing {

// A PDF file of `pages` empty pages whose outline holds one entry for each level given, in
// reading order: levels start at 1 and rise by one at most from an entry to the next. Entry i
// is titled "Entry i" and goes to page i modulo pages (from 0).
std::string outlinePdf(const std::vector<int>& levels, int pages = 1);

// The levels of an outline that is one chain `depth` entries deep.
std::vector<int> chainOfLevels(int depth);

} // namespace falbrix::testing
