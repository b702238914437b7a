// The peer: SQLite FTS5 over the same corpus, one row per document page whose rowid is the
// page's position code. Words and prefixes go to a table with the default tokenizer; endings,
// inner pieces and patterns go to LIKE and GLOB on a second table with the trigram tokenizer.
#pragma once

#include "corpus.h"
#include "sqlite_statement.h"
#include "word_index.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace falbrix::bench {

class Fts5Index {
public:
    explicit Fts5Index(const std::string& path);

    // The pages, ascending, for which the query holds; pages is cleared first.
    void match(std::string_view expression, std::vector<PositionCode>& pages);
    void like(std::string_view pattern, std::vector<PositionCode>& pages);
    void glob(std::string_view pattern, std::vector<PositionCode>& pages);

private:
    static void collect(Statement& statement, std::string_view argument,
                        std::vector<PositionCode>& pages);

    Database m_db;
    Statement m_match;
    Statement m_like;
    Statement m_glob;
};

// Writes the database at path (replacing it only once complete): the page texts of
// Corpus::pageText, keyed by position code, and both full-text tables over them.
// documentIndexes[d] is the document index of the corpus's document d in the data set.
void writeFts5Index(const std::string& path, const Corpus& corpus,
                    const std::vector<uint32_t>& documentIndexes, std::ostream& log);

} // namespace falbrix::bench
