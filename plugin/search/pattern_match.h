// Wildcard matching of index words: "*" any run (also empty), "?" at most one character,
// "!" exactly one character.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace falbrix {

// 0 when the whole word matches the whole pattern. Otherwise, before the first wildcard, the
// sign tells on which side of the word the pattern's literal beginning sorts (positive: the
// pattern sorts before the word); after a wildcard every mismatch is -1.
int matchPattern(std::string_view word, std::string_view pattern);

// The same matcher, remembering across words whether it has met a wildcard (the pattern
// descent prunes only until then). Keeps its scratch memory between words.
class PatternMatcher {
public:
    explicit PatternMatcher(std::string_view pattern);
    int match(std::string_view word);
    bool wildcardMet() const { return m_wildcardMet; }

private:
    int matchFrom(size_t w, size_t p);
    bool failedBefore(size_t w, size_t p);

    std::string_view m_pattern;
    std::string_view m_word;
    bool m_wildcardMet = false;
    // (word position, pattern position) pairs already known not to match, one bit each; keeps
    // patterns with many "*" from taking exponential time. Only the pattern positions right
    // after a "*" or "?" are tried again, so only they have a column: a long word takes a bit
    // per character for each wildcard, not a byte for each character of the pattern.
    std::vector<bool> m_failed;
    std::vector<size_t> m_column; // per pattern position: its column, or kNoColumn
    size_t m_columns = 0;
    bool m_failedReady = false;
};

} // namespace falbrix
