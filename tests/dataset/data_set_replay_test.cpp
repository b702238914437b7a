// Every data set input the fuzzer was seeded with or ever broke a reader with, replayed; and
// the writer's own output framed the same way.
#include "tests/fuzz/data_set_input_check.h"

#include "plugin/dataset/writer/data_set_builder.h"
#include "tests/support/fuzz_inputs.h"
#include "tests/support/sample_collection.h"

#include <gtest/gtest.h>

namespace falbrix {
namespace {

TEST(DataSetReplay, WriterOutputIsSoundAndPassesEveryReader) {
    const DataSetFiles files = testing::exampleCollection().build();
    // Sound as the fuzz target counts pages, so that its readers are held to a sound set's
    // promises too.
    const FaultReport report = checkDataSet(DataSetBytes::of(files), fuzzedPageCount);
    EXPECT_TRUE(report.empty()) << ::testing::PrintToString(report.lines());
    EXPECT_EQ(checkDataSetInput(frameFuzzInput(files)), "");
}

TEST(DataSetReplay, SeedsAndFoundCrashesReadSoundly) {
    const std::vector<testing::FuzzInput> inputs = testing::fuzzInputs("data_set", "data_set");
    EXPECT_FALSE(inputs.empty());
    for (const testing::FuzzInput& input : inputs) {
        EXPECT_EQ(checkDataSetInput(input.bytes), "") << input.name;
    }
}

} // namespace
} // namespace falbrix
