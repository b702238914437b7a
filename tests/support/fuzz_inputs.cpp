/*
 * Reads whole files from the seeds and crashes folders under FALBRIX_FUZZ_INPUTS into memory, as
 * name and bytes. fuzzInputs() calls readFolder() once for each folder and joins the results
 * without removing duplicates.
 */
#include "tests/support/fuzz_inputs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace falbrix::testing {
namespace {

std::vector<FuzzInput> readFolder(const std::filesystem::path& folder) {
    std::vector<FuzzInput> inputs;
    std::error_code missing;
    // With the error code, a folder that does not exist yields no entries instead of throwing, so
    // a target without crashes needs no folder.
    for (const auto& entry : std::filesystem::directory_iterator(folder, missing)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            inputs.push_back(
                {entry.path().filename().string(), std::string(std::istreambuf_iterator<char>(in),
                                                               std::istreambuf_iterator<char>())});
        }
    }
    // Directory order is unspecified; sorting makes replays repeatable.
    std::sort(inputs.begin(), inputs.end(),
              [](const FuzzInput& a, const FuzzInput& b) { return a.name < b.name; });
    return inputs;
}

} // namespace

std::vector<FuzzInput> fuzzInputs(const std::string& seeds, const std::string& target) {
    const std::filesystem::path inputs = FALBRIX_FUZZ_INPUTS;
    std::vector<FuzzInput> all = readFolder(inputs / "seeds" / seeds);
    std::vector<FuzzInput> crashes = readFolder(inputs / "crashes" / target);
    all.insert(all.end(), crashes.begin(), crashes.end());
    return all;
}

} // namespace falbrix::testing
