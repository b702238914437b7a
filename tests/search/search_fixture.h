// Runs queries the way the search page does, over a collection held in memory, and records
// the result rows as short texts ("D Title", "H 12:3 Section", "W 0002 haus").
#pragma once

#include "plugin/dataset/writer/collection_builder.h"
#include "plugin/dataset/writer/data_set_builder.h"
#include "plugin/search/group_filter.h"
#include "plugin/search/query_pipeline.h"
#include "tests/support/sample_collection.h"

#include <algorithm>
#include <string>
#include <vector>

namespace falbrix::testing {

// The rows of one search as short texts, read as the result list reads them.
class RecordedRows {
public:
    explicit RecordedRows(const CollectionShards& shards) : m_texts(shards) {}

    void record(const SearchResult& result) {
        std::for_each(result.rows.begin(), result.rows.end(),
                      [this](const ResultRow& row) { record(row); });
        counts = result.counts;
    }
    void record(const ResultRow& row) {
        const SplitCode at = splitCode(row.itemData);
        switch (row.kind) {
        case RowKind::Document:
            rows.push_back("D " + m_texts.text(row));
            break;
        case RowKind::Hit:
            rows.push_back("H " + std::to_string(at.document) + ":" + std::to_string(at.page + 1) +
                           " " + m_texts.text(row));
            break;
        case RowKind::Word:
            rows.push_back("W " + m_texts.text(row));
            break;
        }
        items.push_back(row.itemData);
    }

    std::vector<std::string> rows;
    std::vector<PositionCode> items;
    SearchCounts counts;

private:
    RowTexts m_texts; // as the result list reads them
};

class SearchFixture {
public:
    // One data set, or the shards of a collection larger than one.
    explicit SearchFixture(const DataSetBuilder& builder)
        : SearchFixture(CollectionBuilder(builder)) {}
    explicit SearchFixture(const CollectionBuilder& collection)
        : m_files(collection.build()), m_shards(shardsOf(m_files)) {}

    GroupFilter& filter() { return m_filter; }
    const CollectionShards& shards() const { return m_shards; }
    const StructureFile& structure() const { return m_shards[0].structure; }
    const WordIndex& index() const { return m_shards[0].words; }

    // Parses and searches like the search page, one query after the other through the same
    // pipeline; a rejected query gives {"Error n"}.
    std::vector<std::string> search(const std::string& query, bool expand = false) {
        last = RecordedRows(m_shards);
        const int parsed = m_query.parse(query);
        last.record(run(expand));
        return parsed < 0 ? std::vector<std::string>{"Error " + std::to_string(parsed)} : last.rows;
    }
    // Searches the query parsed last.
    SearchResult run(bool expand = false) { return m_query.run(m_shards, m_filter, expand); }

    QueryPipeline& query() { return m_query; }
    RecordedRows last{CollectionShards()}; // the rows of the last search()

private:
    CollectionFiles m_files;
    CollectionShards m_shards;
    GroupFilter m_filter;
    QueryPipeline m_query;
};

// Builds a collection from lines of words: each page of each document is one string.
inline DataSetBuilder collectionOf(const std::vector<std::vector<std::string>>& documents) {
    DataSetBuilder builder;
    for (size_t d = 0; d < documents.size(); ++d) {
        const int doc =
            builder.addDocument("d" + std::to_string(d) + ".pdf", "Doc " + std::to_string(d));
        builder.addContentsEntry(doc, "Start " + std::to_string(d), 1, 1);
        for (size_t page = 0; page < documents[d].size(); ++page) {
            addPageWords(builder, doc, static_cast<uint32_t>(page), documents[d][page]);
        }
    }
    builder.addFlatChain("Root");
    return builder;
}

} // namespace falbrix::testing
