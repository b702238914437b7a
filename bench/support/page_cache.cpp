/*
 * Lists the benchmark's files, asks the kernel to drop their cached pages and measures how much of
 * them is still cached. filesOf() supplies the list that the other two work through, each opening
 * one file at a time through OpenFile. Measuring maps a file without touching its contents, so it
 * does not itself load pages.
 */
#include "bench/support/page_cache.h"

#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace falbrix::bench {
namespace {

namespace fs = std::filesystem;

// An open file descriptor, closed on every path out.
class OpenFile {
public:
    explicit OpenFile(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        // When a constructor throws, the destructor does not run, so close() is never called with
        // a negative descriptor.
        if (m_fd < 0) {
            throw std::runtime_error("cannot open " + path);
        }
    }
    ~OpenFile() { ::close(m_fd); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

// A path that does not exist is skipped silently. Overlapping paths list a file twice, and
// residentBytes() would then count it twice.
std::vector<std::string> filesOf(const std::vector<std::string>& paths) {
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        if (fs::is_directory(path)) {
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path)) {
                if (entry.is_regular_file()) {
                    files.push_back(entry.path().string());
                }
            }
        } else if (fs::is_regular_file(path)) {
            files.push_back(path);
        }
    }
    return files;
}

void evictFromPageCache(const std::vector<std::string>& files) {
    for (const std::string& path : files) {
        // Offset 0 with length 0 covers the file up to its end. The call is advice: pages still
        // mapped by some process can stay, which residentBytes() shows.
        const OpenFile file(path);
        ::posix_fadvise(file.fd(), 0, 0, POSIX_FADV_DONTNEED);
    }
}

uint64_t residentBytes(const std::vector<std::string>& files) {
    const auto pageSize = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
    uint64_t resident = 0;
    for (const std::string& path : files) {
        const OpenFile file(path);
        struct stat info {};
        // An empty file has no pages, and mmap refuses a length of 0.
        if (::fstat(file.fd(), &info) != 0 || info.st_size == 0) {
            continue;
        }
        const auto size = static_cast<size_t>(info.st_size);
        void* view = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, file.fd(), 0);
        if (view == MAP_FAILED) {
            continue;
        }
        // One byte a page, rounded up: 10 000 bytes with pages of 4096 need 3 entries.
        std::vector<unsigned char> pages((size + pageSize - 1) / pageSize);
        if (::mincore(view, size, pages.data()) == 0) {
            for (const unsigned char page : pages) {
                // Only the lowest bit says whether the page is resident. Whole pages are counted,
                // so those 10 000 bytes fully cached give 12 288.
                resident += (page & 1) ? pageSize : 0;
            }
        }
        ::munmap(view, size);
    }
    return resident;
}

} // namespace falbrix::bench
