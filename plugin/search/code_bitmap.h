// A set of position codes held as bits: for merging the codes of many words at once, where
// sorting their concatenation scatters every code twice.
#pragma once

#include "plugin/dataset/word_index.h"

#include <cstdint>
#include <vector>

namespace falbrix {

// Adding is one bit set per code; reading out walks a summary of the words that hold bits,
// so it costs the codes found plus one bit per 64 words of the range. The memory stays with
// the set between uses and is left cleared by every read-out.
class CodeBitmap {
public:
    // Makes room for the codes below limit; every add must lie below it.
    void reserve(PositionCode limit);
    void add(PositionCode code) {
        const size_t word = code / kBits;
        m_words[word] |= uint64_t{1} << (code % kBits);
        m_summary[word / kBits] |= uint64_t{1} << (word % kBits);
    }
    // Appends the codes ascending, each once, and empties the set.
    void takeSorted(std::vector<PositionCode>& codes);

private:
    static constexpr size_t kBits = 64;
    std::vector<uint64_t> m_words;
    std::vector<uint64_t> m_summary; // bit w: m_words[w] is not zero
    size_t m_summaryInUse = 0;
};

} // namespace falbrix
