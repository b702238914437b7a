// The hits of one search: one entry per position code, in ascending code order.
#pragma once

#include "plugin/dataset/word_index.h"
#include "plugin/search/code_bitmap.h"

#include <cstdint>
#include <vector>

namespace falbrix {

struct Hit {
    PositionCode code = 0;
    uint32_t termMask = 0;   // bit t: term t+1 of the search occurs here
    bool valid = true;       // false once an excluded ("-") term occurs here
    uint8_t windowCount = 0; // proximity mode: complete windows holding this hit
};

enum class TermSign { None, Required, Excluded };

// An ordered set keyed by code. A term's codes are merged in one pass, sorted first where
// they are not, which gives the same hits as inserting them one by one with addPosition.
class HitSet {
public:
    void clear();
    // Inserts one position for the term with the given bit.
    void addPosition(PositionCode code, uint32_t termBit, TermSign sign);
    // Merges all codes of one term: the runs of the words it matches, each in any order,
    // repeats allowed.
    void addTermRuns(const std::vector<CodeRun>& runs, uint32_t termBit, TermSign sign);

    bool empty() const { return m_hits.empty(); }
    size_t size() const { return m_hits.size(); }
    const std::vector<Hit>& hits() const { return m_hits; }

private:
    void mergeSorted(const PositionCode* first, const PositionCode* last, uint32_t termBit,
                     TermSign sign);
    static void merge(Hit& hit, uint32_t termBit, TermSign sign);
    static Hit fresh(PositionCode code, uint32_t termBit, TermSign sign);

    std::vector<Hit> m_hits;
    std::vector<Hit> m_scratch;
    std::vector<PositionCode> m_codes;
    std::vector<PositionCode> m_sortScratch;
    CodeBitmap m_bitmap;
};

// Proximity mode: adds to each hit's windowCount the complete windows that hold it. A window is
// at most three consecutive hits of one document, within three pages of the first; it is
// complete when its hits together carry exactly allTerms. The hits are in ascending code order.
void countProximityWindows(std::vector<Hit>& hits, uint32_t allTerms);

// Sorts position codes ascending and removes repeats; scratch is working memory.
void sortUniqueCodes(std::vector<PositionCode>& codes, std::vector<PositionCode>& scratch);

} // namespace falbrix
