#include "plugin/search/hit_set.h"

#include <algorithm>

namespace falbrix {
namespace {

// Least significant digit first, with digits of at most 13 bits so each pass's counts stay in
// the first-level cache: codes of 5 000 documents (26 bits) sort in two passes.
void radixSort(std::vector<PositionCode>& codes, std::vector<PositionCode>& buffer) {
    const PositionCode largest = *std::max_element(codes.begin(), codes.end());
    int bits = 1;
    while (bits < 32 && (largest >> bits) != 0) {
        ++bits;
    }
    const int passes = (bits + 12) / 13;
    const int digitBits = (bits + passes - 1) / passes;
    const PositionCode digitMask = (PositionCode{1} << digitBits) - 1;
    buffer.resize(codes.size());
    std::vector<uint32_t> counts(digitMask + 2);
    for (int shift = 0; shift < bits; shift += digitBits) {
        std::fill(counts.begin(), counts.end(), 0);
        for (const PositionCode code : codes) {
            ++counts[((code >> shift) & digitMask) + 1];
        }
        for (size_t i = 1; i < counts.size(); ++i) {
            counts[i] += counts[i - 1];
        }
        for (const PositionCode code : codes) {
            buffer[counts[(code >> shift) & digitMask]++] = code;
        }
        codes.swap(buffer);
    }
}

// A proximity window: at most this many consecutive hits, within this many pages of the first.
constexpr size_t kProximityWindow = 3;
constexpr uint32_t kWindowPages = 3;

// Below this many codes a comparison sort beats both the radix sort and the bitmap.
constexpr size_t kFewCodes = 4096;
// The bitmap may take up to this many bytes per code merged.
constexpr size_t kCodesPerBitmapByte = 8;
constexpr size_t kBitmapBytesPerCode = 256;
// No sound data set holds a larger code (document indexes are 16 bits), so the bitmap never
// takes more than about 80 MB.
constexpr PositionCode kLargestSoundCode = 65535 * kPagesPerDocument + kPagesPerDocument - 1;

} // namespace

void sortUniqueCodes(std::vector<PositionCode>& codes, std::vector<PositionCode>& scratch) {
    if (!std::is_sorted(codes.begin(), codes.end())) {
        // Measured: past a few thousand codes the radix sort is faster than a comparison sort.
        if (codes.size() > kFewCodes) {
            radixSort(codes, scratch);
        } else {
            std::sort(codes.begin(), codes.end());
        }
    }
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
}

void countProximityWindows(std::vector<Hit>& hits, uint32_t allTerms) {
    for (size_t i = 0; i < hits.size(); ++i) {
        const SplitCode start = splitCode(hits[i].code);
        uint32_t mask = 0;
        size_t end = i;
        for (; end < hits.size() && end < i + kProximityWindow; ++end) {
            const SplitCode at = splitCode(hits[end].code);
            if (at.document != start.document || at.page > start.page + kWindowPages) {
                break;
            }
            mask |= hits[end].termMask;
        }
        if (mask == allTerms) {
            for (size_t j = i; j < end; ++j) {
                ++hits[j].windowCount;
            }
        }
    }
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

void HitSet::addTermRuns(const std::vector<CodeRun>& runs, uint32_t termBit, TermSign sign) {
    // One word's codes usually lie sorted in data.re1 and merge straight from the mapping.
    if (runs.size() == 1 && std::is_sorted(runs.front().begin(), runs.front().end())) {
        mergeSorted(runs.front().begin(), runs.front().end(), termBit, sign);
        return;
    }
    m_codes.clear();
    size_t count = 0;
    PositionCode largest = 0;
    for (const CodeRun& run : runs) {
        count += run.count;
        for (const PositionCode code : run) {
            largest = std::max(largest, code);
        }
    }
    // Measured: a prefix of 405 words (88 000 codes of 5 000 documents) is answered in half the
    // time through the bitmap as with the radix sort. A range far wider than the codes (a
    // damaged index) would take more memory than it is worth, so those, like few codes, sort.
    if (count > kFewCodes && largest <= kLargestSoundCode &&
        largest / kCodesPerBitmapByte < count * kBitmapBytesPerCode) {
        m_bitmap.reserve(largest);
        for (const CodeRun& run : runs) {
            for (const PositionCode code : run) {
                m_bitmap.add(code);
            }
        }
        m_bitmap.takeSorted(m_codes);
    } else {
        for (const CodeRun& run : runs) {
            m_codes.insert(m_codes.end(), run.begin(), run.end());
        }
        sortUniqueCodes(m_codes, m_sortScratch);
    }
    mergeSorted(m_codes.data(), m_codes.data() + m_codes.size(), termBit, sign);
}

void HitSet::mergeSorted(const PositionCode* first, const PositionCode* last, uint32_t termBit,
                         TermSign sign) {
    // Every new hit of the term is the same but for its code: built once, copied per code.
    const Hit added = fresh(0, termBit, sign);
    m_scratch.clear();
    m_scratch.reserve(m_hits.size() + static_cast<size_t>(last - first));
    auto hit = m_hits.begin();
    for (const PositionCode* code = first; code != last; ++code) {
        if (code != first && *code == code[-1]) {
            continue; // a repeat within the run
        }
        while (hit != m_hits.end() && hit->code < *code) {
            m_scratch.push_back(*hit++);
        }
        if (hit != m_hits.end() && hit->code == *code) {
            m_scratch.push_back(*hit++);
            merge(m_scratch.back(), termBit, sign);
        } else {
            m_scratch.push_back(added);
            m_scratch.back().code = *code;
        }
    }
    m_scratch.insert(m_scratch.end(), hit, m_hits.end());
    m_hits.swap(m_scratch);
}

} // namespace falbrix
