// The benchmark queries in SQL over the peer database (peer_database.h), as a competent user
// would ask them: one statement that gives every hit page in code order with the texts a
// result list shows. Columns: code, document index, 1-based page, document title, section.
#pragma once

#include "bench/support/query_set.h"

#include <string>
#include <vector>

namespace falbrix::bench {

struct SqlRoute {
    std::string name; // how the statement finds the pages
    std::string sql;
};

// Every way the query can be put: MATCH for words, prefixes and Boolean queries; for word
// globs the matching words of page_vocab OR-ed into one MATCH, and LIKE on the trigram table;
// for proximity the per-word MATCHes and the window rule in SQL.
std::vector<SqlRoute> sqlRoutes(const BenchQuery& query);

// The same rows for page_words MATCH ?1, an expression bound when the statement runs.
std::string matchStatement();

} // namespace falbrix::bench
