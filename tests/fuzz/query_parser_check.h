// One query input through normalisation, parsing, evaluation and description; shared by the
// fuzz target and the replay of its inputs in the ordinary tests.
#pragma once

#include "plugin/search/query_pipeline.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace falbrix {

// What is wrong with the parser's answer to the input, or "" when everything holds.
inline std::string checkQueryInput(std::string_view bytes) {
    QueryPipeline query;
    const int result = query.parse(bytes);
    const QueryNode* tree = query.tree();

    if (result == 0 || result > 8 || result < kQueryTooLong) {
        return "result out of range: " + std::to_string(result);
    }
    if ((result >= 2) != (tree != nullptr)) {
        return "a tree must be left exactly when the result is 2 or more";
    }
    if (query.termList().text().size() > TermList::kMaxLength) {
        return "term list longer than its limit";
    }
    if (!tree) {
        return "";
    }
    if (query.termList().count() != result) {
        return "term list and result disagree on the number of terms";
    }
    const std::string description = tree->describe();
    for (char digit = '1'; digit <= '8'; ++digit) {
        const auto leaves = std::count(description.begin(), description.end(), digit);
        if (leaves != (digit - '0' <= result ? 1 : 0)) {
            return "term " + std::string(1, digit) + " is not one leaf of " + description;
        }
    }
    if (description.find('_') != std::string::npos) {
        return "missing operand in " + description;
    }
    const uint32_t unusedBits = ~0u << result;
    for (uint32_t mask = 0; mask <= 0xFF; ++mask) {
        if (evaluateQuery(tree, mask) != evaluateQuery(tree, mask | unusedBits)) {
            return "bits beyond the terms change " + description;
        }
    }
    // Where no term occurs, no query holds.
    if (evaluateQuery(tree, 0)) {
        return "holds without any term: " + description;
    }
    return "";
}

} // namespace falbrix
