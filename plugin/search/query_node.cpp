/*
 * Renders a query tree as text and evaluates it for one position, both by recursion from the root
 * down to the leaves.
 */
#include "plugin/search/query_node.h"

namespace falbrix {
namespace {

bool isOperator(char kind) {
    return kind == '&' || kind == '|' || kind == '~';
}

std::string describeOperand(const std::unique_ptr<QueryNode>& operand) {
    return operand ? operand->describe() : "_";
}

} // namespace

std::string QueryNode::describe() const {
    if (!isOperator(kind)) {
        return std::string(1, kind);
    }
    return "(" + describeOperand(left) + " " + kind + " " + describeOperand(right) + ")";
}

bool evaluateQuery(const QueryNode* node, uint32_t termMask) {
    if (!node) {
        return false;
    }
    // Both sides are evaluated before the kind is looked at; a leaf's empty children end the
    // recursion with false.
    const bool left = evaluateQuery(node->left.get(), termMask);
    const bool right = evaluateQuery(node->right.get(), termMask);
    switch (node->kind) {
    case '&':
        return left && right;
    case '|':
        return left || right;
    case '~':
        return left && !right;
    default:
        // Only the digits of the eight terms stand for a bit; anything else is never true.
        if (node->kind >= '1' && node->kind <= '8') {
            // Leaf '3' with mask 0b101 shifts by 2 and gives true; leaf '2' gives false.
            return (termMask >> (node->kind - '1')) & 1u;
        }
        return false;
    }
}

} // namespace falbrix
