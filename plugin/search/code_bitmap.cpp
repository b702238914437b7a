#include "plugin/search/code_bitmap.h"

namespace falbrix {

void CodeBitmap::reserve(PositionCode limit) {
    const size_t words = limit / kBits + 1;
    m_summaryInUse = words / kBits + 1;
    if (m_words.size() < words) {
        m_words.resize(words);
        m_summary.resize(m_summaryInUse);
    }
}

void CodeBitmap::takeSorted(std::vector<PositionCode>& codes) {
    // Only the range of the last reserve can hold bits; the memory may be larger from before.
    for (size_t s = 0; s < m_summaryInUse; ++s) {
        for (uint64_t filled = m_summary[s]; filled != 0; filled &= filled - 1) {
            const size_t word = s * kBits + static_cast<size_t>(__builtin_ctzll(filled));
            for (uint64_t bits = m_words[word]; bits != 0; bits &= bits - 1) {
                codes.push_back(static_cast<PositionCode>(word * kBits) +
                                static_cast<PositionCode>(__builtin_ctzll(bits)));
            }
            m_words[word] = 0;
        }
        m_summary[s] = 0;
    }
}

} // namespace falbrix
