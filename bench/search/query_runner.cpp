#include "query_runner.h"

#include "normalize.h"
#include "query_parser.h"
#include "term_lookup.h"

namespace falbrix::bench {
namespace {

// What runSearch receives for a query: the term list of a Boolean query, else the text.
struct ParsedQuery {
    QueryParser parser;
    std::string text;
    int result = 0;

    explicit ParsedQuery(const std::string& query) : text(normalizeText(query)) {
        result = parser.parseQuery(text);
    }
    bool isBoolean() const { return result >= 2; }
    std::string_view searchText() const {
        return isBoolean() ? std::string_view(parser.termList().text()) : text;
    }
};

} // namespace

QueryRunner::QueryRunner(const DataSet& dataSet)
    : m_index(dataSet.wordIndex()), m_structure(dataSet.structure()), m_search(m_index, m_filter) {}

bool QueryRunner::run(const std::string& query, VectorRowWriter& writer) {
    writer.clear();
    ParsedQuery parsed(query);
    if (parsed.result < 0) {
        return false;
    }
    m_search.runSearch(parsed.searchText(), false, parsed.parser.tree(), writer, m_status);
    return true;
}

std::vector<CodeRun> QueryRunner::codeRuns(const std::string& query) const {
    std::vector<CodeRun> runs;
    ParsedQuery parsed(query);
    if (parsed.result < 0) {
        return runs;
    }
    for (std::string_view piece : searchPieces(parsed.searchText())) {
        if (piece.front() == '+' || piece.front() == '-') {
            piece.remove_prefix(1);
        }
        findMatchingWords(m_index, classifyTerm(piece),
                          [&](const WordRecord& record, std::string_view) {
                              runs.push_back(m_index.positions(record));
                          });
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
