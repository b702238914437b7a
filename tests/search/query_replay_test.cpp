// Every query input the fuzzer was seeded with or ever broke the parser with, replayed.
#include "tests/fuzz/query_parser_check.h"
#include "tests/support/fuzz_inputs.h"

#include <gtest/gtest.h>

namespace falbrix {
namespace {

TEST(QueryReplay, SeedsAndFoundCrashesParseSoundly) {
    const std::vector<testing::FuzzInput> inputs = testing::fuzzInputs("queries", "query_parser");
    EXPECT_FALSE(inputs.empty());
    for (const testing::FuzzInput& input : inputs) {
        EXPECT_EQ(checkQueryInput(input.bytes), "") << input.name;
    }
}

} // namespace
} // namespace falbrix
