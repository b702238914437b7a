#include "bench/search/proximity_pages.h"

#include <algorithm>

namespace falbrix::bench {
namespace {

constexpr size_t kWindowHits = 3;
constexpr uint32_t kWindowPages = 3;

struct TermHit {
    PositionCode code;
    uint32_t mask;
    uint32_t windows;
};

} // namespace

std::vector<PositionCode> proximityPages(const std::vector<std::vector<PositionCode>>& termPages) {
    std::vector<TermHit> hits;
    for (size_t t = 0; t < termPages.size(); ++t) {
        for (const PositionCode code : termPages[t]) {
            hits.push_back({code, 1u << t, 0});
        }
    }
    std::sort(hits.begin(), hits.end(),
              [](const TermHit& x, const TermHit& y) { return x.code < y.code; });
    std::vector<TermHit> merged;
    for (const TermHit& hit : hits) {
        if (!merged.empty() && merged.back().code == hit.code) {
            merged.back().mask |= hit.mask;
        } else {
            merged.push_back(hit);
        }
    }
    const uint32_t allTerms = (1u << termPages.size()) - 1;
    std::vector<PositionCode> pages;
    for (size_t i = 0; i < merged.size(); ++i) {
        const SplitCode first = splitCode(merged[i].code);
        uint32_t mask = 0;
        size_t end = i;
        for (; end < merged.size() && end < i + kWindowHits; ++end) {
            const SplitCode at = splitCode(merged[end].code);
            if (at.document != first.document || at.page > first.page + kWindowPages) {
                break;
            }
            mask |= merged[end].mask;
        }
        if (mask == allTerms) {
            for (size_t j = i; j < end; ++j) {
                ++merged[j].windows;
            }
        }
        if (merged[i].windows > 0) {
            pages.push_back(merged[i].code);
        }
    }
    return pages;
}

} // namespace falbrix::bench
