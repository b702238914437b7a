#include "plugin/search/query_pipeline.h"

#include "common/text/normalize.h"

namespace falbrix {

int QueryPipeline::parse(std::string_view typed) {
    m_queryText = normalizeText(typed);
    m_parseResult = m_parser.parseQuery(m_queryText);
    m_waiting = m_parseResult > 0;
    return m_parseResult;
}

std::string_view QueryPipeline::searchText() const {
    return isBoolean() ? std::string_view(m_parser.termList().text())
                       : std::string_view(m_queryText);
}

SearchCounts QueryPipeline::run(const CollectionShards& shards, const GroupFilter& filter,
                                bool listWords, RowWriter& writer, const StatusTexts& status) {
    if (!m_waiting) {
        return {};
    }
    const SearchCounts counts = m_search.runSearch(
        shards, filter, searchText(), listWords && !isBoolean(), tree(), writer, status);
    m_parser.clear();
    m_waiting = false;
    return counts;
}

} // namespace falbrix
