// What the search engine answers for a query on a collection, searched in the test's own
// process: the rows the navigator's result list must show, with their texts.
#pragma once

#include "plugin/dataset/collection_data.h"
#include "plugin/search/query_pipeline.h"
#include "plugin/search/result_row.h"

#include <string>
#include <vector>

namespace falbrix::testing {

struct EngineRow {
    ResultRow row;
    std::string text; // Windows-1252, as rowText gives it
    std::string path; // the PDF file the row opens
    int page = 0;     // the page it opens, from 0: a document row its first page
};

struct EngineAnswer {
    int parsed = 0;    // the parser's code
    std::string terms; // the term list the hit marking receives
    std::vector<EngineRow> rows;
};

inline EngineAnswer searchCollection(const std::string& collectionFolder,
                                     const std::string& query) {
    EngineAnswer answer;
    CollectionData data;
    data.setDataFolder(collectionFolder + "/data");
    if (data.open() != 1)
        return answer;
    QueryPipeline pipeline;
    answer.parsed = pipeline.parse(query);
    answer.terms = pipeline.termList().text();
    const CollectionShards& shards = data.shards();
    RowTexts texts(shards);
    for (const ResultRow& row : pipeline.run(shards, GroupFilter(), false).rows) {
        EngineRow shown{row, texts.text(row), {}, 0};
        if (row.kind != RowKind::Word) {
            const SplitCode at = splitCode(row.itemData);
            shown.path = shards.documentPath(collectionFolder, at.document);
            shown.page = row.kind == RowKind::Hit ? static_cast<int>(at.page) : 0;
        }
        answer.rows.push_back(shown);
    }
    return answer;
}

} // namespace falbrix::testing
