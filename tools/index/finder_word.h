// One word of a page as the viewer's word finder gives it: its text and its two space bits.
#pragma once

#include <string>

namespace falbrix {

struct FinderWord {
    std::string text; // Windows-1252
    bool followedBySpace = false;
    bool lastOnLine = false;

    bool operator==(const FinderWord& other) const {
        return text == other.text && followedBySpace == other.followedBySpace &&
               lastOnLine == other.lastOnLine;
    }
};

} // namespace falbrix
