/*
 * Builds a fixed list of ten queries: the exact, Boolean and proximity ones take words at set
 * frequency ranks, the prefix and glob ones use written pieces.
 */
#include "bench/support/query_set.h"

namespace falbrix::bench {

// Ranks are 0-based, so word(9) is the tenth most frequent word, as in "exact-r10". The vocabulary
// must hold at least 10000 words, because word(9999) is read.
std::vector<BenchQuery> benchmarkQueries(const Vocabulary& vocabulary) {
    auto word = [&](uint32_t rank) { return vocabulary.word(rank); };
    const std::string a = word(50), b = word(200), c = word(400);
    const std::string near1 = word(1000), near2 = word(1500);
    return {
        {"exact-r10", word(9), QueryForm::Word, {word(9)}},
        {"exact-r300", word(299), QueryForm::Word, {word(299)}},
        {"exact-r10000", word(9999), QueryForm::Word, {word(9999)}},
        {"prefix", "hau*", QueryForm::Prefix, {"hau"}},
        {"suffix", "*auschaft", QueryForm::WordGlob, {"*auschaft"}},
        {"suffix-wide", "*schaft", QueryForm::WordGlob, {"*schaft"}},
        {"substring", "*rauf*", QueryForm::WordGlob, {"*rauf*"}},
        {"pattern", "!au!!en", QueryForm::WordGlob, {"?au??en"}},
        {"Boolean", a + " and (" + b + " or " + c + ")", QueryForm::AllOfAnyOf, {a, b, c}},
        {"proximity", near1 + " " + near2, QueryForm::Near, {near1, near2}},
    };
}

} // namespace falbrix::bench
