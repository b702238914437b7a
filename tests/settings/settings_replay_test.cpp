// Every settings input the fuzzer was seeded with or ever broke a reader with, replayed.
#include "settings_check.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace falbrix {
namespace {

namespace fs = std::filesystem;

int replayFolder(const fs::path& folder, const TempFolder& scratch) {
    int replayed = 0;
    if (!fs::is_directory(folder)) {
        return replayed;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            EXPECT_EQ(checkSettingsInput(bytes, scratch.path()), "") << entry.path();
            ++replayed;
        }
    }
    return replayed;
}

TEST(SettingsReplay, SeedsAndFoundCrashesReadSoundly) {
    const TempFolder scratch;
    const fs::path inputs = FALBRIX_FUZZ_INPUTS;
    EXPECT_GT(replayFolder(inputs / "seeds" / "settings", scratch), 0);
    replayFolder(inputs / "crashes" / "settings", scratch);
}

} // namespace
} // namespace falbrix
