// The proximity rule over the pages of each term, for a peer that finds the pages of each word
// and cannot express the windows itself.
#pragma once

#include "plugin/dataset/word_index.h"

#include <vector>

namespace falbrix::bench {

// A page is kept when it begins or falls inside a window of at most three consecutive hit
// pages of one document, within three pages of the window's first, that holds every term.
std::vector<PositionCode> proximityPages(const std::vector<std::vector<PositionCode>>& termPages);

} // namespace falbrix::bench
