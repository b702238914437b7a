// One data set file mapped whole as a private copy-on-write view, guarded against the file being
// shortened under it.
#pragma once

#include "plugin/dataset/byte_view.h"
#include "plugin/dataset/regular_file.h"
#include "plugin/dataset/view_guard.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <time.h>

namespace falbrix {

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps the opened file and keeps it open; on failure writes the diagnostic, naming the file
    // by path, and closes it. An empty file gives an empty view. The view is read page by page as
    // it is touched, without the system's read-ahead: readers jump through the files, and the
    // read-ahead around one record can be megabytes. A reader about to go through a range asks for
    // it with adviseWillNeed.
    bool map(RegularFile file, const std::string& path, std::ostream& diagnostics);
    // Unmaps and closes; failures are written as diagnostics and otherwise ignored.
    void unmap(std::ostream& diagnostics);

    bool isMapped() const { return m_file >= 0; }
    // Whether the file is no longer what was mapped: shortened or written to since (its size or
    // modification time differ), or a page of the view lost its file (ViewGuard). A file put
    // aside or deleted while mapped, as falbrix-index does with a data set it replaces, has not
    // changed.
    bool changedOnDisk() const;
    // The view is writable, but nothing written to it ever reaches the file; null when empty.
    unsigned char* view() const { return m_view; }
    uint32_t size() const { return m_size; }
    ByteView bytes() const { return {m_view, m_size}; }

private:
    int m_file = -1;
    unsigned char* m_view = nullptr;
    uint32_t m_size = 0;
    timespec m_modified{}; // when the file was last written before it was mapped
    ViewGuard m_guard;
};

// Asks the system to read a range of a mapped file ahead, all of it at once, without waiting:
// for the ranges a reader is about to go through. Harmless on memory that maps no file.
void adviseWillNeed(const void* first, size_t count);

} // namespace falbrix
