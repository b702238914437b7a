// Every PDF file the viewer's outline fuzz target was seeded with or ever broke the reader
// with, replayed.
#include "tests/fuzz/viewer_outline_check.h"

#include "tests/support/fuzz_inputs.h"

#include <gtest/gtest.h>

namespace falbrix {
namespace {

TEST(ViewerOutlineReplay, SeedsAndFoundCrashesReadSoundly) {
    const std::vector<testing::FuzzInput> inputs =
        testing::fuzzInputs("outlines", "viewer_outline");
    EXPECT_FALSE(inputs.empty());
    for (const testing::FuzzInput& input : inputs) {
        EXPECT_EQ(checkViewerOutlineInput(input.bytes), "") << input.name;
    }
}

} // namespace
} // namespace falbrix
