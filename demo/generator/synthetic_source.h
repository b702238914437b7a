// A long document of made-up words for tests and benchmarks: the same page count and seed give
// the same text everywhere.
#pragma once

#include "demo/generator/document_source.h"

#include <cstdint>

namespace falbrix::demo {

// pageCount pages, one paragraph each (the first below the title); a level-1 heading every
// ten pages and a level-2 heading on every other page in between.
DocumentSource syntheticSource(int pageCount, uint64_t seed);

} // namespace falbrix::demo
