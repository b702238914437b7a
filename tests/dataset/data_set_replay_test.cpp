// Every data set input the fuzzer was seeded with or ever broke a reader with, replayed; and
// the writer's own output framed the same way.
#include "data_set_input_check.h"

#include "data_set_builder.h"
#include "fuzz_inputs.h"
#include "sample_collection.h"

#include <gtest/gtest.h>

namespace falbrix {
namespace {

FuzzedFiles framedExample() {
    DataSetFiles files = testing::exampleCollection().build();
    return {files.idx, files.txt, files.re1, files.toc, files.re0};
}

TEST(DataSetReplay, WriterOutputPassesEveryReader) {
    EXPECT_EQ(checkDataSetInput(frameFuzzInput(framedExample())), "");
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
