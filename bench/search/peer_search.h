// Answers a benchmark query with FTS5, giving the same (document, page) pairs as our search
// where the two can express the same question.
#pragma once

#include "fts5_index.h"
#include "query_set.h"

#include <vector>

namespace falbrix::bench {

class PeerSearch {
public:
    explicit PeerSearch(Fts5Index& index) : m_index(index) {}

    // The pages, ascending.
    void run(const BenchQuery& query, std::vector<PositionCode>& pages);

private:
    Fts5Index& m_index;
    std::vector<std::vector<PositionCode>> m_termPages;
};

// The proximity rule over each term's pages: a page is kept when it begins or falls inside a
// window of at most three consecutive hit pages of one document, within three pages of the
// window's first, that holds every term.
std::vector<PositionCode> proximityPages(const std::vector<std::vector<PositionCode>>& termPages);

} // namespace falbrix::bench
