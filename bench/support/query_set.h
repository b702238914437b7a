// The queries the benchmarks time: what is typed into the search page, and the same question
// in a form each peer translates into its own query language.
#pragma once

#include "bench/support/vocabulary.h"

#include <string>
#include <vector>

namespace falbrix::bench {

enum class QueryForm {
    Word,       // words[0]
    Prefix,     // the words beginning with words[0]
    WordGlob,   // the words matching the glob words[0] ("*" any run, "?" one character)
    AllOfAnyOf, // words[0] and (words[1] or words[2])
    Near,       // the proximity rule over the pages of each of words
};

struct BenchQuery {
    std::string name;
    std::string text; // as typed into the search page
    QueryForm form;
    std::vector<std::string> words;
};

// Exact words are chosen by frequency rank; the other kinds use pieces the vocabulary's
// syllables and endings share among many words.
std::vector<BenchQuery> benchmarkQueries(const Vocabulary& vocabulary);

} // namespace falbrix::bench
