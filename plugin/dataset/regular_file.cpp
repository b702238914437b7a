/*
 * Opens folders and regular files as owned descriptors and reads files whole. Both ways to open a
 * file end in openAt, which checks the name, opens it, checks the descriptor again and returns
 * either an open file or a closed one with the reason in m_failure. A descriptor has one owner at
 * a time: moves and release leave -1 behind, and the destructors close what is still held. isOpen
 * has to be tested before the descriptor or readAll is used.
 */
#include "plugin/dataset/regular_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace falbrix {
namespace {

// What a name that is no regular file stands for, for the message.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "no file";
}

// Resetting to -1 makes a second call do nothing, so a refused file can still be destroyed.
void closeDescriptor(int& descriptor) {
    if (descriptor >= 0) {
        ::close(descriptor);
        descriptor = -1;
    }
}

} // namespace

Folder Folder::open(const std::string& path) {
    Folder folder;
    folder.m_descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return folder;
}

Folder Folder::openIn(const Folder& parent, const std::string& name) {
    Folder folder;
    folder.m_descriptor = ::openat(parent.descriptor(), name.c_str(),
                                   O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return folder;
}

Folder::~Folder() {
    closeDescriptor(m_descriptor);
}

Folder::Folder(Folder&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}

Folder& Folder::operator=(Folder&& other) noexcept {
    if (this != &other) {
        closeDescriptor(m_descriptor);
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

// Device and inode together identify the folder, and the held descriptor keeps its inode from
// being given to a new one. A path that names nothing any more gives false, which lets
// openInDataFolder try again.
bool Folder::isStillAt(const std::string& path) const {
    struct stat held {};
    struct stat named {};
    return isOpen() && ::fstat(m_descriptor, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

RegularFile RegularFile::open(const std::string& path, uint64_t sizeLimit) {
    return openAt(AT_FDCWD, path, sizeLimit);
}

RegularFile RegularFile::openIn(const Folder& folder, const std::string& name, uint64_t sizeLimit) {
    return openAt(folder.descriptor(), name, sizeLimit);
}

RegularFile RegularFile::openAt(int folder, const std::string& name, uint64_t sizeLimit) {
    RegularFile file;
    file.m_sizeLimit = sizeLimit;
    // The reason is built before the descriptor is closed, so close cannot overwrite the errno it
    // quotes. The call moves file out, so m_missing has to be set before it.
    const auto refuse = [&file](std::string why) {
        closeDescriptor(file.m_descriptor);
        file.m_failure = std::move(why);
        return std::move(file);
    };
    // Looked at before it is opened, so that no device is ever opened; looked at again once
    // open, as the name may have been given to something else in between.
    struct stat info {};
    if (::fstatat(folder, name.c_str(), &info, 0) != 0) {
        // ENOTDIR means that a step before the last is no folder, so nothing can have that name
        // either.
        file.m_missing = errno == ENOENT || errno == ENOTDIR;
        return refuse(file.m_missing ? "does not exist"
                                     : std::string("cannot be opened: ") + std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return refuse(std::string("is ") + kindOf(info.st_mode) + ", not a regular file");
    }
    // O_NONBLOCK: a FIFO put in its place opens at once instead of waiting for a writer.
    file.m_descriptor =
        ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (file.m_descriptor < 0) {
        file.m_missing = errno == ENOENT;
        return refuse(std::string("cannot be opened: ") + std::strerror(errno));
    }
    if (::fstat(file.m_descriptor, &info) != 0) {
        return refuse(std::string("cannot be opened: ") + std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return refuse(std::string("is ") + kindOf(info.st_mode) + ", not a regular file");
    }
    if (static_cast<uint64_t>(info.st_size) > sizeLimit) {
        return refuse("is larger than " + std::to_string(sizeLimit) + " bytes");
    }
    ::fcntl(file.m_descriptor, F_SETFL, O_RDONLY);
    file.m_size = static_cast<uint64_t>(info.st_size);
    return file;
}

RegularFile::~RegularFile() {
    close();
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1)), m_size(other.m_size),
      m_sizeLimit(other.m_sizeLimit), m_failure(std::move(other.m_failure)),
      m_missing(other.m_missing) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    // Without this test, assigning a file to itself would close its descriptor.
    if (this != &other) {
        close();
        m_descriptor = std::exchange(other.m_descriptor, -1);
        m_size = other.m_size;
        m_sizeLimit = other.m_sizeLimit;
        m_failure = std::move(other.m_failure);
        m_missing = other.m_missing;
    }
    return *this;
}

void RegularFile::close() {
    closeDescriptor(m_descriptor);
}

bool RegularFile::readAll(std::string& bytes) {
    bytes.clear();
    bytes.reserve(m_size);
    char chunk[65536];
    // pread with its own offset leaves the descriptor's position alone, so a second call starts at
    // byte 0 again. The end is a read of 0 bytes, not m_size, as the file may have grown since it
    // was opened.
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(m_descriptor, chunk, sizeof chunk, offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            m_failure = std::string("cannot be read: ") + std::strerror(errno);
            return false;
        }
        if (got == 0) {
            return true;
        }
        // Tested before appending, so the result never exceeds the limit: with a limit of 100000,
        // a chunk of 65536 and then one of 40000 fails with the first 65536 bytes left in bytes.
        if (bytes.size() + static_cast<size_t>(got) > m_sizeLimit) {
            m_failure = "is larger than " + std::to_string(m_sizeLimit) + " bytes";
            return false;
        }
        bytes.append(chunk, static_cast<size_t>(got));
        offset += got;
    }
}

// The destructor then finds -1 and closes nothing; MappedFile::map takes the descriptor this way
// once mapping has succeeded.
int RegularFile::release() {
    return std::exchange(m_descriptor, -1);
}

} // namespace falbrix
