// Opening the files that outside input names (data set files, settings and language files,
// keyword files, PDF files of a collection): only regular files are read. A FIFO would hold the
// reader until somebody writes into it, a device may never end and a folder is no file, so each
// is refused with a reason before anything is read; so is a file beyond what its reader accepts.
#pragma once

#include <cstdint>
#include <string>

namespace falbrix {

// Settings, language and keyword files are written by hand or by falbrix-index; none comes near.
inline constexpr uint64_t kTextFileLimit = uint64_t{64} << 20;

// An open folder: files opened in it all come from the same folder, even while another one is
// renamed into its place.
class Folder {
public:
    Folder() = default;
    // path is a file system name (nativePath gives one).
    static Folder open(const std::string& path);
    // The folder of that name inside folder; a link is not followed.
    static Folder openIn(const Folder& folder, const std::string& name);
    ~Folder();
    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;

    bool isOpen() const { return m_descriptor >= 0; }
    int descriptor() const { return m_descriptor; }
    // Whether path still names this folder, and not one that was renamed into its place.
    bool isStillAt(const std::string& path) const;

private:
    int m_descriptor = -1;
};

class RegularFile {
public:
    RegularFile() = default;
    // path is a file system name (nativePath gives one). A file larger than sizeLimit bytes is
    // refused. Never waits: a FIFO without a writer is refused as fast as a missing file.
    static RegularFile open(const std::string& path, uint64_t sizeLimit);
    // The same for the file of that name in folder.
    static RegularFile openIn(const Folder& folder, const std::string& name, uint64_t sizeLimit);
    ~RegularFile();
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;

    bool isOpen() const { return m_descriptor >= 0; }
    int descriptor() const { return m_descriptor; }
    uint64_t size() const { return m_size; }
    // Why opening failed, as a phrase to put after the file's name: "is a FIFO, not a regular
    // file", "is larger than 67108864 bytes", "cannot be opened: Permission denied".
    const std::string& failure() const { return m_failure; }
    // Whether it failed because nothing has that name.
    bool isMissing() const { return m_missing; }

    // Reads the whole file from its start; false, with failure() set, when reading fails or the
    // file has grown beyond the limit since it was opened.
    bool readAll(std::string& bytes);
    // Hands the descriptor over to the caller, who closes it.
    int release();

private:
    static RegularFile openAt(int folder, const std::string& name, uint64_t sizeLimit);
    void close();

    int m_descriptor = -1;
    uint64_t m_size = 0;
    uint64_t m_sizeLimit = 0;
    std::string m_failure;
    bool m_missing = false;
};

} // namespace falbrix
