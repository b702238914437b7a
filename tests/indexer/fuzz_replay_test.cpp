// Every keyword file the fuzzer was seeded with or ever broke the reader with, replayed.
#include "tests/fuzz/keyword_file_check.h"

#include "tests/support/fuzz_inputs.h"

#include <gtest/gtest.h>

namespace falbrix {
namespace {

TEST(KeywordFileReplay, SeedsAndFoundCrashesReadSoundly) {
    const std::vector<testing::FuzzInput> inputs =
        testing::fuzzInputs("keyword_file", "keyword_file");
    EXPECT_FALSE(inputs.empty());
    for (const testing::FuzzInput& input : inputs) {
        EXPECT_EQ(checkKeywordFileInput(input.bytes), "") << input.name;
    }
}

} // namespace
} // namespace falbrix
