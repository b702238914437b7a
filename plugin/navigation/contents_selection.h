// What was chosen last on the contents page; the keyword register builds from it.
#pragma once

#include <cstdint>

namespace falbrix {

struct ContentsSelection {
    int32_t documentChosen = 0; // 1: a document or one of its entries; 0: a heading, or nothing
    int32_t recordIndex = 0;    // the document's index, or the heading's record; 0 for nothing
};

inline bool operator==(const ContentsSelection& a, const ContentsSelection& b) {
    return a.documentChosen == b.documentChosen && a.recordIndex == b.recordIndex;
}
inline bool operator!=(const ContentsSelection& a, const ContentsSelection& b) {
    return !(a == b);
}

} // namespace falbrix
