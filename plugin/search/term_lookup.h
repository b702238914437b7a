// How one query term is matched against the index words, and the descent for each kind.
#pragma once

#include "plugin/dataset/word_index.h"

#include <functional>
#include <string_view>

namespace falbrix {

enum class MatchKind { Exact, Prefix, Suffix, Substring, Pattern };

struct TermMatch {
    MatchKind kind;
    std::string_view text; // the term without the "*" that made it a prefix, suffix or substring
};

// The match kind of a term (already without its sign): a pattern when "*", "?" or "!" stands
// inside it, or "!" or "?" at either end; otherwise a leading and a trailing "*" make it a
// suffix, prefix or substring search.
TermMatch classifyTerm(std::string_view term);

// Calls onMatch for every index word the term matches, in ascending word order.
void findMatchingWords(const WordIndex& index, const TermMatch& term,
                       const std::function<void(const WordRecord&, std::string_view)>& onMatch);

} // namespace falbrix
