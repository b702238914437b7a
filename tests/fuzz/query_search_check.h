// One query input searched on a small fixed collection: whatever the user types, the search
// must end with rows that keep the result list's order.
#pragma once

#include "plugin/dataset/writer/collection_builder.h"
#include "plugin/search/group_filter.h"
#include "plugin/search/query_pipeline.h"
#include "tests/fuzz/row_checker.h"
#include "tests/support/sample_collection.h"

namespace falbrix {

class QuerySearchFixture {
public:
    QuerySearchFixture() {
        DataSetBuilder builder;
        const char* const pages[][3] = {{"haus hof bau", "dach haus", "garten"},
                                        {"bau", "hausbau bauhaus", "hof dach"}};
        for (int d = 0; d < 2; ++d) {
            const int doc = builder.addDocument("d.pdf", "D");
            builder.addContentsEntry(doc, "S", 1, 2);
            for (uint32_t page = 0; page < 3; ++page) {
                testing::addPageWords(builder, doc, page, pages[d][page]);
            }
        }
        builder.addFlatChain("Root");
        m_files = builder.build();
    }

    // What went wrong, or "" when every invariant held.
    std::string check(std::string_view bytes) const {
        DataSetFiles files = m_files; // the structure reads a writable copy, as a mapping is
        const CollectionShards shards = shardsOf(files);
        QueryPipeline query;
        if (query.parse(bytes) < 0) {
            return "";
        }
        GroupFilter filter;
        RowChecker checker(shards);
        const SearchResult result = query.run(shards, filter, true);
        checker.check(result.rows);
        if (!checker.fault.empty()) {
            return checker.fault;
        }
        if (result.counts.documentRows != checker.documentRows ||
            result.counts.hitRows != checker.hitRows) {
            return "counts disagree with the rows";
        }
        return "";
    }

private:
    DataSetFiles m_files;
};

} // namespace falbrix
