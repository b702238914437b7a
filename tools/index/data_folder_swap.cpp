#include "data_folder_swap.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>

namespace falbrix {
namespace fs = std::filesystem;

namespace {

constexpr const char* kDataFolder = "data";
constexpr const char* kStagingFolder = ".data.new";
constexpr const char* kRetiredFolder = ".data.old";

// Swaps two folders atomically; false where the file system cannot.
bool exchange(const fs::path& a, const fs::path& b) {
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

} // namespace

WriteSummary replaceDataFolder(const DataSetBuilder& builder, const fs::path& collectionFolder) {
    const fs::path data = collectionFolder / kDataFolder;
    const fs::path staging = collectionFolder / kStagingFolder;
    const fs::path retired = collectionFolder / kRetiredFolder;
    // What an earlier run may have left: a half-written data set, or, on file systems without
    // the exchange, the previous data folder between its two renames.
    if (!fs::exists(data) && fs::is_directory(retired)) {
        fs::rename(retired, data);
    }
    fs::remove_all(staging);
    fs::remove_all(retired);

    const WriteSummary summary = builder.write(staging.string());
    if (!fs::exists(data)) {
        fs::rename(staging, data);
    } else if (exchange(staging, data)) {
        fs::remove_all(staging);
    } else if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
        fs::rename(data, retired);
        fs::rename(staging, data);
        fs::remove_all(retired);
    } else {
        throw std::runtime_error("cannot put " + staging.string() + " in place of " +
                                 data.string() + ": " + std::strerror(errno));
    }
    return summary;
}

} // namespace falbrix
