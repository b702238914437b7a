// The first peer: SQLite FTS5 over the peer database, every route of every benchmark query
// prepared once, each run stepping its statement to the last hit with its texts.
#pragma once

#include "peer_hit.h"
#include "peer_sql.h"
#include "query_set.h"
#include "sqlite_statement.h"

#include <memory>
#include <string>
#include <vector>

namespace falbrix::bench {

class Fts5Peer {
public:
    // Opens the database read-only, mapped whole with a page cache that holds it: the peer's
    // best for warm runs.
    Fts5Peer(const std::string& path, const std::vector<BenchQuery>& queries);

    const std::vector<SqlRoute>& routes(size_t query) const { return m_routes[query]; }
    // The hits, in code order, of one route of query number query; hits is cleared first.
    void run(size_t query, size_t route, std::vector<PeerHit>& hits);

private:
    Database m_db;
    std::vector<std::vector<SqlRoute>> m_routes;
    std::vector<std::vector<std::unique_ptr<Statement>>> m_statements;
};

} // namespace falbrix::bench
