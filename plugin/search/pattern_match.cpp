#include "pattern_match.h"

#include <algorithm>

namespace falbrix {

int matchPattern(std::string_view word, std::string_view pattern) {
    return PatternMatcher(pattern).match(word);
}

int PatternMatcher::match(std::string_view word) {
    m_word = word;
    m_failedReady = false;
    return matchFrom(0, 0);
}

bool PatternMatcher::failedBefore(size_t w, size_t p) {
    const size_t width = m_pattern.size() + 1;
    if (!m_failedReady) {
        m_failed.assign((m_word.size() + 1) * width, 0);
        m_failedReady = true;
    }
    uint8_t& seen = m_failed[w * width + p];
    const bool before = seen != 0;
    seen = 1;
    return before;
}

int PatternMatcher::matchFrom(size_t w, size_t p) {
    auto byte = [](std::string_view text, size_t i) -> unsigned char {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
    };
    int result = 1;
    while (w < m_word.size()) {
        const unsigned char pc = byte(m_pattern, p);
        if (pc == 0) {
            return result;
        }
        if (pc == '!' || pc == '?') {
            m_wildcardMet = true;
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
    while (byte(m_pattern, p) == '?' || byte(m_pattern, p) == '*') {
        ++p;
    }
    return p >= m_pattern.size() ? 0 : -1;
}

} // namespace falbrix
