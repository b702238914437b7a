#include "plugin/search/search_hints.h"

#include "plugin/search/search.h"

#include <algorithm>
#include <iterator>

namespace falbrix {
namespace {

constexpr int kWordForm = 1;

bool isBracket(char c) {
    return c == '(' || c == ')';
}

bool isSigned(std::string_view piece) {
    return piece.front() == '+' || piece.front() == '-';
}

std::string trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string withoutBrackets(std::string_view text) {
    std::string plain;
    std::copy_if(text.begin(), text.end(), std::back_inserter(plain),
                 [](char c) { return !isBracket(c); });
    return trimmed(plain);
}

} // namespace

SearchHints searchHints(std::string_view queryText, int parseResult) {
    SearchHints hints;
    if (parseResult != kWordForm) {
        return hints;
    }
    for (const std::string_view piece : queryPieces(queryText)) {
        // One character is never indexed; two are, and a sign makes them long enough.
        if (piece.size() == kLongestSkippedPiece && !isSigned(piece) &&
            std::find(hints.shortWords.begin(), hints.shortWords.end(), piece) ==
                hints.shortWords.end()) {
            hints.shortWords.emplace_back(piece);
        }
    }
    // The parser takes a query of one word as that word, brackets and all, before it looks at
    // brackets (with "+" or "-" words they are refused).
    if (std::any_of(queryText.begin(), queryText.end(), isBracket)) {
        hints.bracketed = trimmed(queryText);
        hints.unbracketed = withoutBrackets(queryText);
    }
    return hints;
}

} // namespace falbrix
