// The Boolean query tree.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace falbrix {

// A node of the query tree: an operator ('&' AND, '|' OR, '~' AND NOT) with two operands,
// or a leaf '1'..'8' standing for that term of the query.
struct QueryNode {
    char kind = 0;
    std::unique_ptr<QueryNode> left;
    std::unique_ptr<QueryNode> right;

    // A canonical text of the tree, for tests and diagnostics: leaves as their digit,
    // operators as "(left & right)".
    std::string describe() const;
};

// Whether the tree holds at a position where the terms whose bits are set in termMask occur
// (bit n-1 for term n). A missing operand counts as false; a missing tree as false.
bool evaluateQuery(const QueryNode* node, uint32_t termMask);

} // namespace falbrix
