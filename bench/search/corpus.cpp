/*
 * Makes the words of any page on demand from the seed and the page's place, so no text is stored
 * and pages can be asked for in any order. pageWords draws the vocabulary ranks and pageText turns
 * them into a text without repeats.
 */
#include "corpus.h"

#include "random.h"

#include <cstdio>
#include <unordered_set>

namespace falbrix::bench {

std::string CorpusShape::describe() const {
    char text[256];
    std::snprintf(text, sizeof text,
                  "documents=%u pages=%u vocabulary=%u words-per-page=%u zipf=%.3f seed=%llu "
                  "sections=%zu format=1",
                  documents, pagesPerDocument, vocabularySize, wordsPerPage, zipfExponent,
                  static_cast<unsigned long long>(seed), std::size(kSections));
    return text;
}

Corpus::Corpus(CorpusShape shape)
    : m_shape(shape), m_vocabulary(shape.vocabularySize, shape.zipfExponent, shape.seed) {}

// Document and page share one 64-bit number, document 2, page 5 giving 2 * 2^32 + 5, so no two
// places collide; the cast must come before the shift, which a 32-bit value can't take.
void Corpus::pageWords(uint32_t document, uint32_t page, std::vector<uint32_t>& ranks) const {
    // One step of the generator scatters neighbouring places over the seed space.
    Random place(m_shape.seed ^ (static_cast<uint64_t>(document) << 32 | page));
    Random random(place.next());
    ranks.resize(m_shape.wordsPerPage);
    for (uint32_t& rank : ranks) {
        rank = m_vocabulary.draw(random);
    }
}

std::string Corpus::pageText(uint32_t document, uint32_t page) const {
    std::vector<uint32_t> ranks;
    pageWords(document, page, ranks);
    std::unordered_set<uint32_t> seen;
    std::string text = " ";
    for (const uint32_t rank : ranks) {
        // A repeated rank is skipped, so a page may hold fewer words than were drawn, in order of
        // first appearance.
        if (seen.insert(rank).second) {
            text += m_vocabulary.word(rank);
            text += ' ';
        }
    }
    return text;
}

std::string Corpus::fileName(uint32_t document) {
    char name[32];
    std::snprintf(name, sizeof name, "report%05u.pdf", document);
    return name;
}

std::string Corpus::title(uint32_t document) {
    char name[32];
    std::snprintf(name, sizeof name, "Report %05u", document);
    return name;
}

} // namespace falbrix::bench
