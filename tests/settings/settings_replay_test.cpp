// Every settings input the fuzzer was seeded with or ever broke a reader with, replayed.
#include "tests/fuzz/settings_check.h"

#include "tests/support/fuzz_inputs.h"

#include <gtest/gtest.h>

namespace falbrix {
namespace {

TEST(SettingsReplay, SeedsAndFoundCrashesReadSoundly) {
    const std::vector<testing::FuzzInput> inputs = testing::fuzzInputs("settings", "settings");
    EXPECT_FALSE(inputs.empty());
    for (const testing::FuzzInput& input : inputs) {
        EXPECT_EQ(checkSettingsInput(input.bytes), "") << input.name;
    }
}

} // namespace
} // namespace falbrix
