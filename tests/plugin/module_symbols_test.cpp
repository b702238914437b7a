// The module shows the viewer one symbol: its entry.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> definedDynamicSymbols(const std::string& module) {
    const std::string command = std::string(FALBRIX_NM) + " -D --defined-only " + module;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::vector<std::string> names;
    if (!pipe) {
        return names;
    }
    char line[4096];
    while (fgets(line, sizeof line, pipe.get()) != nullptr) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (fields >> address >> type >> name) {
            names.push_back(name);
        }
    }
    return names;
}

TEST(ModuleSymbols, PlugInMainIsTheOnlyDefinedDynamicSymbol) {
    EXPECT_EQ(definedDynamicSymbols(FALBRIX_MODULE_PATH), std::vector<std::string>{"PlugInMain"});
}

} // namespace
