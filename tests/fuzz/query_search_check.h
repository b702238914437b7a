// One query input searched on a small fixed collection: whatever the user types, the search
// must end with rows that keep the result list's order.
#pragma once

#include "data_set_builder.h"
#include "data_set_input_check.h"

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
                std::string word;
                for (const char c : std::string(pages[d][page]) + " ") {
                    if (c != ' ') {
                        word += c;
                    } else {
                        builder.addWord(doc, page, word);
                        word.clear();
                    }
                }
            }
        }
        builder.addFlatChain("Root");
        m_files = builder.build();
    }

    // What went wrong, or "" when every invariant held.
    std::string check(std::string_view bytes) const {
        const WordIndex index({m_files.idx.data(), m_files.idx.size()},
                              {m_files.txt.data(), m_files.txt.size()},
                              {m_files.re1.data(), m_files.re1.size()});
        std::vector<unsigned char> re0 = m_files.re0;
        const StructureFile structure(re0.data(), re0.size(),
                                      {m_files.toc.data(), m_files.toc.size()});
        QueryPipeline query;
        if (query.parse(bytes) < 0) {
            return "";
        }
        GroupFilter filter;
        CheckingWriter writer(structure, index);
        const SearchCounts counts = query.run(index, filter, true, writer, {});
        if (!writer.fault.empty()) {
            return writer.fault;
        }
        if (counts.documentRows != writer.documentRows || counts.hitRows != writer.hitRows) {
            return "counts disagree with the rows";
        }
        return "";
    }

private:
    DataSetFiles m_files;
};

} // namespace falbrix
