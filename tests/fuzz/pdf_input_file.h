// The PDF readers read files by name: a fuzz input is written to one file of the process's own,
// again for every input, and removed when the process ends.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace falbrix {

inline const std::string& pdfInputPath() {
    static const std::string path = [] {
        const char* folder = std::getenv("TMPDIR");
        std::string name = std::string(folder && *folder ? folder : "/tmp") + "/falbrix-fuzz-" +
                           std::to_string(::getpid()) + ".pdf";
        std::atexit([] { std::remove(pdfInputPath().c_str()); });
        return name;
    }();
    return path;
}

// The path of a file that holds bytes, or "" when it cannot be written.
inline std::string writePdfInput(std::string_view bytes) {
    std::ofstream file(pdfInputPath(), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file.good() ? pdfInputPath() : std::string();
}

} // namespace falbrix
