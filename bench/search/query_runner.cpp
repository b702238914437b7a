/*
 * Parses a query, runs it over the shards and reads the texts of its rows in a separate pass, so
 * that search and texts can be timed apart. The code runs take another way: each term is looked up
 * directly in the word index, which gives the bare position codes to sum or count.
 */
#include "bench/search/query_runner.h"

#include "plugin/search/term_lookup.h"

namespace falbrix::bench {

QueryRunner::QueryRunner(const DataSet& dataSet) {
    m_shards.add(dataSet.structure(), dataSet.wordIndex(), 0);
}

bool QueryRunner::run(const std::string& query, std::vector<ResultRow>& rows) {
    rows.clear();
    if (m_query.parse(query) < 0) {
        return false;
    }
    rows = m_query.run(m_shards, m_filter, false).rows;
    return true;
}

bool QueryRunner::runWithTexts(const std::string& query, std::vector<ResultRow>& rows,
                               std::vector<std::string>& texts) {
    if (!run(query, rows)) {
        return false;
    }
    readTexts(rows, texts);
    return true;
}

void QueryRunner::readTexts(const std::vector<ResultRow>& rows,
                            std::vector<std::string>& texts) const {
    texts.clear();
    texts.reserve(rows.size());
    RowTexts reader(m_shards);
    for (const ResultRow& row : rows) {
        texts.push_back(reader.text(row));
    }
}

std::vector<CodeRun> QueryRunner::codeRuns(const std::string& query) const {
    std::vector<CodeRun> runs;
    // A pipeline of its own leaves m_query as the last run left it and lets this method be const.
    QueryPipeline parsed;
    if (parsed.parse(query) < 0) {
        return runs;
    }
    for (std::string_view piece : searchPieces(parsed.searchText())) {
        if (piece.front() == '+' || piece.front() == '-') {
            // The sign is not part of the word; the codes of a term with a minus are collected
            // too.
            piece.remove_prefix(1);
        }
        for (const Shard& shard : m_shards) {
            findMatchingWords(shard.words, classifyTerm(piece),
                              [&](const WordRecord& record, std::string_view) {
                                  // A word that two terms match is added twice, and its codes then
                                  // count twice.
                                  runs.push_back(shard.words.positions(record));
                              });
        }
    }
    return runs;
}

std::vector<PositionCode> hitPages(const std::vector<ResultRow>& rows) {
    std::vector<PositionCode> pages;
    for (const ResultRow& row : rows) {
        if (row.kind == RowKind::Hit) {
            pages.push_back(row.itemData);
        }
    }
    return pages;
}

uint64_t sumCodes(const std::vector<CodeRun>& runs) {
    // 64 bits, since a few large 32-bit codes would already overflow a 32-bit sum.
    uint64_t sum = 0;
    for (const CodeRun& run : runs) {
        for (const uint32_t code : run) {
            sum += code;
        }
    }
    return sum;
}

size_t codeCount(const std::vector<CodeRun>& runs) {
    size_t count = 0;
    for (const CodeRun& run : runs) {
        count += run.count;
    }
    return count;
}

} // namespace falbrix::bench
