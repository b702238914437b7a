// The queries the benchmark times, each with the way FTS5 answers the same question.
#pragma once

#include "vocabulary.h"

#include <string>
#include <vector>

namespace falbrix::bench {

enum class PeerKind {
    Match,   // pages MATCH expression (words, prefixes, Boolean expressions)
    Like,    // page_grams LIKE pattern over " w1 w2 ... "
    Glob,    // page_grams GLOB pattern over " w1 w2 ... "
    Windows, // one MATCH per term, then the proximity windows over the pages found
};

struct BenchQuery {
    std::string name;
    std::string text; // as typed into the search page
    PeerKind peer;
    std::vector<std::string> peerQueries; // one, or one per term for Windows
};

// Exact words are chosen by frequency rank; the other kinds use pieces the vocabulary's
// syllables and endings share among many words.
std::vector<BenchQuery> benchmarkQueries(const Vocabulary& vocabulary);

} // namespace falbrix::bench
