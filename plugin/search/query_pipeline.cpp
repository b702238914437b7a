/*
 * Carries one query from parse to run: parse stores the code, text, terms and tree, and run
 * searches from that stored state, so it answers for the latest parse.
 */
#include "plugin/search/query_pipeline.h"

#include "common/text/normalize.h"

namespace falbrix {

int QueryPipeline::parse(std::string_view typed) {
    m_queryText = normalizeText(typed);
    m_parseResult = m_parser.parseQuery(m_queryText);
    return m_parseResult;
}

std::string_view QueryPipeline::searchText() const {
    // Both views point into members, so a caller must not keep one past the next parse.
    return isBoolean() ? std::string_view(m_parser.termList().text())
                       : std::string_view(m_queryText);
}

SearchResult QueryPipeline::run(const CollectionShards& shards, const GroupFilter& filter,
                                bool listWords) {
    if (m_parseResult <= 0) {
        return {};
    }
    return m_search.runSearch(shards, filter, searchText(), listWords && !isBoolean(), tree());
}

} // namespace falbrix
