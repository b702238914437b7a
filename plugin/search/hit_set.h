// The hits of one search: one entry per position code, in ascending code order.
#pragma once

#include "word_index.h"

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

// An ordered set keyed by code. A term's codes are gathered, sorted and merged in one pass,
// which gives the same hits as inserting them one by one with addPosition.
class HitSet {
public:
    void clear();
    // Inserts one position for the term with the given bit.
    void addPosition(PositionCode code, uint32_t termBit, TermSign sign);
    // Merges all codes of one term (any order, repeats allowed); codes is used as scratch.
    void addTermCodes(std::vector<PositionCode>& codes, uint32_t termBit, TermSign sign);

    bool empty() const { return m_hits.empty(); }
    size_t size() const { return m_hits.size(); }
    const std::vector<Hit>& hits() const { return m_hits; }

private:
    static void merge(Hit& hit, uint32_t termBit, TermSign sign);
    static Hit fresh(PositionCode code, uint32_t termBit, TermSign sign);

    std::vector<Hit> m_hits;
    std::vector<Hit> m_scratch;
};

// Sorts position codes ascending and removes repeats.
void sortUniqueCodes(std::vector<PositionCode>& codes);

} // namespace falbrix
