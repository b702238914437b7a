// The rows a search writes into the result list, and the interface that receives them.
#pragma once

#include "word_index.h"

#include <string>

namespace falbrix {

enum class RowKind { Document, Hit, Word };

struct ResultRow {
    RowKind kind;
    int image;             // 0 document, 2 hit, 1 word
    std::string text;      // Windows-1252
    PositionCode itemData; // document row: its first hit; hit row: the hit; word row: 0
};

// Implemented by the search page (and by falbrix-search) to receive the result list.
class RowWriter {
public:
    virtual ~RowWriter() = default;
    virtual void writeRow(const ResultRow& row) = 0;
    // The status line shown under the list once the search is done.
    virtual void writeStatus(const std::string& status) = 0;
};

} // namespace falbrix
