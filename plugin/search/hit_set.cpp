#include "hit_set.h"

#include <algorithm>

namespace falbrix {
namespace {

// Two passes of 16 bits: large code lists sort in linear time.
void radixSort(std::vector<PositionCode>& codes) {
    std::vector<PositionCode> buffer(codes.size());
    for (int shift = 0; shift < 32; shift += 16) {
        std::vector<uint32_t> counts(65537, 0);
        for (const PositionCode code : codes) {
            ++counts[((code >> shift) & 0xFFFF) + 1];
        }
        for (size_t i = 1; i < counts.size(); ++i) {
            counts[i] += counts[i - 1];
        }
        for (const PositionCode code : codes) {
            buffer[counts[(code >> shift) & 0xFFFF]++] = code;
        }
        codes.swap(buffer);
    }
}

} // namespace

void sortUniqueCodes(std::vector<PositionCode>& codes) {
    if (!std::is_sorted(codes.begin(), codes.end())) {
        // Measured: past a few thousand codes the radix sort's fixed cost (two 256 KiB
        // histograms) is already smaller than a comparison sort's.
        if (codes.size() > 4096) {
            radixSort(codes);
        } else {
            std::sort(codes.begin(), codes.end());
        }
    }
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
}

void HitSet::clear() {
    m_hits.clear();
}

Hit HitSet::fresh(PositionCode code, uint32_t termBit, TermSign sign) {
    Hit hit;
    hit.code = code;
    hit.valid = sign != TermSign::Excluded;
    hit.termMask = sign == TermSign::Excluded ? 0 : termBit;
    return hit;
}

void HitSet::merge(Hit& hit, uint32_t termBit, TermSign sign) {
    if (!hit.valid) {
        return;
    }
    if (sign == TermSign::Excluded) {
        hit.valid = false;
    } else {
        hit.termMask |= termBit;
    }
}

void HitSet::addPosition(PositionCode code, uint32_t termBit, TermSign sign) {
    const auto at = std::lower_bound(m_hits.begin(), m_hits.end(), code,
                                     [](const Hit& hit, PositionCode c) { return hit.code < c; });
    if (at != m_hits.end() && at->code == code) {
        merge(*at, termBit, sign);
    } else {
        m_hits.insert(at, fresh(code, termBit, sign));
    }
}

void HitSet::addTermCodes(std::vector<PositionCode>& codes, uint32_t termBit, TermSign sign) {
    sortUniqueCodes(codes);
    // Every new hit of the term is the same but for its code: built once, copied per code.
    const Hit added = fresh(0, termBit, sign);
    m_scratch.clear();
    m_scratch.reserve(m_hits.size() + codes.size());
    auto hit = m_hits.begin();
    for (const PositionCode code : codes) {
        while (hit != m_hits.end() && hit->code < code) {
            m_scratch.push_back(*hit++);
        }
        if (hit != m_hits.end() && hit->code == code) {
            m_scratch.push_back(*hit++);
            merge(m_scratch.back(), termBit, sign);
        } else {
            m_scratch.push_back(added);
            m_scratch.back().code = code;
        }
    }
    m_scratch.insert(m_scratch.end(), hit, m_hits.end());
    m_hits.swap(m_scratch);
}

} // namespace falbrix
