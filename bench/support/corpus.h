// A generated collection: its shape, its vocabulary and the words of every page. Each page is a
// pure function of the seed and its place, so the data set and the peers' databases, written
// in separate passes, hold the same words.
#pragma once

#include "bench/support/vocabulary.h"

#include <cstdint>
#include <string>
#include <vector>

namespace falbrix::bench {

struct CorpusShape {
    uint32_t documents = 5000;
    // Page counts are drawn evenly between these two; equal, every document has that many.
    uint32_t shortestDocument = 20;
    uint32_t longestDocument = 20;
    uint32_t pagesPerSection = 5; // a section starts on page 1 and every this many pages
    uint32_t vocabularySize = 100000;
    // With Zipf exponent 1 over 100 000 words, 430 words give about 300 distinct ones a page.
    uint32_t wordsPerPage = 430;
    double zipfExponent = 1.0;
    uint64_t seed = 0x46616C62726978ull;

    // One line naming every parameter; a cached collection of another shape is rebuilt.
    std::string describe() const;
};

// A document's section: its 1-based first page and its title.
struct Section {
    uint16_t page;
    std::string title;
};

class Corpus {
public:
    explicit Corpus(CorpusShape shape);

    const CorpusShape& shape() const { return m_shape; }
    const Vocabulary& vocabulary() const { return m_vocabulary; }

    uint32_t pageCount(uint32_t document) const { return m_pageCounts[document]; }
    uint64_t totalPages() const;
    std::vector<Section> sections(uint32_t document) const;
    // The title of the section covering a 0-based page.
    std::string sectionTitle(uint32_t page) const;

    // The vocabulary ranks of one page's words in reading order, repeats included.
    void pageWords(uint32_t document, uint32_t page, std::vector<uint32_t>& ranks) const;
    // The distinct words of a page in order of first occurrence, each with a blank before and
    // after: " w1 w2 ... wn ".
    std::string pageText(uint32_t document, uint32_t page) const;

    static std::string fileName(uint32_t document);
    static std::string title(uint32_t document);

private:
    CorpusShape m_shape;
    Vocabulary m_vocabulary;
    std::vector<uint32_t> m_pageCounts;
};

} // namespace falbrix::bench
