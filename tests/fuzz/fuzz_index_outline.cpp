// Fuzz target: arbitrary bytes as a PDF file whose outline falbrix-index reads.
#include "tests/fuzz/index_outline_check.h"

#include <poppler-qt6.h>

#include <cstdio>
#include <cstdlib>

// poppler says what it finds wrong in every damaged file; a run of many thousand inputs would
// fill its log with that.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem =
        falbrix::checkIndexOutlineInput({reinterpret_cast<const char*>(data), size});
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
