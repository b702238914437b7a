// One data set file mapped whole as a private copy-on-write view.
#pragma once

#include "byte_view.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace falbrix {

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Opens and maps the file; on failure writes the diagnostic and leaves nothing open.
    bool map(const std::string& path, std::ostream& diagnostics);
    // Unmaps and closes; failures are written as diagnostics and otherwise ignored.
    void unmap(std::ostream& diagnostics);

    bool isMapped() const { return m_view != nullptr; }
    // The view is writable, but nothing written to it ever reaches the file.
    unsigned char* view() const { return m_view; }
    uint32_t size() const { return m_size; }
    ByteView bytes() const { return {m_view, m_size}; }

private:
    int m_file = -1;
    unsigned char* m_view = nullptr;
    uint32_t m_size = 0;
};

} // namespace falbrix
