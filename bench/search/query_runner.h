// Runs a query the way the search page does, through the query pipeline, into its rows,
// and reads the rows' texts as the result list and falbrix-search show them.
#pragma once

#include "plugin/dataset/collection_shards.h"
#include "plugin/dataset/data_set.h"
#include "plugin/search/group_filter.h"
#include "plugin/search/query_pipeline.h"
#include "plugin/search/result_row.h"

#include <string>
#include <vector>

namespace falbrix::bench {

class QueryRunner {
public:
    // The data sets stay open and unchanged while the runner is used.
    explicit QueryRunner(const DataSet& dataSet);
    explicit QueryRunner(CollectionShards shards) : m_shards(std::move(shards)) {}

    // The rows of the query; false when the parser rejects it (rows are emptied then).
    bool run(const std::string& query, std::vector<ResultRow>& rows);
    // run, then the text of every row into texts (cleared first).
    bool runWithTexts(const std::string& query, std::vector<ResultRow>& rows,
                      std::vector<std::string>& texts);
    // The texts of rows already made.
    void readTexts(const std::vector<ResultRow>& rows, std::vector<std::string>& texts) const;
    // The position code runs the query's terms read: one per matching index word and shard.
    std::vector<CodeRun> codeRuns(const std::string& query) const;

private:
    CollectionShards m_shards;
    GroupFilter m_filter; // inactive: every document
    QueryPipeline m_query;
};

// The pages of the hit rows, in list order.
std::vector<PositionCode> hitPages(const std::vector<ResultRow>& rows);

// Reads every code once; the floor of any search that has to look at them.
uint64_t sumCodes(const std::vector<CodeRun>& runs);

size_t codeCount(const std::vector<CodeRun>& runs);

} // namespace falbrix::bench
