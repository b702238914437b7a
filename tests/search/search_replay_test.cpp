// Every query the search fuzzer was seeded with or ever broke the search with, replayed.
#include "query_search_check.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace falbrix {
namespace {

namespace fs = std::filesystem;

TEST(SearchReplay, SeedsAndFoundCrashesSearchSoundly) {
    const QuerySearchFixture fixture;
    int replayed = 0;
    for (const char* folder : {"seeds/query_search", "crashes/query_search"}) {
        const fs::path path = fs::path(FALBRIX_FUZZ_INPUTS) / folder;
        if (!fs::is_directory(path)) {
            continue;
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            EXPECT_EQ(fixture.check(bytes), "") << entry.path();
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0);
}

} // namespace
} // namespace falbrix
