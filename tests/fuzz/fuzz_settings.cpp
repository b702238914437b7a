// INI and language files are prepared outside the system: any bytes must read without a crash
// and give answers that agree with the file. Read from memory, so that long runs stay fast.
#include "tests/fuzz/settings_check.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem =
        falbrix::checkSettingsInput(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
