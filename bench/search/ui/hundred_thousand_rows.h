// A collection in which the word "haus" gives 100 000 result rows.
#pragma once

#include "plugin/dataset/writer/data_set_builder.h"

#include <string>
#include <vector>

namespace falbrix::bench {

inline constexpr const char* kHundredThousandRowsQuery = "haus";
inline constexpr int kHundredThousandRows = 100000;

// 1 000 documents of 100 pages, "haus" on 99 pages of each, a section every 10 pages: a
// document row and 99 hit rows per document.
inline DataSetBuilder hundredThousandRows() {
    constexpr int kDocuments = 1000;
    constexpr uint16_t kPages = 100;
    DataSetBuilder builder;
    for (int d = 0; d < kDocuments; ++d) {
        const int document = builder.addDocument("d" + std::to_string(d) + ".pdf",
                                                 "Handbuch Nummer " + std::to_string(d), kPages);
        for (uint16_t page = 1; page <= kPages; page += 10)
            builder.addContentsEntry(document, "Kapitel ab Seite " + std::to_string(page), 1, page);
        for (uint32_t page = 0; page + 1 < kPages; ++page)
            builder.addWord(document, page, "haus");
    }
    builder.addFlatChain("Sammlung");
    return builder;
}

} // namespace falbrix::bench
