// The first peer: SQLite FTS5 over the peer database, every route of every benchmark query
// prepared once, each run stepping its statement to the last hit with its texts. Besides the
// statements of peer_sql.h, word globs go the way an application that keeps FTS5's word list
// would take: page_vocab's words read once, matched in memory, OR-ed into one MATCH.
#pragma once

#include "bench/search/peer_hit.h"
#include "bench/support/peer_sql.h"
#include "bench/support/query_set.h"
#include "bench/support/sqlite_statement.h"

#include <memory>
#include <string>
#include <vector>

namespace falbrix::bench {

class Fts5Peer {
public:
    // Opens the database read-only, mapped whole with a page cache that holds it: the peer's
    // best for warm runs.
    Fts5Peer(const std::string& path, const std::vector<BenchQuery>& queries);

    size_t routeCount(size_t query) const { return m_routes[query].size(); }
    const std::string& routeName(size_t query, size_t route) const {
        return m_routes[query][route].name;
    }
    // The hits, in code order, of one route of query number query; hits is cleared first.
    void run(size_t query, size_t route, std::vector<PeerHit>& hits);

private:
    struct Route {
        std::string name;
        std::unique_ptr<Statement> statement;
        std::string glob; // when set: the expression, of the words it matches, is bound to ?1
    };
    // "w1" OR "w2" ... of the words of page_vocab that match glob; the words are read once.
    std::string matchingWords(const std::string& glob);

    Database m_db;
    std::vector<std::vector<Route>> m_routes;
    std::vector<std::string> m_words;
};

} // namespace falbrix::bench
