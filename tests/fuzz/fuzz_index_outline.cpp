// Fuzz target: arbitrary bytes as a PDF file whose outline falbrix-index reads.
#include "tests/fuzz/index_outline_check.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem =
        falbrix::checkIndexOutlineInput({reinterpret_cast<const char*>(data), size});
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
