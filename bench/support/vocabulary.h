// The benchmark's vocabulary: words built from syllables, so that many words share
// beginnings, endings and inner pieces, drawn with Zipf-like frequencies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace falbrix::bench {

class Random;

class Vocabulary {
public:
    // wordCount distinct words of letters; word r (0-based) is the (r+1)-th most frequent.
    Vocabulary(uint32_t wordCount, double zipfExponent, uint64_t seed);

    uint32_t size() const { return static_cast<uint32_t>(m_words.size()); }
    const std::string& word(uint32_t rank) const { return m_words[rank]; }
    // A rank drawn with probability proportional to 1 / (rank + 1)^exponent.
    uint32_t draw(Random& random) const;

private:
    std::vector<std::string> m_words;
    std::vector<double> m_cumulative;
};

} // namespace falbrix::bench
