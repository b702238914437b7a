/*
 * Generates distinct words from random syllables, shuffles them so that position becomes frequency
 * rank, and draws ranks with Zipf-like weights. The constructor prepares the words and a running
 * sum of the weights, which draw() then searches. The constructor's randomness comes from the seed
 * alone, so changing the order or number of its random calls changes the vocabulary a seed gives.
 */
#include "bench/support/vocabulary.h"

#include "bench/support/random.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_set>

namespace falbrix::bench {
namespace {

constexpr const char* kOnsets[] = {"b",  "d",  "f",  "g",  "h",  "k",    "l",   "m",  "n",
                                   "p",  "r",  "s",  "t",  "w",  "z",    "br",  "dr", "fl",
                                   "gr", "kl", "kr", "pl", "st", "schl", "sch", "tr"};
constexpr const char* kNuclei[] = {"a", "e", "i", "o", "u", "au", "ei", "ie", "ou"};
// Repeated entries make an open syllable more likely than a closed one.
constexpr const char* kCodas[] = {"", "", "", "n", "r", "s", "l", "ch", "t", "m", "ng"};
constexpr const char* kEndings[] = {"",     "",     "",     "",      "",     "",
                                    "en",   "er",   "ung",  "heit",  "lich", "keit",
                                    "isch", "chen", "ling", "schaft"};

template <size_t N> const char* pick(const char* const (&choices)[N], Random& random) {
    return choices[random.below(N)];
}

std::string makeWord(Random& random) {
    std::string word;
    // below(2) is 0 or 1, so a word has two or three syllables.
    const uint32_t syllables = 2 + random.below(2);
    for (uint32_t s = 0; s < syllables; ++s) {
        word += pick(kOnsets, random);
        word += pick(kNuclei, random);
        word += pick(kCodas, random);
    }
    word += pick(kEndings, random);
    return word;
}

} // namespace

Vocabulary::Vocabulary(uint32_t wordCount, double zipfExponent, uint64_t seed) {
    Random random(seed);
    std::unordered_set<std::string> seen;
    m_words.reserve(wordCount);
    // A duplicate is dropped and another word made, so the loop ends only once wordCount distinct
    // words exist.
    while (m_words.size() < wordCount) {
        std::string word = makeWord(random);
        if (seen.insert(word).second) {
            m_words.push_back(std::move(word));
        }
    }
    // Frequency rank is independent of how a word is spelled.
    for (size_t i = m_words.size(); i > 1; --i) {
        std::swap(m_words[i - 1], m_words[random.below(static_cast<uint32_t>(i))]);
    }
    m_cumulative.reserve(wordCount);
    double total = 0;
    for (uint32_t rank = 0; rank < wordCount; ++rank) {
        // With exponent 1 and three words the running sums are 1, 1.5 and about 1.83.
        total += std::pow(rank + 1.0, -zipfExponent);
        m_cumulative.push_back(total);
    }
}

uint32_t Vocabulary::draw(Random& random) const {
    const double target = random.unit() * m_cumulative.back();
    // The first sum above the target gives the rank: with sums 1, 1.5 and 1.83, a target of 1.2
    // gives rank 1. Rounding can lift the target to the last sum, and the clamp below then keeps
    // the rank in range.
    const auto at = std::upper_bound(m_cumulative.begin(), m_cumulative.end(), target);
    return static_cast<uint32_t>(
        std::min<std::ptrdiff_t>(std::distance(m_cumulative.begin(), at), size() - 1));
}

} // namespace falbrix::bench
