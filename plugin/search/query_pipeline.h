// One query from the typed text to its rows: normalised, parsed, then searched over the text
// its form asks for.
#pragma once

#include "plugin/dataset/collection_shards.h"
#include "plugin/search/group_filter.h"
#include "plugin/search/query_parser.h"
#include "plugin/search/result_row.h"
#include "plugin/search/search.h"

#include <string>
#include <string_view>

namespace falbrix {

// The search page's steps in order: parse, read the code and the term list, run. The
// navigator keeps one for its session (Plugin::query); its term list is the navigator's one.
class QueryPipeline {
public:
    // Normalises the typed query (Windows-1252) and parses it. Returns the parser's code: 1 for
    // the word form or a single term, n >= 2 for the Boolean form with a tree of n terms, below
    // 0 a QueryError. The term list holds the query's terms afterwards, whatever the code.
    int parse(std::string_view typed);

    // The code of the last parse; 0 before the first one.
    int parseResult() const { return m_parseResult; }
    bool isBoolean() const { return m_parseResult >= 2; }
    // The normalised query as the parser left it ("and not(" rewritten to "not(").
    const std::string& queryText() const { return m_queryText; }
    // The terms the hit marking looks for; kept until the next parse.
    const TermList& termList() const { return m_parser.termList(); }
    const QueryNode* tree() const { return m_parser.tree(); }
    // What the search reads: the normalised query in the word form, the term list in the
    // Boolean form.
    std::string_view searchText() const;

    // Searches the last parsed query in the collection, answering the rows of the documents
    // filter admits; listWords (word rows for the matching index words) holds in the word form
    // only. The query, its terms and its tree stay as they are, for the caller and for another run.
    // Without an accepted query no rows.
    SearchResult run(const CollectionShards& shards, const GroupFilter& filter, bool listWords);

private:
    QueryParser m_parser;
    std::string m_queryText;
    int m_parseResult = 0;
    Search m_search;
};

} // namespace falbrix
