// What both PDF outline readers promise of what they read, whatever the file: no more entries
// than walkOutline keeps, levels from 1 that rise by one at most and stay within its depth.
#pragma once

#include "common/outline/outline_walk.h"

#include <string>
#include <vector>

namespace falbrix {

// The levels of the entries read, in reading order; "" when they keep the promise.
inline std::string outlineLevelsProblem(const std::vector<int>& levels) {
    if (levels.size() > kMostOutlineEntries) {
        return "more outline entries than the reader keeps";
    }
    int previous = 0;
    for (const int level : levels) {
        if (level < 1 || level > previous + 1 || level > kDeepestOutlineLevel) {
            return "outline level " + std::to_string(level) + " after " + std::to_string(previous);
        }
        previous = level;
    }
    return "";
}

} // namespace falbrix
