#include "mapped_file.h"

#include "file_system.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace falbrix {

MappedFile::~MappedFile() {
    if (m_file >= 0) {
        std::ostream discard(nullptr);
        unmap(discard);
    }
}

bool MappedFile::map(const std::string& path, std::ostream& diagnostics) {
    const int file = ::open(nativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        diagnostics << "invalid Handle " << path << "\n";
        return false;
    }
    struct stat info {};
    // An empty file cannot be mapped, and a file beyond 4 GiB does not fit the size field.
    if (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0 ||
        static_cast<uint64_t>(info.st_size) > std::numeric_limits<uint32_t>::max()) {
        diagnostics << "filemap error " << path << "\n";
        ::close(file);
        return false;
    }
    const auto size = static_cast<uint32_t>(info.st_size);
    void* view = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE, file, 0);
    if (view == MAP_FAILED) {
        const long error = errno;
        diagnostics << "file view error" << path << "\n"
                    << "lasterror: " << error << "\n";
        ::close(file);
        return false;
    }
    ::madvise(view, size, MADV_RANDOM); // advice only: a refusal changes nothing but speed
    m_file = file;
    m_view = static_cast<unsigned char*>(view);
    m_size = size;
    return true;
}

void MappedFile::unmap(std::ostream& diagnostics) {
    if (m_view != nullptr && ::munmap(m_view, m_size) != 0) {
        diagnostics << "can't unmap file " << errno << "\n";
    }
    // The mapping has no handle of its own here; the view is the mapping.
    if (m_file >= 0 && ::close(m_file) != 0) {
        diagnostics << "can't close file " << errno << "\n";
    }
    m_file = -1;
    m_view = nullptr;
    m_size = 0;
}

void adviseWillNeed(const void* first, size_t count) {
    if (count == 0) {
        return;
    }
    static const auto pageSize = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<uintptr_t>(first) & ~(pageSize - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(first) + count;
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_WILLNEED);
}

} // namespace falbrix
