/*
 * Creates files whose bytes are synced before the call returns, and clears away old temporary
 * ones. writeNewFile and writeTemporaryFile insist on a name that is not there yet and pass the
 * descriptor to writeAndSync, which closes it. A temporary file still has to be renamed by the
 * caller, who then calls syncFolder so that the new name lasts as well. failure() reads errno, so
 * it has to run before another call can change it.
 */
#include "indexer/durable_files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace falbrix {
namespace fs = std::filesystem;

namespace {

constexpr mode_t kReadableByAll = 0644;
// mkostemp's six characters after the name.
constexpr size_t kUniqueCharacters = 6;

// "a.ini" gives ".a.ini.", and its temporary file is then named like ".a.ini.Ab12Cd".
std::string temporaryPrefix(std::string_view name) {
    return "." + std::string(name) + ".";
}

// The exact length keeps apart names that begin alike: for the prefix ".a." an entry must have 3 +
// 6 = 9 characters, so ".a.b.Ab12Cd" with its 11 is refused.
bool isTemporaryNameOf(const std::string& entry, const std::string& prefix) {
    if (entry.size() != prefix.size() + kUniqueCharacters ||
        entry.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix.size()), entry.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

std::runtime_error failure(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

// Writes all of bytes and syncs; closes the descriptor in any case.
void writeAndSync(int descriptor, std::string_view bytes, const std::string& name) {
    size_t written = 0;
    // One write may take only part of the bytes; the next goes on behind them. A signal before the
    // first byte (EINTR) just repeats the step.
    while (written < bytes.size()) {
        const ssize_t step = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (step < 0 && errno == EINTR) {
            continue;
        }
        if (step <= 0) {
            // The message is made before the close, which could change errno.
            const std::runtime_error fault = failure("cannot write " + name);
            ::close(descriptor);
            throw fault;
        }
        written += static_cast<size_t>(step);
    }
    if (::fsync(descriptor) != 0) {
        const std::runtime_error fault = failure("cannot sync " + name);
        ::close(descriptor);
        throw fault;
    }
    if (::close(descriptor) != 0) {
        throw failure("cannot close " + name);
    }
}

} // namespace

void writeNewFile(int folderDescriptor, const char* name, std::string_view bytes) {
    const int descriptor =
        ::openat(folderDescriptor, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                 kReadableByAll);
    if (descriptor < 0) {
        throw failure(std::string("cannot create ") + name);
    }
    writeAndSync(descriptor, bytes, name);
}

fs::path writeTemporaryFile(const fs::path& folder, std::string_view name, std::string_view bytes) {
    std::string path =
        (folder / (temporaryPrefix(name) + std::string(kUniqueCharacters, 'X'))).string();
    const int descriptor = ::mkostemp(path.data(), O_CLOEXEC); // O_EXCL: a new file only
    if (descriptor < 0) {
        throw failure("cannot create a file in " + folder.string());
    }
    // mkostemp creates the file for its owner only. Unlike the mode passed to openat, fchmod is
    // not narrowed by the umask.
    if (::fchmod(descriptor, kReadableByAll) != 0) {
        const std::runtime_error fault = failure("cannot set the mode of " + path);
        ::close(descriptor);
        ::unlink(path.c_str());
        throw fault;
    }
    // writeAndSync has closed the descriptor by the time it throws, so only the name is left to
    // remove.
    try {
        writeAndSync(descriptor, bytes, path);
    } catch (...) {
        ::unlink(path.c_str());
        throw;
    }
    return path;
}

void removeTemporaryFilesOlderThan(const fs::path& folder, std::string_view name,
                                   fs::file_time_type before) {
    const std::string prefix = temporaryPrefix(name);
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code unknown;
        // symlink_status does not follow links, so a link with a fitting name stays. On an error
        // last_write_time gives the earliest time there is, which would count as old; the test of
        // unknown after it keeps such a file.
        if (isTemporaryNameOf(entry->path().filename().string(), prefix) &&
            entry->symlink_status(unknown).type() == fs::file_type::regular &&
            fs::last_write_time(entry->path(), unknown) < before && !unknown) {
            fs::remove(entry->path(), unknown);
        }
    }
}

void syncFolder(const fs::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        throw failure("cannot open " + folder.string());
    }
    const bool synced = ::fsync(descriptor) == 0;
    const int error = errno;
    ::close(descriptor);
    if (!synced) {
        errno = error;
        throw failure("cannot sync " + folder.string());
    }
}

} // namespace falbrix
