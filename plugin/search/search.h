// Answers a parsed query from the word index and writes the result list.
#pragma once

#include "plugin/dataset/collection_shards.h"
#include "plugin/dataset/word_index.h"
#include "plugin/search/group_filter.h"
#include "plugin/search/hit_set.h"
#include "plugin/search/query_node.h"
#include "plugin/search/result_row.h"

#include <string_view>
#include <vector>

namespace falbrix {

struct SearchCounts {
    int documentRows = 0;
    int hitRows = 0;
};

// What a search answers: the rows of the result list in list order, and how many of them are
// document rows and hit rows (the rest are word rows).
struct SearchResult {
    std::vector<ResultRow> rows;
    SearchCounts counts;
};

// Its working memory stays between searches, so that one instance serves every search of a
// session; QueryPipeline holds it.
class Search {
public:
    // Looks the text up in the collection and answers the rows of the documents filter admits.
    // text is the normalised query (word form) or the term list (Boolean form, with its tree).
    // listWords adds a word row for every matching index word. The shards are searched one
    // after the other: a page's hits lie in one of them, and their documents follow each
    // other's, so their rows in turn are the collection's rows.
    SearchResult runSearch(const CollectionShards& shards, const GroupFilter& filter,
                           std::string_view text, bool listWords, const QueryNode* tree);

private:
    // A matching index word, noted for its word row.
    struct MatchedWord {
        uint32_t term;
        std::string_view word;
        uint32_t frequency;
        uint32_t wordOffset; // the collection's
    };

    void searchShard(const Shard& shard, const std::vector<std::string_view>& pieces,
                     bool listWords, const QueryNode* tree);
    void lookupTerm(std::string_view term, bool listWords);
    void emitHits(const QueryNode* tree);
    // A document row before each document's first hit, then the hit row, for each kept hit.
    template <typename Keep> void emitHitsWhere(const std::vector<Hit>& hits, Keep&& keep);
    // The word rows, before the hit rows: a word of several shards once, its frequencies added.
    void writeWordRows(bool severalShards);
    // Filled in place and defined here to be inlined: a row built aside and copied in stalls
    // on every row.
    ResultRow& appendRow(RowKind kind, PositionCode itemData) {
        ResultRow& row = m_result.rows.emplace_back();
        row.kind = kind;
        row.itemData = itemData;
        return row;
    }

    // The state of one search, reset by runSearch; the shard's part reset for each shard.
    const Shard* m_shard = nullptr;
    const GroupFilter* m_filter = nullptr;
    HitSet m_hits;
    std::vector<CodeRun> m_termRuns;
    uint32_t m_termIndex = 0;
    uint32_t m_requiredMask = 0;
    uint32_t m_allowedMask = 0;
    int m_unsignedTerms = 0;
    std::vector<MatchedWord> m_matchedWords;
    SearchResult m_result; // handed over whole at the end
};

// The pieces of a query text: cut at blanks, the last piece also at double quotes.
std::vector<std::string_view> queryPieces(std::string_view text);

// Pieces of this many characters or fewer, a sign counted, are not looked up.
inline constexpr size_t kLongestSkippedPiece = 2;

// The pieces the search looks up: queryPieces without the short ones.
std::vector<std::string_view> searchPieces(std::string_view text);

} // namespace falbrix
