/*
 * Builds a document of random words page by page, each page after the first opening with a page
 * break. One generator is handed by reference from paragraph to word to syllable, so every draw
 * moves the state on for the next. Adding, dropping or reordering a draw therefore changes all the
 * text after it.
 */
#include "demo/generator/synthetic_source.h"

#include <array>
#include <string>

namespace falbrix::demo {
namespace {

// splitmix64: portable, unlike the distributions of <random>.
class Random {
public:
    explicit Random(uint64_t seed) : m_state(seed) {}
    uint32_t below(uint32_t bound) {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // Scales the upper 32 bits to 0..bound - 1 without a division: an upper half of 0x80000000
        // with bound 24 gives 12.
        return static_cast<uint32_t>(((z >> 32) * bound) >> 32);
    }

private:
    uint64_t m_state;
};

constexpr std::array<const char*, 24> kSyllables = {
    "ka", "lo",  "mer", "sti", "bau", "hof", "ta",  "ren", "gar", "ten", "fel", "dor",
    "wi", "sen", "ül",  "ma",  "ßen", "ro",  "che", "an",  "tor", "lin", "ös",  "ber"};

std::string madeUpWord(Random& random) {
    std::string word;
    const uint32_t syllables = 1 + random.below(3);
    for (uint32_t i = 0; i < syllables; ++i) {
        word += kSyllables[random.below(kSyllables.size())];
    }
    // The draw comes first, so each word uses it up whatever its first letter. The range test
    // keeps "ül", "ßen" and "ös" as they are, whose first byte is only part of a UTF-8 character.
    if (random.below(8) == 0 && word[0] >= 'a' && word[0] <= 'z') {
        word[0] = static_cast<char>(word[0] - 'a' + 'A');
    }
    return word;
}

std::string madeUpText(Random& random, int words) {
    std::string text;
    for (int i = 0; i < words; ++i) {
        if (!text.empty()) {
            text += ' ';
        }
        text += madeUpWord(random);
        if (random.below(12) == 0) {
            text += i + 1 == words ? "." : ",";
        }
    }
    return text + ".";
}

} // namespace

DocumentSource syntheticSource(int pageCount, uint64_t seed) {
    Random random(seed);
    DocumentSource source;
    source.title = "Synthetic document of " + std::to_string(pageCount) + " pages";
    for (int page = 0; page < pageCount; ++page) {
        if (page > 0) {
            source.blocks.push_back({SourceBlock::Kind::PageBreak, 0, {}});
        }
        // Tested before the even pages, as every tenth page is even too: page 10 gets "Part 2",
        // page 12 "Section 13".
        if (page % 10 == 0) {
            source.blocks.push_back(
                {SourceBlock::Kind::Heading, 1, "Part " + std::to_string(page / 10 + 1)});
        } else if (page % 2 == 0) {
            source.blocks.push_back(
                {SourceBlock::Kind::Heading, 2, "Section " + std::to_string(page + 1)});
        }
        // A full page holds 150 words; the title takes the room of 50.
        source.blocks.push_back(
            {SourceBlock::Kind::Paragraph, 0, madeUpText(random, page == 0 ? 100 : 150)});
    }
    return source;
}

} // namespace falbrix::demo
