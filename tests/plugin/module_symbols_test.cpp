// The module shows the viewer one symbol: its entry.
#include <gtest/gtest.h>

#include <cctype>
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
        // Lower-case types are local symbols, which no other module binds to (sanitizer
        // builds keep some in the dynamic table); "u" is a unique global one.
        if (fields >> address >> type >> name &&
            (std::isupper(static_cast<unsigned char>(type[0])) || type == "u")) {
            names.push_back(name);
        }
    }
    return names;
}

TEST(ModuleSymbols, PlugInMainIsTheOnlyDefinedDynamicSymbol) {
    EXPECT_EQ(definedDynamicSymbols(FALBRIX_MODULE_PATH), std::vector<std::string>{"PlugInMain"});
}

} // namespace
