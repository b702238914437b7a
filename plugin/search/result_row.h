// The rows a search writes into the result list, and the interface that receives them.
#pragma once

#include "word_index.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace falbrix {

enum class RowKind { Document, Hit, Word };

struct ResultRow {
    RowKind kind;
    int image; // 0 document, 2 hit, 1 word
    // Windows-1252, in place in the mapped data set, so valid while it stays open: the title
    // of a document row, the section of a hit row, the index word of a word row.
    std::string_view text;
    PositionCode itemData; // document row: its first hit; hit row: the hit; word row: 0
    uint16_t frequency = 0; // word rows

    // What the result list shows: word rows as "%04u %s" (frequency, word), others the text.
    std::string displayText() const;
};

// Implemented by the search page (and by falbrix-search) to receive the result list. Rows
// arrive in list order; a list that keeps many of them keeps them as they are, without copies
// of their texts.
class RowWriter {
public:
    virtual ~RowWriter() = default;
    virtual void writeRow(const ResultRow& row) = 0;
    // The status line shown under the list once the search is done.
    virtual void writeStatus(const std::string& status) = 0;
};

} // namespace falbrix
