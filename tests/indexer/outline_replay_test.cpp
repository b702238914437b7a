// Every PDF file the indexer's outline fuzz target was seeded with or ever broke the reader
// with, replayed.
#include "tests/fuzz/index_outline_check.h"

#include "tests/support/fuzz_inputs.h"

#include <gtest/gtest.h>

namespace falbrix {
namespace {

TEST(IndexOutlineReplay, SeedsAndFoundCrashesReadSoundly) {
    const std::vector<testing::FuzzInput> inputs = testing::fuzzInputs("outlines", "index_outline");
    EXPECT_FALSE(inputs.empty());
    for (const testing::FuzzInput& input : inputs) {
        EXPECT_EQ(checkIndexOutlineInput(input.bytes), "") << input.name;
    }
}

} // namespace
} // namespace falbrix
