// Every data set input the fuzzer was seeded with or ever broke a reader with, replayed; and
// the writer's own output framed the same way.
#include "data_set_check.h"

#include "data_set_builder.h"
#include "sample_collection.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace falbrix {
namespace {

namespace fs = std::filesystem;

FuzzedFiles framedExample() {
    DataSetFiles files = testing::exampleCollection().build();
    return {files.idx, files.txt, files.re1, files.toc, files.re0};
}

TEST(DataSetReplay, WriterOutputPassesEveryReader) {
    EXPECT_EQ(checkDataSetInput(frameFuzzInput(framedExample())), "");
}

TEST(DataSetReplay, SeedsAndFoundCrashesReadSoundly) {
    int replayed = 0;
    for (const char* folder : {"seeds/data_set", "crashes/data_set"}) {
        const fs::path path = fs::path(FALBRIX_FUZZ_INPUTS) / folder;
        if (!fs::is_directory(path)) {
            continue;
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            EXPECT_EQ(checkDataSetInput(bytes), "") << entry.path();
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0);
}

} // namespace
} // namespace falbrix
