#include "fts5_peer.h"

namespace falbrix::bench {

Fts5Peer::Fts5Peer(const std::string& path, const std::vector<BenchQuery>& queries)
    : m_db(path, false) {
    m_db.exec("PRAGMA mmap_size=8589934592");
    m_db.exec("PRAGMA cache_size=-2097152");
    for (const BenchQuery& query : queries) {
        m_routes.push_back(sqlRoutes(query));
        std::vector<std::unique_ptr<Statement>>& statements = m_statements.emplace_back();
        for (const SqlRoute& route : m_routes.back()) {
            statements.push_back(std::make_unique<Statement>(m_db, route.sql.c_str()));
        }
    }
}

void Fts5Peer::run(size_t query, size_t route, std::vector<PeerHit>& hits) {
    hits.clear();
    Statement& statement = *m_statements[query][route];
    while (statement.step()) {
        hits.push_back({static_cast<PositionCode>(statement.columnInt(0)),
                        std::string(statement.columnText(3)),
                        std::string(statement.columnText(4))});
    }
    statement.reset();
}

} // namespace falbrix::bench
