/*
 * Opens a folder, takes an exclusive flock on it without waiting, and keeps the descriptor open
 * for as long as the lock is to last. The constructor either holds the lock, throws, or leaves an
 * object that holds nothing and tells why. A move passes the descriptor on and leaves -1 behind,
 * so that it is closed once.
 */
#include "indexer/folder_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace falbrix {

FolderLock::FolderLock(const std::filesystem::path& folder, const std::string& what) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        throw std::runtime_error("cannot open " + folder.string() + ": " + std::strerror(errno));
    }
    // The lock belongs to this one opening of the folder, so a second FolderLock on it is refused
    // even within the same process.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(descriptor);
        if (error == EWOULDBLOCK) {
            throw std::runtime_error("another run is writing " + what + " in " + folder.string() +
                                     "; nothing written: try again when it has finished");
        }
        if (error == ENOLCK || error == EBADF || error == EINVAL || error == EOPNOTSUPP) {
            m_whyNotHeld = folder.string() + " cannot be locked here (" + std::strerror(error) +
                           "): a second run at the same time is not held off";
            return;
        }
        throw std::runtime_error("cannot lock " + folder.string() + ": " + std::strerror(error));
    }
    // A folder removed or renamed while the lock was being taken is not the one named.
    struct stat held {};
    struct stat named {};
    if (::fstat(descriptor, &held) != 0 || ::stat(folder.c_str(), &named) != 0 ||
        held.st_dev != named.st_dev || held.st_ino != named.st_ino) {
        ::close(descriptor);
        throw std::runtime_error(folder.string() + " was moved while it was being locked");
    }
    // The destructor does not run when the constructor throws, so the failures above close the
    // descriptor themselves and the member is set only after the last check.
    m_descriptor = descriptor;
    m_since = std::filesystem::file_time_type::clock::now();
}

FolderLock::~FolderLock() {
    if (m_descriptor >= 0) {
        ::close(m_descriptor); // the lock goes with the descriptor
    }
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : m_descriptor(other.m_descriptor), m_since(other.m_since),
      m_whyNotHeld(std::move(other.m_whyNotHeld)) {
    other.m_descriptor = -1;
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    // Without this test a move onto itself would close the descriptor and lose the lock.
    if (this != &other) {
        if (m_descriptor >= 0) {
            ::close(m_descriptor);
        }
        m_descriptor = other.m_descriptor;
        m_since = other.m_since;
        m_whyNotHeld = std::move(other.m_whyNotHeld);
        other.m_descriptor = -1;
    }
    return *this;
}

} // namespace falbrix
