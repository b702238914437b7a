/*
 * Finds the index words a query term stands for. classifyTerm reduces the term to a kind of match
 * and the text left to compare, and findMatchingWords walks the word tree with a test for that
 * kind. For each word the test says whether to go on to earlier words, report this one, and go on
 * to later words; the more the kind says about word order, the less of the tree is read.
 */
#include "plugin/search/term_lookup.h"

#include "plugin/search/pattern_match.h"

namespace falbrix {
TermMatch classifyTerm(std::string_view term) {
    if (term.empty()) {
        return {MatchKind::Exact, term};
    }
    // A wildcard inside the term, or "!" or "?" at either end, needs the pattern matcher: "h*n"
    // and "hafe?" do, while "hafe*" is a plain prefix.
    const bool wildcardInside =
        term.size() > 2 &&
        term.substr(1, term.size() - 2).find_first_of("*?!") != std::string_view::npos;
    const auto endsInOneChar = [](char c) { return c == '!' || c == '?'; };
    if (wildcardInside || endsInOneChar(term.front()) || endsInOneChar(term.back())) {
        return {MatchKind::Pattern, term};
    }
    const bool leading = term.front() == '*';
    if (leading) {
        term.remove_prefix(1);
    }
    // A lone "*" is empty by now, and back() must not be called on an empty view; it ends as a
    // suffix of no characters, which every word has.
    const bool trailing = !term.empty() && term.back() == '*';
    if (trailing) {
        term.remove_suffix(1);
    }
    if (leading && trailing) {
        return {MatchKind::Substring, term};
    }
    if (leading) {
        return {MatchKind::Suffix, term};
    }
    return {trailing ? MatchKind::Prefix : MatchKind::Exact, term};
}

void findMatchingWords(const WordIndex& index, const TermMatch& term,
                       const std::function<void(const WordRecord&, std::string_view)>& onMatch) {
    const std::string_view text = term.text;
    switch (term.kind) {
    case MatchKind::Exact:
        index.descend(
            [&](const WordRecord&, std::string_view word) {
                // An equal word sets neither direction, so the walk ends there.
                const int order = compareWords(word, text);
                return DescentStep{order > 0, order == 0, order < 0};
            },
            onMatch);
        break;
    case MatchKind::Prefix:
        index.descend(
            [&](const WordRecord&, std::string_view word) {
                // Cutting the word to the prefix's length makes "hafen" equal to "haf"; its
                // neighbours on both sides may match too, so both are followed.
                const int order = compareWords(word.substr(0, text.size()), text);
                return DescentStep{order >= 0, order == 0, order <= 0};
            },
            onMatch);
        break;
    case MatchKind::Suffix:
        index.adviseWholeTree();
        index.descend(
            [&](const WordRecord&, std::string_view word) {
                // The length test comes first because the subtraction would wrap for a shorter
                // word and compare would throw. Word order says nothing about endings, so both
                // sides are walked.
                const bool ends = word.size() >= text.size() &&
                                  word.compare(word.size() - text.size(), text.size(), text) == 0;
                return DescentStep{true, ends, true};
            },
            onMatch);
        break;
    case MatchKind::Substring:
        index.adviseWholeTree();
        index.descend(
            [&](const WordRecord&, std::string_view word) {
                return DescentStep{true, word.find(text) != std::string_view::npos, true};
            },
            onMatch);
        break;
    case MatchKind::Pattern: {
        if (text.find_first_of("*?!") == 0) {
            index.adviseWholeTree(); // nothing to prune by before the first wildcard
        }
        PatternMatcher matcher(text);
        index.descend(
            [&](const WordRecord&, std::string_view word) {
                const int result = matcher.match(word);
                // Asked after match, since it concerns that comparison. Once a wildcard was met,
                // the sign of result no longer tells on which side matches lie, so neither side
                // may be dropped.
                if (matcher.wildcardMet()) {
                    return DescentStep{true, result == 0, true};
                }
                return DescentStep{result >= 0, result == 0, result <= 0};
            },
            onMatch);
        break;
    }
    }
}

} // namespace falbrix
