#include "plugin/dataset/mapped_file.h"

#include <cerrno>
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

bool MappedFile::map(RegularFile file, const std::string& path, std::ostream& diagnostics) {
    // A file beyond 4 GiB does not fit the size field.
    if (file.size() > std::numeric_limits<uint32_t>::max()) {
        diagnostics << "filemap error " << path << "\n";
        return false;
    }
    const auto size = static_cast<uint32_t>(file.size());
    // The system maps no empty range: the view of an empty file holds nothing.
    void* view = size == 0 ? nullptr
                           : ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE,
                                    file.descriptor(), 0);
    if (view == MAP_FAILED) {
        const long error = errno;
        diagnostics << "file view error" << path << "\n"
                    << "lasterror: " << error << "\n";
        return false;
    }
    if (view != nullptr) {
        ::madvise(view, size, MADV_RANDOM); // advice only: a refusal changes nothing but speed
    }
    struct stat info {};
    if (::fstat(file.descriptor(), &info) == 0) {
        m_modified = info.st_mtim;
    }
    m_file = file.release();
    m_view = static_cast<unsigned char*>(view);
    m_size = size;
    if (m_view != nullptr) {
        m_guard = ViewGuard(m_view, m_size);
    }
    return true;
}

bool MappedFile::changedOnDisk() const {
    if (m_file < 0) {
        return false;
    }
    struct stat info {};
    return m_guard.lostPages() || ::fstat(m_file, &info) != 0 || info.st_size != m_size ||
           info.st_mtim.tv_sec != m_modified.tv_sec || info.st_mtim.tv_nsec != m_modified.tv_nsec;
}

void MappedFile::unmap(std::ostream& diagnostics) {
    m_guard = ViewGuard(); // before the view goes, and its place may be mapped again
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
