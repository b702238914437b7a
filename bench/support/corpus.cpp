/*
 * Generates the collection's page counts, section titles and page words from the shape alone. The
 * constructor draws all page counts once, in document order; after that the object is not changed,
 * and each page's words are made afresh on request from the seed, document and page. pageText() is
 * built on pageWords(), so databases filled from either hold the same words.
 */
#include "bench/support/corpus.h"

#include "bench/support/random.h"

#include <cstdio>
#include <unordered_set>

namespace falbrix::bench {
namespace {

constexpr const char* kSectionNames[] = {"Introduction", "Methods", "Results", "Discussion"};

} // namespace

// The text serves as the cache stamp, compared as a whole. A change to what the generator produces
// needs a change here too, such as another format number, or collections cached earlier would
// still be taken as current.
std::string CorpusShape::describe() const {
    char text[320];
    std::snprintf(text, sizeof text,
                  "documents=%u pages=%u-%u section-pages=%u vocabulary=%u words-per-page=%u "
                  "zipf=%.3f seed=%llu format=2",
                  documents, shortestDocument, longestDocument, pagesPerSection, vocabularySize,
                  wordsPerPage, zipfExponent, static_cast<unsigned long long>(seed));
    return text;
}

Corpus::Corpus(CorpusShape shape)
    : m_shape(shape), m_vocabulary(shape.vocabularySize, shape.zipfExponent, shape.seed) {
    // Seeded differently from the vocabulary, which gets the plain seed.
    Random random(shape.seed ^ 0x5061676573ull);
    // The 1 makes the longest count reachable: 20 to 30 pages give 11 possible values, 20 to 20
    // just one. The shortest count must not exceed the longest, as the unsigned difference would
    // wrap.
    const uint32_t spread = shape.longestDocument - shape.shortestDocument + 1;
    m_pageCounts.reserve(shape.documents);
    for (uint32_t d = 0; d < shape.documents; ++d) {
        m_pageCounts.push_back(shape.shortestDocument + random.below(spread));
    }
}

uint64_t Corpus::totalPages() const {
    uint64_t pages = 0;
    for (const uint32_t count : m_pageCounts) {
        pages += count;
    }
    return pages;
}

// With 5 pages a section, page 12 lies in section 2, "Results", and page 22 in section 4, where
// the names start over: "Introduction 2". pagesPerSection must not be 0.
std::string Corpus::sectionTitle(uint32_t page) const {
    const uint32_t section = page / m_shape.pagesPerSection;
    const size_t names = std::size(kSectionNames);
    std::string title = kSectionNames[section % names];
    if (section >= names) {
        title += " " + std::to_string(section / names + 1);
    }
    return title;
}

std::vector<Section> Corpus::sections(uint32_t document) const {
    std::vector<Section> sections;
    // 12 pages at 5 a section give sections starting on pages 1, 6 and 11, the last one short. The
    // start is stored in 16 bits, so it must not pass 65 535.
    for (uint32_t page = 0; page < pageCount(document); page += m_shape.pagesPerSection) {
        sections.push_back({static_cast<uint16_t>(page + 1), sectionTitle(page)});
    }
    return sections;
}

// Document and page fill separate halves of the 64-bit place, so no two pages share one. The
// result does not depend on which pages were asked for before. The caller's vector is overwritten,
// which lets loops reuse its memory.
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
    // The set only tells whether a word was seen; the order comes from ranks. Ranks 5, 2, 5 give
    // word 5, then word 2.
    for (const uint32_t rank : ranks) {
        if (seen.insert(rank).second) {
            text += m_vocabulary.word(rank);
            text += ' ';
        }
    }
    return text;
}

std::string Corpus::fileName(uint32_t document) {
    char name[32];
    // Pads to five digits but does not cut longer numbers: 7 gives report00007.pdf, 123456 gives
    // report123456.pdf.
    std::snprintf(name, sizeof name, "report%05u.pdf", document);
    return name;
}

std::string Corpus::title(uint32_t document) {
    char name[32];
    std::snprintf(name, sizeof name, "Report %05u", document);
    return name;
}

} // namespace falbrix::bench
