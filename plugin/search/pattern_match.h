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
    explicit PatternMatcher(std::string_view pattern) : m_pattern(pattern) {}
    int match(std::string_view word);
    bool wildcardMet() const { return m_wildcardMet; }

private:
    int matchFrom(size_t w, size_t p);
    bool failedBefore(size_t w, size_t p);

    std::string_view m_pattern;
    std::string_view m_word;
    bool m_wildcardMet = false;
    // (word position, pattern position) pairs already known not to match; keeps patterns with
    // many "*" from taking exponential time.
    std::vector<uint8_t> m_failed;
    bool m_failedReady = false;
};

} // namespace falbrix
