// Every query input the fuzzer was seeded with or ever broke the parser with, replayed.
#include "query_parser_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace falbrix {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int replayFolder(const fs::path& folder) {
    int replayed = 0;
    if (!fs::is_directory(folder)) {
        return replayed;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            EXPECT_EQ(checkQueryInput(readFile(entry.path())), "") << entry.path();
            ++replayed;
        }
    }
    return replayed;
}

TEST(QueryReplay, SeedsAndFoundCrashesParseSoundly) {
    const fs::path inputs = FALBRIX_FUZZ_INPUTS;
    EXPECT_GT(replayFolder(inputs / "seeds" / "query_parser"), 0);
    replayFolder(inputs / "crashes" / "query_parser");
}

} // namespace
} // namespace falbrix
