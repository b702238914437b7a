// The engine's proximity rule over the pages of each term, for a peer that finds the pages of
// each word and cannot express the windows itself.
#pragma once

#include "plugin/dataset/word_index.h"

#include <vector>

namespace falbrix::bench {

// The pages the engine keeps in proximity mode: those in a complete window of hit pages.
std::vector<PositionCode> proximityPages(const std::vector<std::vector<PositionCode>>& termPages);

} // namespace falbrix::bench
