// One word of a page as the viewer's word finder gives it: its text and its two space bits;
// and whether the text ends with its line there (the end of a column or a box), which the
// word finder does not tell the viewer.
#pragma once

#include <string>

namespace falbrix {

struct FinderWord {
    std::string text; // Windows-1252
    bool followedBySpace = false;
    bool lastOnLine = false;
    bool endsItsText = false;
};

} // namespace falbrix
