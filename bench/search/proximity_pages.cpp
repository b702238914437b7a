/*
 * Gives each term its own bit in a HitSet, lets the engine count the proximity windows and keeps
 * the pages with at least one.
 */
#include "bench/search/proximity_pages.h"

#include "plugin/search/hit_set.h"

namespace falbrix::bench {

std::vector<PositionCode> proximityPages(const std::vector<std::vector<PositionCode>>& termPages) {
    HitSet set;
    for (size_t t = 0; t < termPages.size(); ++t) {
        set.addTermRuns({CodeRun{termPages[t].data(), termPages[t].size()}}, 1u << t,
                        TermSign::None);
    }
    std::vector<Hit> hits = set.hits();
    // Three terms need bits 0 to 2: (1u << 3) - 1 is 7.
    countProximityWindows(hits, (1u << termPages.size()) - 1);
    std::vector<PositionCode> pages;
    for (const Hit& hit : hits) {
        if (hit.windowCount > 0) {
            pages.push_back(hit.code);
        }
    }
    return pages;
}

} // namespace falbrix::bench
