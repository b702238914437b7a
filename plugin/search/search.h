// Answers a parsed query from the word index and writes the result list.
#pragma once

#include "group_filter.h"
#include "hit_set.h"
#include "query_node.h"
#include "result_row.h"
#include "structure_file.h"
#include "word_index.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace falbrix {

// The pieces of the status line: language texts 51, 48 and 21.
struct StatusTexts {
    std::string documents;
    std::string hits;
    std::string tail;
};

// "%s%i%s%i %s ": the status line under the result list.
std::string searchStatus(const StatusTexts& texts, int documentRows, int hitRows);

struct SearchCounts {
    int rowCount = 0;
    int documentRows = 0;
    int hitRows = 0;
};

class Search {
public:
    Search(const WordIndex& index, const StructureFile& structure, const GroupFilter& filter)
        : m_index(index), m_structure(structure), m_filter(filter) {}

    // text is the normalised query (word form) or the term list (Boolean form, with its tree).
    // listWords adds a word row for every matching index word.
    SearchCounts runSearch(std::string_view text, bool listWords, const QueryNode* tree,
                           RowWriter& writer, const StatusTexts& status);

private:
    void lookupTerm(std::string_view term, bool listWords, RowWriter& writer);
    void emitHits(const QueryNode* tree, RowWriter& writer);
    void emitHit(PositionCode code, RowWriter& writer);
    // Reads the page entries of the document that the next rows belong to.
    void readPageEntries(uint32_t document);

    const WordIndex& m_index;
    const StructureFile& m_structure;
    const GroupFilter& m_filter;

    // The state of one search, reset by runSearch.
    HitSet m_hits;
    std::vector<PositionCode> m_termCodes;
    uint32_t m_termIndex = 0;
    uint32_t m_requiredMask = 0;
    uint32_t m_allowedMask = 0;
    int m_unsignedTerms = 0;
    SearchCounts m_counts;
    uint32_t m_lastDocument = 0;

    // Hit rows are titled from their document's page entries in chain order, read once per
    // document instead of walking the chain for every hit.
    struct PageEntry {
        uint32_t page;   // 1-based start page
        uint16_t record; // whose text titles the rows
        bool hasText;    // text is read when a row first needs it
        std::string_view text;
    };
    std::vector<PageEntry> m_pageEntries;
    std::string_view m_documentTitle;
    std::optional<uint32_t> m_pageEntriesDocument;
};

// The pieces of a query text that the search looks up: cut at blanks, the last piece also at
// double quotes; pieces of two characters or fewer are skipped.
std::vector<std::string_view> searchPieces(std::string_view text);

} // namespace falbrix
