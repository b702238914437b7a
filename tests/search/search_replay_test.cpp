// Every query the search fuzzer was seeded with or ever broke the search with, replayed.
#include "tests/fuzz/query_search_check.h"
#include "tests/support/fuzz_inputs.h"

#include <gtest/gtest.h>

namespace falbrix {
namespace {

TEST(SearchReplay, SeedsAndFoundCrashesSearchSoundly) {
    const QuerySearchFixture fixture;
    const std::vector<testing::FuzzInput> inputs = testing::fuzzInputs("queries", "query_search");
    EXPECT_FALSE(inputs.empty());
    for (const testing::FuzzInput& input : inputs) {
        EXPECT_EQ(fixture.check(input.bytes), "") << input.name;
    }
}

} // namespace
} // namespace falbrix
