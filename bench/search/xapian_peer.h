// The second peer: Xapian over the same pages, one Xapian document a page whose docid is the
// page's position code, the page's distinct words as boolean terms and the texts a result list
// shows as its data. Queries run unranked (BoolWeight) in docid order, so the hits come in
// code order; word globs go through the matching terms of the term list, OR-ed into one query.
#pragma once

#include "bench/search/peer_hit.h"
#include "bench/support/corpus.h"
#include "bench/support/query_set.h"

#include <xapian.h>

#include <ostream>
#include <string>
#include <vector>

namespace falbrix::bench {

class XapianPeer {
public:
    explicit XapianPeer(const std::string& path);

    // The hits of the query in code order, with their texts; hits is cleared first.
    void run(const BenchQuery& query, std::vector<PeerHit>& hits);

private:
    Xapian::Query query(const BenchQuery& query);
    void collect(const Xapian::Query& query, std::vector<PeerHit>& hits);
    PeerHit hitOf(Xapian::docid page, const Xapian::Document& document) const;

    Xapian::Database m_db;
};

// Writes the database into folder (replacing it only once complete), unless the stamp in it
// names this corpus already. documentIndexes[d] is the document index of the corpus's document
// d in the data set.
void prepareXapianDatabase(const std::string& folder, const Corpus& corpus,
                           const std::vector<uint32_t>& documentIndexes, std::ostream& log);

} // namespace falbrix::bench
