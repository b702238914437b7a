// The rows of the result list a search answers, and the texts they show.
#pragma once

#include "plugin/dataset/collection_shards.h"
#include "plugin/dataset/page_sections.h"
#include "plugin/dataset/word_index.h"

#include <cstdint>
#include <string>
#include <vector>

namespace falbrix {

enum class RowKind : uint8_t { Document, Hit, Word };

// A row is small (12 bytes) and holds no text of its own: a list of 100 000 rows fills at
// once, and the text of a row is read from the data set when the row is shown (rowText).
struct ResultRow {
    RowKind kind;
    uint16_t frequency;    // word rows
    PositionCode itemData; // document row: its first hit; hit row: the hit; word row: 0
    uint32_t wordOffset;   // word rows: the index word's offset in the collection's data.txt
};

// The texts the result list shows for its rows, in Windows-1252: a document row the document's
// title; a hit row the title of the section covering its page (the document's title before
// the first section); a word row "%04u %s" with its frequency and its word. The page entries of
// the document last asked for in each shard are kept, so the hit rows of one document cost one
// walk of its chain between them.
class RowTexts {
public:
    RowTexts() = default;
    explicit RowTexts(CollectionShards shards);

    std::string text(const ResultRow& row);
    // Before the texts of all these rows are read: rows of many documents of a shard read most
    // of its structure files, which are then asked for whole (a cold page cache reads them at
    // once).
    void adviseRows(const ResultRow* rows, size_t count) const;

private:
    CollectionShards m_shards;
    std::vector<PageSections> m_sections; // by shard
};

} // namespace falbrix
