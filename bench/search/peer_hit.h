// A hit as a peer hands it back: its page and the texts a result list shows for it.
#pragma once

#include "plugin/dataset/word_index.h"

#include <string>
#include <vector>

namespace falbrix::bench {

struct PeerHit {
    PositionCode code;
    std::string title;   // the document's
    std::string section; // the one covering the page
};

inline std::vector<PositionCode> pagesOf(const std::vector<PeerHit>& hits) {
    std::vector<PositionCode> pages;
    pages.reserve(hits.size());
    for (const PeerHit& hit : hits) {
        pages.push_back(hit.code);
    }
    return pages;
}

} // namespace falbrix::bench
