// The inputs a fuzz target was seeded with (tests/fuzz/seeds/SEEDS, a folder that targets
// reading the same kind of input share) and every input that once broke it
// (tests/fuzz/crashes/TARGET), so ordinary tests can replay them.
#pragma once

#include <string>
#include <vector>

namespace falbrix::testing {

struct FuzzInput {
    std::string name;
    std::string bytes;
};

// The seeds, then the crashes, each in name order.
std::vector<FuzzInput> fuzzInputs(const std::string& seeds, const std::string& target);

} // namespace falbrix::testing
