// The query language: word form ("+"/"-" terms) and Boolean form (AND, OR, AND NOT, brackets).
#pragma once

#include "plugin/search/query_node.h"

#include <memory>
#include <string>
#include <string_view>

namespace falbrix {

// Results of parseQuery below 0. The search page shows them as "Error %i".
enum QueryError : int {
    kTooManyTerms = -1, // a ninth term
    kNothingToEvaluate = -2,
    kBracketMismatch = -3,
    kBracketsWithSigns = -4,
    kTooManyOperators = -5,
    kMalformedQuery = -6, // operators and brackets that do not form one tree
    kShortTerm = -7,      // a Boolean term of fewer than three characters cannot be searched
    kQueryTooLong = -8,   // the terms or tokens do not fit their 255 characters
};

// The terms of the last parsed query, as typed (after normalisation, with their sign and
// wildcards), each followed by one blank. Term n of the token string is entry n.
class TermList {
public:
    static constexpr size_t kMaxLength = 255;

    void clear();
    // False when the term and its blank would not fit; nothing is appended then.
    bool append(std::string_view term);
    const std::string& text() const { return m_text; }
    int count() const { return m_count; }

private:
    std::string m_text;
    int m_count = 0;
};

// The token character of one piece of the query: '1'..'8' for a term (termsSoFar + 1),
// '&', '|', '~', '(' or ')' for operators and brackets, or 0 for a dropped one-character piece.
char classifyToken(std::string_view token, int termsSoFar);

class QueryParser {
public:
    // text is the normalised query; the first "and not(" is rewritten in place to "not(".
    // Returns 1 for no tree (one term, or the word form), n >= 2 when a tree with n terms was
    // built, or a QueryError. Fills the term list in every case.
    int parseQuery(std::string& text);

    const TermList& termList() const { return m_terms; }
    // The current tree, set only when parseQuery returned n >= 2.
    const QueryNode* tree() const { return m_tree.get(); }
    void freeQuery();

private:
    TermList m_terms;
    std::unique_ptr<QueryNode> m_tree;
};

} // namespace falbrix
