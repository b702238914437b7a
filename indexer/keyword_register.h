// Turns a document's keywords into the keyword entries of its chain: register headings at
// level 2 (an upper-case first letter, or the group word for numbers or other characters),
// the keywords below them from level 3, and one more entry for each further page.
#pragma once

#include "indexer/keyword_file.h"

#include <cstdint>
#include <string>
#include <vector>

namespace falbrix {

struct RegisterEntry {
    std::string text; // Windows-1252
    uint8_t level;
    uint16_t page;
    uint8_t textMode;
};

// A keyword's line shows its own text (text mode 1) with its first page; each further page is
// a line one level deeper without text of its own (text mode 0), which the register shows as
// the keyword's text again. Headings come in alphabetical order, then the numbers, then the
// other characters; keywords keep their order.
std::vector<RegisterEntry> registerEntries(const KeywordList& list);

} // namespace falbrix
