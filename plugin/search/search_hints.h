// What the status line says beside the counts when a query was searched otherwise than it may
// look: words the word form passes over for their length, and brackets around a single word,
// which group words only in the Boolean form and are otherwise searched as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace falbrix {

struct SearchHints {
    // Words of two characters without a sign that the word form did not look up (normalised,
    // each once, in query order); each is found with a "+" before it.
    std::vector<std::string> shortWords;
    // A query of one word with brackets: the word form looked it up as written ("(hafen)"),
    // brackets included; empty when there were none.
    std::string bracketed;
    // bracketed without its brackets ("hafen"), what finds the word.
    std::string unbracketed;

    bool empty() const { return shortWords.empty() && bracketed.empty(); }
};

// queryText is the normalised query as the parser left it, parseResult the parser's code. The
// Boolean form and rejected queries have no hints.
SearchHints searchHints(std::string_view queryText, int parseResult);

} // namespace falbrix
