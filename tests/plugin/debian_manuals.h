// Debian's packaged PDF manuals: files nobody here wrote, for the sessions that index a folder
// as a user does (scripts/install-deps.sh installs the packages).
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace falbrix::testing {

// The packages' documentation folders; every PDF file in them, compressed or not, is copied.
inline constexpr const char* kManualFolders[] = {
    "/usr/share/doc/bzip2", "/usr/share/doc/libtasn1-doc", "/usr/share/doc/shared-mime-info"};

// Copies the manuals found into the folder, each as PACKAGE-FILE.pdf, in name order; answers
// the names given.
inline std::vector<std::string> copyManuals(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    for (const char* documentation : kManualFolders) {
        std::error_code missing;
        for (const fs::directory_entry& entry : fs::directory_iterator(documentation, missing)) {
            const std::string file = entry.path().filename().string();
            const bool compressed = file.size() > 7 && file.substr(file.size() - 7) == ".pdf.gz";
            if (!entry.is_regular_file() ||
                !(compressed || (file.size() > 4 && file.substr(file.size() - 4) == ".pdf")))
                continue;
            const std::string name = fs::path(documentation).filename().string() + "-" +
                                     (compressed ? file.substr(0, file.size() - 3) : file);
            const std::string target = folder + "/" + name;
            const bool copied =
                compressed
                    ? std::system(("gzip -dc '" + entry.path().string() + "' > '" + target + "'")
                                      .c_str()) == 0
                    : fs::copy_file(entry.path(), target);
            if (copied)
                names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace falbrix::testing
