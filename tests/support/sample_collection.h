// Collections for tests, written with the data set writer.
#pragma once

#include "plugin/dataset/writer/data_set_builder.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace falbrix::testing {

// The small consistent data set that the structure file's description uses as its example:
// a root heading, two groups, documents 3 and 5, contents and keyword entries.
inline DataSetBuilder exampleCollection() {
    DataSetBuilder builder;
    const int a = builder.addDocument("a.pdf", "Titel A");
    const int b = builder.addDocument("b.pdf", "Titel B");
    builder.addContentsEntry(a, "Kapitel 1", 1, 1);
    builder.addContentsEntry(a, "Abschnitt 1.1", 2, 3);
    builder.addKeywordEntry(a, "A", 2, 20);
    builder.addKeywordEntry(a, "Apfel", 3, 4, 1);
    builder.addChainEntry("Sammlung", 1);
    builder.addChainEntry("Gruppe A", 2);
    builder.addChainEntry("", 3, a);
    builder.addChainEntry("Gruppe B", 2);
    builder.addChainEntry("", 3, b);
    builder.addWord(a, 0, "Haus");
    builder.addWord(a, 3, "Apfel");
    builder.addWord(b, 1, "Haus");
    return builder;
}

// Adds each blank-separated word of words to the 0-based page of the document.
inline void addPageWords(DataSetBuilder& builder, int document, uint32_t page,
                         std::string_view words) {
    for (size_t start = 0; start < words.size();) {
        const size_t blank = std::min(words.find(' ', start), words.size());
        if (blank > start) {
            builder.addWord(document, page, words.substr(start, blank - start));
        }
        start = blank + 1;
    }
}

} // namespace falbrix::testing
