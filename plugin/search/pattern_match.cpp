/*
 * Matches one index word against a wildcard pattern by walking both from the left, recursing where
 * a wildcard leaves more than one way on. Failure marks hold for a single match() call, while the
 * wildcard flag and the column table last as long as the matcher. The pattern is held as a view,
 * so its characters must outlive the matcher.
 */
#include "plugin/search/pattern_match.h"

#include <algorithm>

namespace falbrix {

namespace {

constexpr size_t kNoColumn = static_cast<size_t>(-1);

} // namespace

PatternMatcher::PatternMatcher(std::string_view pattern)
    : m_pattern(pattern), m_column(pattern.size() + 1, kNoColumn) {
    for (size_t p = 0; p < pattern.size(); ++p) {
        if ((pattern[p] == '*' || pattern[p] == '?') && m_column[p + 1] == kNoColumn) {
            m_column[p + 1] = m_columns++;
        }
    }
}

int matchPattern(std::string_view word, std::string_view pattern) {
    return PatternMatcher(pattern).match(word);
}

int PatternMatcher::match(std::string_view word) {
    m_word = word;
    m_failedReady = false;
    return matchFrom(0, 0);
}

bool PatternMatcher::failedBefore(size_t w, size_t p) {
    if (!m_failedReady) {
        m_failed.assign((m_word.size() + 1) * m_columns, false);
        m_failedReady = true;
    }
    const size_t bit = w * m_columns + m_column[p];
    const bool before = m_failed[bit];
    // Marked before the attempt is made: a success ends the whole match with 0, so a pair asked
    // about again can only have failed.
    m_failed[bit] = true;
    return before;
}

int PatternMatcher::matchFrom(size_t w, size_t p) {
    auto byte = [](std::string_view text, size_t i) -> unsigned char {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
    };
    int result = 1;
    while (w < m_word.size()) {
        const unsigned char pc = byte(m_pattern, p);
        // The pattern ran out first: "haus" tried on the word "hausbau" gives 1, since it sorts
        // before the longer word.
        if (pc == 0) {
            return result;
        }
        if (pc == '!' || pc == '?') {
            m_wildcardMet = true;
            // "?" is first tried as no character; if that fails, it takes one below.
            if (pc == '?' && !failedBefore(w, p + 1) && matchFrom(w, p + 1) == 0) {
                return 0;
            }
            result = -1;
            ++w;
            ++p;
            continue;
        }
        if (pc == '*') {
            m_wildcardMet = true;
            const unsigned char literal = byte(m_pattern, p + 1);
            if (literal == 0) {
                return 0; // a final "*" takes the rest of the word
            }
            for (size_t at = w; at < m_word.size(); ++at) {
                if (byte(m_word, at) == literal && !failedBefore(at, p + 1) &&
                    matchFrom(at, p + 1) == 0) {
                    return 0;
                }
            }
            return -1;
        }
        const unsigned char wc = byte(m_word, w);
        if (pc < wc) {
            return result;
        }
        if (pc > wc) {
            return -1;
        }
        ++w;
        ++p;
    }
    // The word is used up. "?" and "*" may stand for nothing, but "!" needs a character, so "hau!"
    // fails on "hau".
    while (byte(m_pattern, p) == '?' || byte(m_pattern, p) == '*') {
        ++p;
    }
    return p >= m_pattern.size() ? 0 : -1;
}

} // namespace falbrix
