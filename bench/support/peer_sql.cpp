#include "bench/support/peer_sql.h"

namespace falbrix::bench {
namespace {

// A text as an SQL string literal.
std::string literal(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    }
    return quoted + "'";
}

// A word as an FTS5 string, so that no word is read as an operator.
std::string ftsWord(const std::string& word) {
    return "\"" + word + "\"";
}

const char* const kColumns = "SELECT p.code, p.document, p.page, d.title, p.section ";
const char* const kTexts = "JOIN document d ON d.id = p.document ";

// The hit rows of the pages an FTS5 table finds by a condition.
std::string rowsWhere(const std::string& table, const std::string& condition) {
    return kColumns + ("FROM " + table + " JOIN page_info p ON p.code = " + table + ".rowid ") +
           kTexts + "WHERE " + condition + " ORDER BY " + table + ".rowid";
}

std::string matching(const std::string& expression) {
    return rowsWhere("page_words", "page_words MATCH " + literal(expression));
}

// A glob over words as a LIKE pattern over " w1 w2 ... ": "_" is one character, as "?" is.
std::string likePattern(const std::string& glob) {
    std::string like = "% ";
    for (const char c : glob) {
        like += c == '*' ? '%' : c == '?' ? '_' : c;
    }
    return like + " %";
}

// Pages where a window of at most three consecutive hit pages of one document, within three
// pages of its first, holds every word: each hit page is kept when a complete window begins on
// it or on one of the two hit pages before it and reaches it.
std::string proximity(const std::vector<std::string>& words) {
    std::string hits;
    for (size_t w = 0; w < words.size(); ++w) {
        hits += (w ? " UNION ALL " : "") +
                ("SELECT rowid, " + std::to_string(1u << w) +
                 " FROM page_words WHERE page_words MATCH " + literal(ftsWord(words[w])));
    }
    const std::string all = std::to_string((1u << words.size()) - 1);
    const char* const reaches = " / 10000 = code / 10000 AND ";
    return "WITH hit(code, mask) AS (" + hits +
           "), "
           "page_hit AS (SELECT code, sum(mask) AS mask FROM hit GROUP BY code), "
           "ahead AS (SELECT code, mask, lead(code, 1) OVER w AS c1, lead(mask, 1) OVER w AS m1, "
           "lead(code, 2) OVER w AS c2, lead(mask, 2) OVER w AS m2 FROM page_hit "
           "WINDOW w AS (ORDER BY code)), "
           "reach AS (SELECT code, mask, m1, m2, coalesce(c1" +
           reaches + "c1 % 10000 <= code % 10000 + 3, 0) AS has1, coalesce(c2" + reaches +
           "c2 % 10000 <= code % 10000 + 3, 0) AS has2 FROM ahead), "
           "windows AS (SELECT code, has1, has1 AND has2 AS has2, (mask | "
           "CASE WHEN has1 THEN m1 ELSE 0 END | CASE WHEN has1 AND has2 THEN m2 ELSE 0 END) = " +
           all +
           " AS complete FROM reach), "
           "kept AS (SELECT code, complete OR lag(complete AND has1, 1, 0) OVER w "
           "OR lag(complete AND has2, 2, 0) OVER w AS kept FROM windows "
           "WINDOW w AS (ORDER BY code)) " +
           kColumns + "FROM kept JOIN page_info p ON p.code = kept.code " + kTexts +
           "WHERE kept.kept ORDER BY kept.code";
}

} // namespace

std::string matchStatement() {
    return rowsWhere("page_words", "page_words MATCH ?1");
}

std::vector<SqlRoute> sqlRoutes(const BenchQuery& query) {
    const std::vector<std::string>& w = query.words;
    switch (query.form) {
    case QueryForm::Word:
        return {{"match", matching(ftsWord(w[0]))}};
    case QueryForm::Prefix:
        return {{"match", matching(ftsWord(w[0]) + " *")}};
    case QueryForm::WordGlob:
        return {{"vocabulary",
                 rowsWhere("page_words",
                           "page_words MATCH (SELECT group_concat('\"' || term || '\"', ' OR ') "
                           "FROM page_vocab WHERE term GLOB " +
                               literal(w[0]) + ")")},
                {"trigram",
                 rowsWhere("page_grams", "page_grams.body LIKE " + literal(likePattern(w[0])))}};
    case QueryForm::AllOfAnyOf:
        return {{"match", matching(ftsWord(w[0]) + " AND (" + ftsWord(w[1]) + " OR " +
                                   ftsWord(w[2]) + ")")}};
    case QueryForm::Near:
        return {{"windows", proximity(w)}};
    }
    return {};
}

} // namespace falbrix::bench
