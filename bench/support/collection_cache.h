// Keeps a generated collection on disk between runs: the data set written by the data set
// writer and the peer database, rebuilt when either is missing or was made for another shape.
#pragma once

#include "bench/support/corpus.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace falbrix::bench {

struct CachedCollection {
    std::string collectionFolder; // what falbrix-search is given
    std::string dataFolder;       // the five data set files
    std::string peerDatabase;     // peer_database.h
    // documentIndexes[d]: the document index of the corpus's document d in the data set.
    std::vector<uint32_t> documentIndexes;
};

CachedCollection prepareCollection(const Corpus& corpus, const std::string& folder,
                                   std::ostream& log);

} // namespace falbrix::bench
