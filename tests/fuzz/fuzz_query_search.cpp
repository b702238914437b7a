// Fuzz target: any query searched on a fixed collection.
#include "tests/fuzz/query_search_check.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const falbrix::QuerySearchFixture fixture;
    const std::string fault = fixture.check({reinterpret_cast<const char*>(data), size});
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
