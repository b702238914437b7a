// The open collection: its five data set files mapped in place.
#pragma once

#include "plugin/dataset/file_system.h"
#include "plugin/dataset/mapped_file.h"
#include "plugin/dataset/structure_file.h"
#include "plugin/dataset/word_index.h"

#include <array>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

namespace falbrix {

// How often a reader starts again in the folder that took the place of the one it opened, when
// falbrix-index keeps exchanging them faster than the files open.
inline constexpr int kFolderExchangeAttempts = 16;

// Opens files inside the one data folder found at the path, also while falbrix-index exchanges
// it for a new one, and then deletes the old one: openIn(folder, diagnostics) opens them and
// returns 1 when all opened; when they did not and the folder was exchanged meanwhile, the
// folder that took its place is tried. The diagnostics of the attempt that stands are written to
// diagnostics. Returns openIn's 1 or -1; -1, with failure set, when no folder opens at the path.
template <typename OpenIn>
int openInDataFolder(const std::string& dataFolder, std::ostream& diagnostics, std::string& failure,
                     OpenIn&& openIn);

class DataSet {
public:
    // Mapping failures are written to diagnostics (standard output for the navigator).
    explicit DataSet(std::ostream& diagnostics = std::cout) : m_diagnostics(diagnostics) {}
    ~DataSet() { close(); }
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    void setDataFolder(std::string folder) { m_dataFolder = std::move(folder); }
    const std::string& dataFolder() const { return m_dataFolder; }

    // Maps data.idx, data.txt, data.re1, data.toc and data.re0 of the data folder, closing an
    // open data set first. 1 on success; -1 when a file is missing, is no regular file, is empty
    // or cannot be mapped, and then nothing stays mapped. The three files of the word index may
    // be empty together: a collection without words. All five come from one data set, also
    // while falbrix-index puts a new one in place.
    int open();
    // open's steps inside the data folder, opened already: for a reader that opens several data
    // sets of one data folder. Mapping failures are written to diagnostics, the files named by
    // the data folder's path.
    int openIn(const Folder& folder, std::ostream& diagnostics);
    // Why the last open failed, naming the file: "data.re1 is a FIFO, not a regular file".
    const std::string& openFailure() const { return m_openFailure; }
    // Unmaps all five files; returns 1. Harmless when nothing is open.
    int close();
    bool isOpen() const { return m_isOpen; }
    // Whether one of the five files changed on disk since it was mapped (MappedFile): what the
    // views hold is then no data set to read on.
    bool changedOnDisk() const;

    // Counts the words of data.txt and keeps the count; called right after open.
    uint32_t countWords();
    uint32_t wordCount() const { return m_wordCount; }

    const MappedFile& idx() const { return m_files[kIdx]; }
    const MappedFile& txt() const { return m_files[kTxt]; }
    const MappedFile& re1() const { return m_files[kRe1]; }
    const MappedFile& toc() const { return m_files[kToc]; }
    const MappedFile& re0() const { return m_files[kRe0]; }

    // Readers over the mapped views; empty (every read absent) while closed.
    WordIndex wordIndex() const;
    StructureFile structure() const;

    // The file names in the order they are checked, mapped and closed.
    static constexpr std::array<const char*, 5> kExtensions = {"idx", "txt", "re1", "toc", "re0"};

private:
    enum FileSlot { kIdx, kTxt, kRe1, kToc, kRe0 };
    std::string filePath(const char* extension) const;

    std::ostream& m_diagnostics;
    std::string m_dataFolder;
    std::string m_openFailure;
    std::array<MappedFile, 5> m_files;
    uint32_t m_wordCount = 0;
    bool m_isOpen = false;
};

template <typename OpenIn>
int openInDataFolder(const std::string& dataFolder, std::ostream& diagnostics, std::string& failure,
                     OpenIn&& openIn) {
    const std::string path = nativePath(dataFolder);
    for (int attempt = 1;; ++attempt) {
        const Folder folder = Folder::open(path);
        if (!folder.isOpen()) {
            failure = "the data folder cannot be opened";
            return -1;
        }
        std::ostringstream attemptDiagnostics;
        const int opened = openIn(folder, attemptDiagnostics);
        if (opened == 1 || attempt == kFolderExchangeAttempts || folder.isStillAt(path)) {
            diagnostics << attemptDiagnostics.str();
            return opened;
        }
    }
}

} // namespace falbrix
