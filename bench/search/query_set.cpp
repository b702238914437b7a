/*
 * Builds the fixed query list from vocabulary words and literal word pieces, pairing each typed
 * text with the form FTS5 gets. Ranks count from zero, so exact-r10 is word(9).
 */
#include "query_set.h"

namespace falbrix::bench {

std::vector<BenchQuery> benchmarkQueries(const Vocabulary& vocabulary) {
    auto word = [&](uint32_t rank) { return vocabulary.word(rank); };
    const std::string a = word(50), b = word(200), c = word(400);
    const std::string near1 = word(1000), near2 = word(1500);
    // LIKE and GLOB see a space on each side of a word, so the blank in %auschaft % ties the piece
    // to a word's end, while %rauf% matches anywhere.
    return {
        {"exact-r10", word(9), PeerKind::Match, {word(9)}},
        {"exact-r300", word(299), PeerKind::Match, {word(299)}},
        {"exact-r10000", word(9999), PeerKind::Match, {word(9999)}},
        {"prefix", "hau*", PeerKind::Match, {"hau*"}},
        {"suffix", "*auschaft", PeerKind::Like, {"%auschaft %"}},
        {"suffix-wide", "*schaft", PeerKind::Like, {"%schaft %"}},
        {"substring", "*rauf*", PeerKind::Like, {"%rauf%"}},
        {"pattern", "!au!!en", PeerKind::Glob, {"* ?au??en *"}},
        {"Boolean",
         a + " and (" + b + " or " + c + ")",
         PeerKind::Match,
         {a + " AND (" + b + " OR " + c + ")"}},
        {"proximity", near1 + " " + near2, PeerKind::Windows, {near1, near2}},
    };
}

} // namespace falbrix::bench
