// Word lists for the index word browser's tests.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace falbrix::testing {

// "w00000", "w00001", ...: as many words as asked, in list order.
inline std::vector<std::string> numberedWords(int count) {
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) {
        char word[16];
        std::snprintf(word, sizeof word, "w%05d", i);
        words.emplace_back(word);
    }
    return words;
}

} // namespace falbrix::testing
