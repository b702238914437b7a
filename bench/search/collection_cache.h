// Keeps the generated collection on disk between runs: the data set written by the data set
// writer and the FTS5 database, rebuilt when either is missing or was made for another shape.
#pragma once

#include "corpus.h"

#include <ostream>
#include <string>

namespace falbrix::bench {

struct CachedCollection {
    std::string dataFolder; // the five data set files
    std::string fts5Path;
};

CachedCollection prepareCollection(const Corpus& corpus, const std::string& folder,
                                   std::ostream& log);

} // namespace falbrix::bench
