#include "indexer/data_folder_swap.h"

#include "indexer/durable_files.h"
#include "plugin/dataset/shard_list.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace falbrix {
namespace fs = std::filesystem;

namespace {

constexpr const char* kDataFolder = "data";
constexpr const char* kStagingFolder = ".data.new";
constexpr const char* kRetiredFolder = ".data.old";

std::runtime_error failure(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

bool isPresent(const fs::path& path) {
    return fs::exists(fs::symlink_status(path));
}

// What an earlier run may have left: a half-written data set, or, on file systems without the
// exchange, the previous data folder between its two renames.
void clearLeftovers(const fs::path& collectionFolder) {
    const fs::path data = collectionFolder / kDataFolder;
    const fs::path retired = collectionFolder / kRetiredFolder;
    if (!isPresent(data) && fs::is_directory(fs::symlink_status(retired))) {
        fs::rename(retired, data);
    }
    fs::remove_all(collectionFolder / kStagingFolder);
    fs::remove_all(retired);
}

// A data set's five files in the open folder, each created anew and synced.
void writeDataSet(const DataSetFiles& files, int folder) {
    const std::pair<const char*, const std::vector<unsigned char>*> parts[] = {
        {"data.idx", &files.idx},
        {"data.txt", &files.txt},
        {"data.re1", &files.re1},
        {"data.toc", &files.toc},
        {"data.re0", &files.re0}};
    for (const auto& [name, bytes] : parts) {
        writeNewFile(folder, name,
                     std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    }
}

// An open folder, closed at the end of its scope.
struct FolderDescriptor {
    int descriptor;
    ~FolderDescriptor() { ::close(descriptor); }
    // Makes the folder's entries last on the disk.
    void sync(const fs::path& path) const {
        if (::fsync(descriptor) != 0) {
            throw failure("cannot sync " + path.string());
        }
    }
};

// Makes the folder name inside the open folder parent (AT_FDCWD: name is a path) and opens it;
// path names it in messages.
int makeFolder(int parent, const std::string& name, const fs::path& path) {
    if (::mkdirat(parent, name.c_str(), 0755) != 0) {
        throw failure("cannot create " + path.string());
    }
    const int folder =
        ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        throw failure("cannot open " + path.string());
    }
    return folder;
}

// The collection's data sets in a new staging folder: the first one's five files and those
// beside them in it, each shard's in its folder, and the shard list last, everything created
// anew and synced, the folders too.
void writeStaging(const CollectionFiles& files, const std::vector<DataFolderFile>& besides,
                  const fs::path& staging) {
    const FolderDescriptor folder{makeFolder(AT_FDCWD, staging.string(), staging)};
    writeDataSet(files.dataSets.front(), folder.descriptor);
    for (const DataFolderFile& file : besides) {
        writeNewFile(folder.descriptor, file.name.c_str(), file.bytes);
    }
    for (size_t shard = 1; shard < files.dataSets.size(); ++shard) {
        const std::string name = shardFolderName(shard + 1);
        const FolderDescriptor shardFolder{makeFolder(folder.descriptor, name, staging / name)};
        writeDataSet(files.dataSets[shard], shardFolder.descriptor);
        shardFolder.sync(staging / name);
    }
    if (files.dataSets.size() > 1) {
        writeNewFile(folder.descriptor, kShardListName, formatShardList(files.continuedHeadings));
    }
    folder.sync(staging);
}

// The change that goes with the data set, put in place right after it; when it fails, the new
// data set goes again and the previous one is back where it was, so that nothing changed.
void commitAlongside(StagedChange& change, const std::function<bool()>& undo,
                     const fs::path& staging) {
    try {
        change.commit();
    } catch (const std::exception& failed) {
        if (!undo()) {
            throw failure(std::string(failed.what()) +
                          "; the new data set is in place all the same, as the previous one "
                          "could not be put back");
        }
        std::error_code ignored;
        fs::remove_all(staging, ignored);
        throw std::runtime_error(std::string(failed.what()) + "; the previous data set stays");
    }
}

// "" when the folder went, else why not.
std::string removeRetired(const fs::path& folder) {
    std::error_code error;
    fs::remove_all(folder, error);
    if (!error) {
        return "";
    }
    return "the previous data set stays in " + folder.string() + " (" + error.message() +
           "); the new one is in place";
}

} // namespace

bool FolderMoves::exchange(const fs::path& a, const fs::path& b) const {
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

bool FolderMoves::rename(const fs::path& from, const fs::path& to) const {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

void checkDataFolderReplaceable(const fs::path& collectionFolder) {
    clearLeftovers(collectionFolder);
    const fs::path staging = collectionFolder / kStagingFolder;
    if (::mkdir(staging.c_str(), 0755) != 0) {
        throw failure("cannot write into " + collectionFolder.string() +
                      ", where the data set goes");
    }
    ::rmdir(staging.c_str());
    const fs::path data = collectionFolder / kDataFolder;
    if (fs::is_directory(fs::symlink_status(data)) && ::access(data.c_str(), W_OK | X_OK) != 0) {
        throw failure(data.string() + " is not writable, so the previous data set could not be "
                                      "removed once the new one is in place");
    }
}

std::string replaceDataFolder(const CollectionFiles& files, const fs::path& collectionFolder,
                              const FolderMoves& moves, StagedChange* alongside,
                              const std::vector<DataFolderFile>& besides) {
    const fs::path data = collectionFolder / kDataFolder;
    const fs::path staging = collectionFolder / kStagingFolder;
    const fs::path retired = collectionFolder / kRetiredFolder;
    clearLeftovers(collectionFolder);
    try {
        writeStaging(files, besides, staging);
    } catch (...) {
        std::error_code ignored;
        fs::remove_all(staging, ignored);
        throw;
    }

    // Where the previous data set went, and how it comes back when the change alongside fails.
    fs::path previous;
    std::function<bool()> undo;
    if (!isPresent(data)) {
        if (!moves.rename(staging, data)) {
            throw failure("cannot put " + staging.string() + " in place of " + data.string());
        }
        undo = [&] { return moves.rename(data, staging); };
    } else if (moves.exchange(staging, data)) {
        previous = staging;
        undo = [&] { return moves.exchange(staging, data); };
    } else if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
        // Without the exchange the data folder is missing between the two renames; a run that
        // is stopped there gets it back at the next start (clearLeftovers).
        if (!moves.rename(data, retired)) {
            throw failure("cannot move " + data.string() + " aside");
        }
        if (!moves.rename(staging, data)) {
            const std::runtime_error fault =
                failure("cannot put " + staging.string() + " in place of " + data.string());
            moves.rename(retired, data);
            throw fault;
        }
        previous = retired;
        undo = [&] { return moves.rename(data, staging) && moves.rename(retired, data); };
    } else {
        throw failure("cannot put " + staging.string() + " in place of " + data.string());
    }
    if (alongside != nullptr) {
        commitAlongside(*alongside, undo, staging);
    }
    const std::string warning = previous.empty() ? "" : removeRetired(previous);
    syncFolder(collectionFolder);
    return warning;
}

} // namespace falbrix
