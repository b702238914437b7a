/*
 * Prepares each query's routes once, in the order the queries are given, so that a run only binds
 * where needed, steps and resets. A word glob gets one more route, the last, whose MATCH
 * expression is rebuilt from the word list in each run.
 */
#include "bench/search/fts5_peer.h"

#include <fnmatch.h>

namespace falbrix::bench {

Fts5Peer::Fts5Peer(const std::string& path, const std::vector<BenchQuery>& queries)
    : m_db(path, false) {
    m_db.exec("PRAGMA mmap_size=8589934592");
    // A negative size counts KiB, so this is 2 GiB.
    m_db.exec("PRAGMA cache_size=-2097152");
    for (const BenchQuery& query : queries) {
        std::vector<Route>& routes = m_routes.emplace_back();
        for (const SqlRoute& route : sqlRoutes(query)) {
            routes.push_back(
                {route.name, std::make_unique<Statement>(m_db, route.sql.c_str()), {}});
        }
        if (query.form == QueryForm::WordGlob) {
            routes.push_back({"words", std::make_unique<Statement>(m_db, matchStatement().c_str()),
                              query.words[0]});
        }
    }
}

std::string Fts5Peer::matchingWords(const std::string& glob) {
    if (m_words.empty()) {
        Statement words(m_db, "SELECT term FROM page_vocab");
        while (words.step()) {
            m_words.emplace_back(words.columnText(0));
        }
    }
    std::string expression;
    for (const std::string& word : m_words) {
        if (::fnmatch(glob.c_str(), word.c_str(), 0) == 0) {
            // Words ab and ac give "ab" OR "ac"; the quotes keep FTS5 from reading a word as an
            // operator.
            expression += (expression.empty() ? "\"" : " OR \"") + word + "\"";
        }
    }
    return expression;
}

void Fts5Peer::run(size_t query, size_t route, std::vector<PeerHit>& hits) {
    hits.clear();
    Route& chosen = m_routes[query][route];
    Statement& statement = *chosen.statement;
    if (!chosen.glob.empty()) {
        statement.bind(1, matchingWords(chosen.glob));
    }
    while (statement.step()) {
        hits.push_back({static_cast<PositionCode>(statement.columnInt(0)),
                        std::string(statement.columnText(3)),
                        std::string(statement.columnText(4))});
    }
    // SQLite refuses to bind to a stepped statement until it is reset, so the next glob run
    // depends on this.
    statement.reset();
}

} // namespace falbrix::bench
